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

// The names a report may not carry, in ASCII lower case: every account this run has seen (also in
// the form the log writes a server's names in) and the test account.
std::vector<std::string> names_to_scrub() {
  std::vector<std::string> names;
  const auto add = [&](std::string_view name) {
    if (name.size() < 2) return;  // a one-letter name would blank the whole log
    names.push_back(shell::ascii_lower(name));
    if (std::string safe = shell::log_safe(name); safe != name) names.push_back(shell::ascii_lower(safe));
  };
  for (const std::string& account : online::accounts_seen()) add(account);
  if (const char* user = std::getenv("ORV_USER")) add(user);
  return names;
}

// Each name, in any letter case, becomes "<account>"; one pass, the longest name first at each
// place, so a replacement is never matched again.
std::string replace_names(std::string_view text, const std::vector<std::string>& names) {
  if (names.empty()) return std::string(text);
  std::map<std::size_t, std::set<std::string, std::less<>>, std::greater<>> by_length;
  std::array<bool, 256> starts{};
  for (const std::string& name : names) {
    by_length[name.size()].insert(name);
    starts[static_cast<unsigned char>(name.front())] = true;
  }
  const std::string lower = shell::ascii_lower(text);
  const std::string_view seen = lower;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t matched = 0;
    if (starts[static_cast<unsigned char>(seen[at])]) {
      for (const auto& [length, group] : by_length) {
        if (at + length <= seen.size() && group.contains(seen.substr(at, length))) {
          matched = length;
          break;
        }
      }
    }
    if (matched == 0) {
      out += text[at++];
    } else {
      out += "<account>";
      at += matched;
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
    ensure_alt_signal_stack();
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
    std::string lower = line;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    out += lower.find("whisper") != std::string::npos ? "(a line about a whisper, left out)" : line;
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
  ensure_alt_signal_stack();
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
