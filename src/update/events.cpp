/*
 * Holds the process-wide update state: three atomic flags, each created on the first call of its
 * accessor, and the time of the last start, which is empty until one is marked.
 */
#include "update/events.hpp"

namespace orv::update {

namespace {
// Guards start_at, which is written and read under it.
std::mutex start_lock;
std::optional<std::chrono::steady_clock::time_point> start_at;
}  // namespace

std::atomic<bool>& update_running() {
  static std::atomic<bool> flag{false};
  return flag;
}
std::atomic<bool>& ask_running() {
  static std::atomic<bool> flag{false};
  return flag;
}
std::atomic<bool>& update_fetching() {
  static std::atomic<bool> flag{false};
  return flag;
}

void mark_update_start() {
  std::lock_guard lock(start_lock);
  start_at = std::chrono::steady_clock::now();
}

std::optional<std::chrono::steady_clock::time_point> last_update_start() {
  std::lock_guard lock(start_lock);
  return start_at;
}

void clear_busy(BusyFlag flag) { (flag == BusyFlag::UpdateRunning ? update_running() : ask_running()).store(false); }

}  // namespace orv::update
