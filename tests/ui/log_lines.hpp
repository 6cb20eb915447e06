/*
 * Adds a log layer that keeps the text of each record whose target equals the wanted one, and
 * removes that layer on destruction. The callback holds the object's address and appends under the
 * mutex that the readers also take; take empties the list, count leaves it as it is.
 */
#pragma once
// Log lines of one target, captured while the object lives.
#include "engine/log/log.hpp"

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toolkit_test {

struct LogLines {
  std::string target;
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;

  explicit LogLines(std::string t = "orv_client::ui") : target(std::move(t)) {
    engine::log::init({});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target != target) return;
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~LogLines() { engine::log::remove_layer(id); }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
  }
  std::size_t count(std::string_view part) {
    std::lock_guard lock(mutex);
    std::size_t n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

}  // namespace toolkit_test
