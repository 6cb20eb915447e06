#pragma once
// Reading a child program's output in smoke tests.
#include <chrono>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace orv::test {

// Reads the stream until `needle` shows up, the stream ends or the deadline passes; returns
// everything read.
inline std::string read_until(int fd, const std::string& needle, std::chrono::seconds limit) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (out.find(needle) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, std::size_t(n));
  }
  return out;
}

}  // namespace orv::test
