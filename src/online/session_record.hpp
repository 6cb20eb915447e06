#pragma once
// The run's logins and world entries, as a bug report tells them: when the game started, when the
// current login went through and for which account, when the hero last entered the world, and how
// many logins and world entries this run had. Beside it, every account name the run has seen,
// which no report may carry. Process-wide behind one mutex: the login flow writes the logins, the
// bug report module the rest, and reports read it from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::online {

struct SessionRecord {
  std::uint64_t game_start = 0;  // Unix seconds, 0 until set
  std::optional<std::uint64_t> logged_in_at;
  std::optional<std::string> account;
  std::optional<std::uint64_t> world_entered_at;
  std::uint32_t logins = 0;
  std::uint32_t world_entries = 0;
  friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

// The login flow, when the account's character list arrives: the account always (it is seen,
// too); the login time and count only when no login is counted on this connection yet.
void note_login(std::string account, std::uint64_t now);
// A new game-server connection is up: not logged in on it yet. The pump of the net events calls
// it before anything reads the event.
void note_connection_up();
void note_world_entry(std::uint64_t now);
void set_game_start(std::uint64_t now);

// Account names this run has seen, kept for the rest of the run. The player's own (the saved
// account, each one logged in or kept in the secret store) are never dropped; those of other
// players (the game master's player list) give way, oldest first, once kMaxAccountsSeen names are
// kept. Names are kept once whatever their letter case; an empty name is none.
inline constexpr std::size_t kMaxAccountsSeen = 4096;
void note_own_account(std::string_view account);
void note_listed_account(std::string_view account);
// Every kept name, oldest first.
std::vector<std::string> accounts_seen();

// A copy of the record.
SessionRecord session_record();
// Back to the empty record and no account seen (tests).
void reset_session_record();

}  // namespace orv::online
