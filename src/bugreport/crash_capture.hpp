#pragma once
// Crash capture, installed by the program's entry before the application is built. A fatal
// signal only writes its number to crashsig.txt (the next start reports it) and dies by the same
// signal; an internal failure that ends the program (std::terminate) reports at once, on the
// failing thread. Every thread that runs the handler has an alternate signal stack.
#include "engine/core/world.hpp"

#include <cstdint>
#include <string_view>

namespace orv::bugreport {

void install_crash_capture();

// Whole seconds since the capture was installed (0 before).
std::uint64_t uptime_secs();

// The report of an internal failure, at most once per process.
void report_panic(std::string_view where, std::string_view message);

// ORV_CRASH_FAKE=<kind>[@<secs>]: a death of that kind that long after the world first shows.
void crash_fake_system(engine::World& world);

}  // namespace orv::bugreport
