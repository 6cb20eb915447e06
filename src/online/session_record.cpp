#include "online/session_record.hpp"

#include <mutex>

namespace orv::online {
namespace {

std::mutex g_lock;
SessionRecord g_record;

}  // namespace

void note_login(std::string account, std::uint64_t now) {
  std::scoped_lock lock(g_lock);
  g_record.account = std::move(account);
  if (g_record.logged_in_at) return;
  g_record.logged_in_at = now;
  ++g_record.logins;
}

void note_connection_up() {
  std::scoped_lock lock(g_lock);
  g_record.logged_in_at.reset();
}

void note_world_entry(std::uint64_t now) {
  std::scoped_lock lock(g_lock);
  g_record.world_entered_at = now;
  ++g_record.world_entries;
}

void set_game_start(std::uint64_t now) {
  std::scoped_lock lock(g_lock);
  g_record.game_start = now;
}

SessionRecord session_record() {
  std::scoped_lock lock(g_lock);
  return g_record;
}

void reset_session_record() {
  std::scoped_lock lock(g_lock);
  g_record = {};
}

}  // namespace orv::online
