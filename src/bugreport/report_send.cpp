#include "bugreport/report_send.hpp"
#include "bugreport/log_target.hpp"

#include "bugreport/crash_capture.hpp"
#include "bugreport/report_relay.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "online/session_record.hpp"
#include "telemetry/session.hpp"
#include "web/replies.hpp"
#include "paths/folders.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "shell/utf8.hpp"
#include "engine/os/fatal_signal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace orv::bugreport {

using telemetry::quiet_test_run;

namespace {

constexpr std::size_t kValueChars = 80;

// Control characters out, then the first 80 characters: the session line's rule.
std::string clean_value(std::string_view value) { return telemetry::clean_value(value, kValueChars); }

// Names of fewer characters than this go only where they stand as a word of their own: one- or
// two-letter names replaced inside every word would leave no word of the log readable.
constexpr std::size_t kWholeWordBelow = 3;

// A name a report may not carry, in the one lower case (shell::unicode_lower).
struct ScrubName {
  std::string lower;
  bool whole_word = false;
};

// Every account this run has seen (also in the form the log writes a server's names in) and the
// test account.
std::vector<ScrubName> names_to_scrub() {
  std::vector<ScrubName> names;
  const auto add_one = [&](std::string_view name) {
    names.push_back({shell::unicode_lower(name), shell::to_chars(name).size() < kWholeWordBelow});
  };
  const auto add = [&](std::string_view name) {
    if (name.empty()) return;
    add_one(name);
    if (std::string safe = shell::log_safe(name); safe != name) add_one(safe);
  };
  for (const std::string& account : online::accounts_seen()) add(account);
  if (const char* user = std::getenv("ORV_USER")) add(user);
  return names;
}

// The byte length of the UTF-8 character at `at`; 1 for a byte that starts none.
std::size_t char_length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (at + n > text.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// One character of the text: its bytes there and where its lower case starts in the folded text.
struct Piece {
  std::size_t at = 0, length = 0, lower_at = 0;
};

bool word_character(std::string_view text, const Piece& piece) {
  const std::u32string c = shell::to_chars(text.substr(piece.at, piece.length));
  return !c.empty() && shell::is_alphanumeric(c.front());
}

// Each name, in any letter case, becomes "<account>"; one pass, the longest name first at each
// character, so a replacement is never matched again. A match begins and ends on characters of
// the text (a lower case that grew, as U+0130's, is matched whole or not at all).
std::string replace_names(std::string_view text, const std::vector<ScrubName>& names) {
  if (names.empty()) return std::string(text);
  std::map<std::size_t, std::map<std::string, bool, std::less<>>, std::greater<>> by_length;
  std::array<bool, 256> starts{};
  for (const ScrubName& name : names) {
    if (name.lower.empty()) continue;
    bool& whole = by_length[name.lower.size()].emplace(name.lower, name.whole_word).first->second;
    whole = whole && name.whole_word;  // letters that another name has too go wherever it goes
    starts[static_cast<unsigned char>(name.lower.front())] = true;
  }
  std::vector<Piece> pieces;
  std::string lower;
  lower.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = char_length(text, at);
    pieces.push_back({at, n, lower.size()});
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) lower += static_cast<char>(shell::lower_char(c));
    else lower += shell::unicode_lower(text.substr(at, n));
    at += n;
  }
  // The piece whose lower case starts at each byte of `lower` (and its end), or none.
  std::vector<std::size_t> piece_at(lower.size() + 1, std::string::npos);
  for (std::size_t i = 0; i < pieces.size(); ++i) piece_at[pieces[i].lower_at] = i;
  piece_at[lower.size()] = pieces.size();
  const std::string_view seen = lower;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < pieces.size();) {
    const std::size_t p = pieces[i].lower_at;
    std::size_t end = 0;  // the piece after the match; 0 for none
    if (starts[static_cast<unsigned char>(seen[p])]) {
      for (const auto& [length, group] : by_length) {
        if (p + length > seen.size() || piece_at[p + length] == std::string::npos) continue;
        const auto found = group.find(seen.substr(p, length));
        if (found == group.end()) continue;
        const std::size_t after = piece_at[p + length];
        if (found->second && ((i > 0 && word_character(text, pieces[i - 1])) ||
                              (after < pieces.size() && word_character(text, pieces[after]))))
          continue;
        end = after;
        break;
      }
    }
    if (end == 0) {
      out += text.substr(pieces[i].at, pieces[i].length);
      ++i;
    } else {
      out += "<account>";
      i = end;
    }
  }
  return out;
}

}  // namespace

std::string crash_line(std::string_view kind, const Facts& facts, const Facts& extras) {
  std::string line = fmt::format("crash\tkind={}", clean_value(kind));
  for (const Facts* list : {&facts, &extras}) {
    for (const auto& [key, value] : *list) {
      if (value.empty()) continue;
      line += fmt::format("\t{}={}", key, clean_value(value));
    }
  }
  return line;
}

void post_crash_report(const std::string& line, const std::string& body) {
  const PostResult sent = report_post("/crash", line + "\n\n" + body);
  if (!sent.ok && (sent.status == 404 || sent.status == 405)) (void)report_post("/report", body);
}

void post_crash_report_async(engine::World& world, std::string line, std::string body) {
  web::start_web_job(world, "orv-crash-report", [line = std::move(line), body = std::move(body)](std::stop_token) {
    engine::os::ensure_alt_signal_stack();
    post_crash_report(line, body);
  });
}

std::string scrub_report_text(std::string_view text) {
  std::string out;
  std::istringstream lines{std::string(text)};
  bool first = true;
  for (std::string line; std::getline(lines, line);) {
    if (!first) out += '\n';
    first = false;
    out += shell::ascii_lower(line).find("whisper") != std::string::npos ? "(a line about a whisper, left out)" : line;
  }
  if (!text.empty() && text.back() == '\n') out += '\n';
  return replace_names(out, names_to_scrub());
}

std::filesystem::path reports_dir() {
  if (const char* dir = std::getenv("ORV_REPORTS")) return dir;
  return paths::user_dir() / "reports";
}

std::filesystem::path local_reports_dir() { return paths::user_dir() / "reports-local"; }

std::optional<std::filesystem::path> unsent_report_file(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path file = folder / "unsent.txt";
  if (std::filesystem::is_regular_file(file, ec)) return file;
  return std::nullopt;
}

void send_unsent_thread(std::vector<std::filesystem::path> files) {
  engine::os::ensure_alt_signal_stack();
  for (const std::filesystem::path& file : files) {
    // A report is a few hundred KB with its picture; a file far larger is no report of ours.
    auto text = engine::os::read_text_file(file.string(), 16u << 20);
    if (!text) {
      ORV_LOG(warn, kLog, "bugreport: {} not sent again ({})", file.string(), text.error);
      continue;
    }
    const PostResult sent = report_post("/report", *text);
    if (!sent.ok && sent.status != 413) return;  // the rest waits for the next start
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
}

void resend_unsent_reports(engine::World& world) {
  if (quiet_test_run()) return;
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> roots{reports_dir()};
  if (std::error_code same; !std::filesystem::equivalent(roots[0], local_reports_dir(), same)) roots.push_back(local_reports_dir());
  for (const std::filesystem::path& root : roots) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (auto file = unsent_report_file(it->path())) files.push_back(std::move(*file));
    }
  }
  // Newest first by the report folder's name (its time), whichever folder holds it.
  std::ranges::sort(files, [](const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::filesystem::path fa = a.parent_path().filename();
    const std::filesystem::path fb = b.parent_path().filename();
    return fa != fb ? fa > fb : a > b;
  });
  if (files.size() > 5) files.resize(5);
  if (files.empty()) return;
  ORV_LOG(info, kLog, "bugreport: {} report(s) left unsent, sending again", files.size());
  web::start_web_job(world, "orv-unsent-reports",
                     [files = std::move(files)](std::stop_token) mutable { send_unsent_thread(std::move(files)); });
}

}  // namespace orv::bugreport
