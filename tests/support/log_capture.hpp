#pragma once
// Log lines of every target, captured while the object lives; thread-safe, as lines come from
// worker threads too.
#include "engine/log/log.hpp"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace orv::test {

struct LogCapture {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;

  LogCapture() {
    engine::log::init({});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~LogCapture() { engine::log::remove_layer(id); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // How many captured lines contain the text.
  int count(std::string_view text) {
    std::lock_guard lock(mutex);
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace orv::test
