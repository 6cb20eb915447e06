/*
 * Keeps one mutex-guarded vector in a function-local static: one function appends to it, the other
 * swaps it for an empty one, so each appended index is handed out once, duplicates included.
 */
#include "player_core/pick_up_list.hpp"

#include <mutex>
#include <utility>

namespace orv::player {

namespace {
struct PendingList {
  std::mutex mutex;
  std::vector<std::uint16_t> indexes;
};
PendingList& pending() {
  static PendingList list;
  return list;
}
}  // namespace

void note_pick_up_request(std::uint16_t index) {
  PendingList& list = pending();
  const std::lock_guard lock(list.mutex);
  list.indexes.push_back(index);
}

std::vector<std::uint16_t> take_pick_up_requests() {
  PendingList& list = pending();
  const std::lock_guard lock(list.mutex);
  return std::exchange(list.indexes, {});
}

}  // namespace orv::player
