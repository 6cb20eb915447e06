#pragma once
// The threads of this process by name, as the system shows them (/proc/self/task/*/comm): a test
// checks that dropping an owner left none of its threads behind.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

namespace orv::test {

// How many threads of this process have a name that starts with `prefix`.
inline int threads_named(std::string_view prefix) {
  int n = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.starts_with(prefix)) ++n;
  }
  return n;
}

// True once at most `most` threads' names start with `prefix`. A joined thread can still be
// listed for a moment while the system releases it, so this looks again for up to a second.
inline bool threads_named_at_most(std::string_view prefix, int most) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (threads_named(prefix) > most) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline bool no_threads_named(std::string_view prefix) { return threads_named_at_most(prefix, 0); }

}  // namespace orv::test
