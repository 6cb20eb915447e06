#pragma once
// Helpers of the net tests: hex bytes, a login key, and running the test server's Python tools.
#include "net/login.hpp"
#include "net/packet.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace orv::net::testing {

// "c1 03 31" or "c10331" -> bytes; spaces ignored.
Packet hex(std::string_view text);
std::string to_hex(const Packet& bytes);  // "c10331"

// The key the login and chat-room tests encode names and tickets with.
inline constexpr LoginKey kTestLoginKey{0x11, 0x22, 0x33};

struct ProgramResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};
// Runs a program from an argument vector (no shell) and collects its output.
ProgramResult run_program(const std::vector<std::string>& argv);

// The repository (ORV_TEST_SOURCE_DIR, else the working directory's guess).
std::string source_dir();
// Debian's python3 when present (it has python3-cryptography), else python3 from PATH.
std::string python();
// argv for tools/test-server/orvtool.py with the given arguments.
std::vector<std::string> orvtool(std::vector<std::string> args);

}  // namespace orv::net::testing
