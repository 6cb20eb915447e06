/*
 * Keeps a text file of buff runs, so that a buff's start time and number of uses outlive the
 * session. stamp_buff_runs must come first: it sets the server and the moment of entry that
 * keep_buff_run relies on. keep_buff_run reads the file on its first call, looks for an earlier
 * record of the same run, works out since and uses from it, and saves when something changed.
 * format_buff_runs and parse_buff_runs are each other's inverse, one line of six tab-separated
 * fields per run.
 */
#include "hud/buffs/buff_runs.hpp"

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "hud/log_target.hpp"
#include "net/server_address.hpp"
#include "paths/folders.hpp"
#include "paths/user_files.hpp"

#include <charconv>
#include <chrono>
#include <ctime>
#include <fmt/format.h>

namespace orv::hud {
namespace {

// Two end times up to this far apart count as the same run, and a run is still recognised this
// long after its end.
constexpr std::uint64_t kSameRunSecs = 180;
constexpr std::uint64_t kKeepEndedSecs = 7 * 24 * 3600;
constexpr double kLoginWindowSecs = 20.0;
constexpr std::size_t kRunBookMaxBytes = 4 << 20;

bool is_control_byte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Escaping keeps tabs and line breaks out of the fields, which the parser's splitting depends on:
// a tab is written as \x09 and a backslash is doubled. Bytes from 0x80 up pass unchanged, so UTF-8
// names stay readable.
void append_escaped_field(std::string& out, std::string_view field) {
  for (const char ch : field) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') out += "\\\\";
    else if (is_control_byte(c)) out += fmt::format("\\x{:02X}", c);
    else out.push_back(ch);
  }
}

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The field's text, or nothing for a raw control character or a broken escape.
std::optional<std::string> unescape_run_field(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char ch = field[i];
    if (is_control_byte(static_cast<unsigned char>(ch))) return std::nullopt;
    if (ch != '\\') {
      out.push_back(ch);
      continue;
    }
    if (i + 1 < field.size() && field[i + 1] == '\\') {
      out.push_back('\\');
      // Steps over the second character of the pair; the loop's own increment takes the first.
      ++i;
    } else if (i + 3 < field.size() && field[i + 1] == 'x' && hex_digit_value(field[i + 2]) >= 0 &&
               hex_digit_value(field[i + 3]) >= 0) {
      out.push_back(static_cast<char>(hex_digit_value(field[i + 2]) * 16 + hex_digit_value(field[i + 3])));
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// The whole field must be a number that fits T: "300" for a std::uint8_t gives nothing and not 44.
// One leading plus is removed because from_chars does not accept it, and the digit test turns away
// any further sign.
template <class T>
std::optional<T> decimal_field(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string optional_text(const std::optional<std::uint64_t>& v) { return v ? std::to_string(*v) : "-"; }

std::string since_for_log(const std::optional<std::uint64_t>& since) {
  return since ? fmt::format("Some(\"{}\")", date_text(*since)) : "None";
}

std::string uses_for_log(const std::optional<std::uint32_t>& uses) {
  return uses ? fmt::format("Some({})", *uses) : "None";
}

// Subtracts the smaller from the larger, as an unsigned difference would wrap.
std::uint64_t run_end_gap(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

// Drops runs that ended seven days ago or earlier, so pointers into runs.runs are no longer valid
// after the call. A failed write is only logged; the records stay in memory and go out with the
// next save.
void save_buff_runs(Runs& runs, std::uint64_t now, const std::filesystem::path& file) {
  if (runs.no_save) return;
  std::erase_if(runs.runs, [now](const BuffRun& r) { return r.ends + kKeepEndedSecs <= now; });
  const std::string text = format_buff_runs(runs.runs);
  std::string error;
  if (auto made = engine::os::create_dirs(file.parent_path().string(), 0700); !made.ok()) error = made.error;
  else if (auto written = engine::os::write_file_atomic(file.string(), text, 0600); !written.ok()) error = written.error;
  if (!error.empty()) ORV_LOG(warn, kLog, "hud: buff runs not saved: {}", error);
}

}  // namespace

UnixTime unix_now_secs() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // A clock set before 1970 gives zeros, since the result is unsigned.
  if (since.count() < 0) return {};
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs);
  return {static_cast<std::uint64_t>(secs.count()), static_cast<std::uint32_t>(nanos.count())};
}

LocalDateTime utc_date_time(std::uint64_t unix_secs) {
  const std::int64_t days = static_cast<std::int64_t>(unix_secs / 86400);
  const std::uint64_t rest = unix_secs % 86400;
  // Moves day zero from 1970-01-01 to 1 March of year 0. With years starting in March the leap day
  // comes last, and 146097 days make 400 years. For unix_secs 0, z is 719468, era 4, yoe 369, doy
  // 306 and mp 10, which gives day 1, month 1, year 1970.
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so they need one more.
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {year, static_cast<std::uint32_t>(month), static_cast<std::uint32_t>(day),
          static_cast<std::uint32_t>(rest / 3600), static_cast<std::uint32_t>(rest % 3600 / 60)};
}

LocalDateTime local_date_time(std::uint64_t unix_secs) {
  std::tm tm{};
  const auto t = static_cast<std::time_t>(unix_secs);
  // A time that does not fit time_t, or that the system cannot convert, is shown in UTC instead.
  if (static_cast<std::uint64_t>(t) != unix_secs || localtime_r(&t, &tm) == nullptr) return utc_date_time(unix_secs);
  return {static_cast<std::int64_t>(tm.tm_year) + 1900, static_cast<std::uint32_t>(tm.tm_mon + 1),
          static_cast<std::uint32_t>(tm.tm_mday), static_cast<std::uint32_t>(tm.tm_hour),
          static_cast<std::uint32_t>(tm.tm_min)};
}

std::string date_text(std::uint64_t unix_secs) {
  const LocalDateTime d = local_date_time(unix_secs);
  return fmt::format("{}-{:02}-{:02} {:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute);
}

std::string format_buff_runs(const std::vector<BuffRun>& runs) {
  std::string out;
  for (const BuffRun& r : runs) {
    append_escaped_field(out, r.server);
    out.push_back('\t');
    append_escaped_field(out, r.hero);
    out += fmt::format("\t{}\t{}\t{}\t{}\n", r.buff_type, optional_text(r.since), r.ends,
                       r.uses ? std::to_string(*r.uses) : "-");
  }
  return out;
}

// A line that does not parse is skipped and the rest are kept, so one damaged record does not cost
// the whole book.
std::vector<BuffRun> parse_buff_runs(std::string_view text) {
  std::vector<BuffRun> runs;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
    // Only a line that ended with a line feed loses its carriage return; on an unfinished last
    // line it stays and spoils the field.
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    // Empty fields count as well, so two tabs in a row still make a field.
    if (fields.size() != 6) continue;
    auto server = unescape_run_field(fields[0]);
    auto hero = unescape_run_field(fields[1]);
    const auto type = decimal_field<std::uint8_t>(fields[2]);
    const auto ends = decimal_field<std::uint64_t>(fields[4]);
    if (!server || !hero || !type || !ends) continue;
    // Since and uses are optional: the "-" written for an empty value fails the digit test and
    // comes back as nothing.
    runs.push_back({std::move(*server), std::move(*hero), *type, decimal_field<std::uint64_t>(fields[3]), *ends,
                    decimal_field<std::uint32_t>(fields[5])});
  }
  return runs;
}

std::filesystem::path buff_runs_path() { return paths::user_dir() / "buff-runs.txt"; }

void keep_buff_run(Runs& runs, std::uint8_t type, std::uint32_t secs_left, const RunMoment& at) {
  const std::uint64_t now = at.unix_secs;
  const std::uint64_t end = run_end(now, secs_left);
  // Buffs reported in the first 20 s after entering may have been running before, so their arrival
  // is not taken as a fresh use.
  const bool login = at.engine_secs - runs.entered < kLoginWindowSecs;

  if (!runs.loaded) {
    // Set before reading, so the file is tried once, even when that fails.
    runs.loaded = true;
    // A book that cannot be read is the player's still: kept aside before a new one is written.
    const paths::UserFileRead got = paths::read_user_file(at.file, kRunBookMaxBytes);
    runs.runs = got.text ? parse_buff_runs(*got.text) : std::vector<BuffRun>{};
    if (got.error) {
      // If the unread book could not be moved aside, saving stays off; a write would replace it.
      runs.no_save = !got.aside;
      ORV_LOG(warn, kLog, "hud: {} not read ({}); {}", at.file.string(), *got.error,
              got.aside ? "kept as " + got.aside->string() : std::string("the buff runs are not saved in this run"));
    }
  }

  BuffRun* exact = nullptr;
  for (BuffRun& r : runs.runs)
    if (r.server == runs.server && r.hero == at.hero && r.buff_type == type) {
      exact = &r;
      break;
    }
  const BuffRun* prev = nullptr;
  if (exact) {
    // An own record that ended longer ago is not continued, but its entry is reused below.
    if (exact->ends + kSameRunSecs > now) prev = exact;
  } else {
    // With no record under this hero's name, one of the same server and buff stands in if its end
    // lies within 180 s. The first such record decides, even if it is already too old to use.
    for (const BuffRun& r : runs.runs)
      if (r.server == runs.server && r.buff_type == type && run_end_gap(r.ends, end) <= kSameRunSecs) {
        if (r.ends + kSameRunSecs > now) prev = &r;
        break;
      }
  }

  // Copies, because prev points into the vector that is changed below.
  std::optional<std::uint64_t> since;
  std::optional<std::uint32_t> uses;
  if (prev) {
    since = prev->since;
    uses = prev->uses;
    // A close end is the same run, and both values carry over. A later end outside the login
    // window is a renewal: with an end of 1000 before and 1500 now, 2 uses become 3. At login, or
    // if the end moved earlier, the count can no longer be known and is dropped. An unknown count
    // stays unknown.
    if (run_end_gap(prev->ends, end) > kSameRunSecs) {
      if (login || prev->ends >= end) uses.reset();
      else if (uses) ++*uses;
    }
  } else if (!login && !at.was_on) {
    // Only a buff seen to start gets a start time and a first use. At login, or if it was already
    // on, both stay empty.
    since = now;
    uses = 1;
  }

  if (exact) {
    // An unchanged record is not written again, which spares the file when the same time left is
    // reported repeatedly.
    if (exact->ends != end || exact->since != since || exact->uses != uses) {
      exact->since = since;
      exact->ends = end;
      exact->uses = uses;
      save_buff_runs(runs, now, at.file);
    }
  } else {
    runs.runs.push_back({runs.server, std::string(at.hero), type, since, end, uses});
    save_buff_runs(runs, now, at.file);
  }
  ORV_LOG(info, kLog, "hud: buff {} kept run on \"{}\": since {}, ends {}, uses {} (login {}, was on {})", type,
          at.hero, since_for_log(since), date_text(end), uses_for_log(uses), login, at.was_on);
}

void stamp_buff_runs(engine::World& world) {
  // Keeps the loaded records when entering again; only the server and the entry time are replaced.
  Runs& runs = world.init_resource<Runs>();
  runs.server = net::server_address();
  const auto* time = world.get_resource<engine::Time>();
  runs.entered = time ? time->elapsed_secs_f64 : 0.0;
}

}  // namespace orv::hud
