#pragma once
// The run's recent log lines, kept for every report: a log layer fills a bounded queue from any
// thread; the build line and the report date are the small texts every crash-type report shares.
#include "engine/log/log.hpp"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace orv::bugreport {

constexpr std::size_t kCapturedLineLimit = 300;

// A new capture layer: every record becomes a line "hh:mm:ss.mmm LEVEL target: message" (UTC),
// and the renderer's adapter record is kept for the build line. The program's entry hands it to
// the engine's log settings.
engine::log::Layer log_capture_layer();

// A copy of the captured lines, oldest first.
std::vector<std::string> captured_lines();
// Lines ever captured; never reset.
std::uint64_t captured_line_count();
// The captured lines joined by "\n".
std::string captured_text();

// The renderer's adapter as the engine's debug form writes its record:
// AdapterInfo { name: "<name>", backend: Vulkan, software: <bool> }.
std::string adapter_record(std::string_view device_name, bool software);

// "orv-client 1897, commit 07411d9f; linux x86_64; <adapter or no graphics card yet>".
std::string build_line();

// "YYYY-MM-DD hh:mm:ss UTC" of Unix seconds.
std::string report_date(std::uint64_t unix_secs);
std::uint64_t unix_now();

// Feeds one formatted line (the layer's work; tests call it to fill the queue).
void capture_line(std::string line);

}  // namespace orv::bugreport
