/*
 * Keeps one process-wide record of logins and world entries, and beside it a bounded set of
 * account names, all behind g_lock. The public functions take the lock, then touch the record or
 * hand a name to note_seen, which expects the lock to be held. A name's lower-case form is in
 * g_lower exactly while its spelling is in g_own or g_listed, so the containers have to change
 * together. Readers get copies, which later calls do not alter.
 */
#include "online/session_record.hpp"

#include "shell/unicode.hpp"

#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

namespace orv::online {
namespace {

std::mutex g_lock;
SessionRecord g_record;
// The names seen, the player's own apart from the listed ones, and every name in the one lower case
// (shell::unicode_lower: one entry whatever the letter case, in any script).
std::vector<std::string> g_own;
std::deque<std::string> g_listed;
std::set<std::string, std::less<>> g_lower;

// Under g_lock.
void note_seen(std::string_view account, bool own) {
  if (account.empty()) return;
  std::string lower = shell::unicode_lower(account);
  if (g_lower.contains(lower)) {
    if (!own) return;
    const auto listed = std::ranges::find_if(g_listed, [&](const std::string& n) { return shell::unicode_lower(n) == lower; });
    if (listed == g_listed.end()) return;  // already the player's
    // A listed name that turns out to be the player's moves to g_own, out of reach of the eviction
    // below. The total and g_lower stay as they were.
    g_own.push_back(std::move(*listed));
    g_listed.erase(listed);
    return;
  }
  if (g_own.size() + g_listed.size() >= kMaxAccountsSeen) {
    if (g_listed.empty()) return;  // the player's own names fill it: nothing of theirs goes
    // The key is worked out from the front name, so it has to go before pop_front destroys that
    // name.
    g_lower.erase(shell::unicode_lower(g_listed.front()));
    g_listed.pop_front();
  }
  g_lower.insert(std::move(lower));
  if (own) g_own.emplace_back(account);
  else g_listed.emplace_back(account);
}

}  // namespace

void note_login(std::string account, std::uint64_t now) {
  std::scoped_lock lock(g_lock);
  // Has to run before the move below, which gives the string away.
  note_seen(account, true);
  g_record.account = std::move(account);
  // A repeated call on the same connection stops here, having changed only the account;
  // note_connection_up clears the time so that the next login counts.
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

void note_own_account(std::string_view account) {
  std::scoped_lock lock(g_lock);
  note_seen(account, true);
}

void note_listed_account(std::string_view account) {
  std::scoped_lock lock(g_lock);
  note_seen(account, false);
}

std::vector<std::string> accounts_seen() {
  std::scoped_lock lock(g_lock);
  std::vector<std::string> names(g_own.begin(), g_own.end());
  names.insert(names.end(), g_listed.begin(), g_listed.end());
  return names;
}

SessionRecord session_record() {
  std::scoped_lock lock(g_lock);
  return g_record;
}

void reset_session_record() {
  std::scoped_lock lock(g_lock);
  g_record = {};
  g_own.clear();
  g_listed.clear();
  g_lower.clear();
}

}  // namespace orv::online
