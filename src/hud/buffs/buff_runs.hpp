#pragma once
// The buff run book: for the buffs that last an hour or more (the server only tells the seconds
// left), when the current run began, when it ends and how often it was stacked, per server, hero
// and buff type. Kept in `Runs` and in "buff-runs.txt" in the per-user folder, so a run is still
// known after a restart or a character switch. Also the clock helpers the HUD's dates use.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

struct BuffRun {
  std::string server;
  std::string hero;
  std::uint8_t buff_type = 0;
  std::optional<std::uint64_t> since;  // Unix seconds the run began
  std::uint64_t ends = 0;              // Unix seconds, a whole minute
  std::optional<std::uint32_t> uses;   // 1 for a run seen from its start, +1 per stacking
  friend bool operator==(const BuffRun&, const BuffRun&) = default;
};

struct Runs {
  std::string server;   // the server address when the world screen was entered
  double entered = 0.0; // engine seconds at that moment
  bool loaded = false;  // the file is read at most once a run
  bool no_save = false; // it could neither be read nor moved aside: it stays as it is this run
  std::vector<BuffRun> runs;
};

// Seconds and nanoseconds since the Unix epoch; both 0 for a clock before 1970.
struct UnixTime {
  std::uint64_t secs = 0;
  std::uint32_t nanos = 0;
};
UnixTime unix_now_secs();

struct LocalDateTime {
  std::int64_t year = 1970;
  std::uint32_t month = 1, day = 1, hour = 0, minute = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};
// Local time of Unix seconds; the same as UTC when the C library cannot convert them.
LocalDateTime local_date_time(std::uint64_t unix_secs);
// UTC date and time of Unix seconds (days since 1970 to the civil calendar).
LocalDateTime utc_date_time(std::uint64_t unix_secs);
// "2026-12-16 10:28" in local time.
std::string date_text(std::uint64_t unix_secs);

// The file's text: one record per line, six tab-separated fields. Names and addresses keep
// their characters, but a backslash and every control character are written as escapes ("\\",
// "\xHH"), so no name can split a line or a field.
std::string format_buff_runs(const std::vector<BuffRun>& runs);
// The records of a file; lines that are not six well-formed fields are skipped.
std::vector<BuffRun> parse_buff_runs(std::string_view text);

std::filesystem::path buff_runs_path();  // user_dir() / "buff-runs.txt"

// What the run-book step needs to know of the moment of an announcement.
struct RunMoment {
  std::uint64_t unix_secs = 0;
  double engine_secs = 0.0;
  bool was_on = false;          // the buff had a clock before this announcement
  std::string_view hero;        // the hero's name
  std::filesystem::path file;   // where the book lives
};

// A timed "on" announcement of a long buff with `secs_left`: finds the run it continues (or
// starts one), stores it and saves the book when anything changed.
void keep_buff_run(Runs& runs, std::uint8_t type, std::uint32_t secs_left, const RunMoment& at);

// The end a run with `secs_left` would have now: rounded to the nearest whole minute.
constexpr std::uint64_t run_end(std::uint64_t unix_secs, std::uint32_t secs_left) {
  return (unix_secs + secs_left + 30) / 60 * 60;
}

// Entering the world screen: the server address and the moment.
void stamp_buff_runs(engine::World& world);

}  // namespace orv::hud
