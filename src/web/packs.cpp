/*
 * Downloads pack files by asking an ordered list of sources until one delivers a body that passes
 * the checks. A job splits a comma list into names, fetching and parsing the index first if a
 * folder is wanted, and gets the names one after another. Failure times and logging flags are
 * global, shared by all calls and kept by a source's position in the list, so a position should
 * mean the same source in every call.
 */
#include "web/packs.hpp"

#include "web/front.hpp"
#include "web/under.hpp"

#include "engine/crypto/crypto.hpp"
#include "engine/http/http.hpp"
#include "engine/log/log.hpp"
#include "web/log_target.hpp"
#include "settings/settings.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace orv::web {
namespace {

using Clock = std::chrono::steady_clock;

// Time of the last try that got no HTTP status from the source at this position. Success does not
// clear it; it simply runs out after 60 seconds. The steady clock keeps changes of the system time
// from stretching that wait.
std::mutex g_failed_mutex;
std::vector<std::optional<Clock::time_point>> g_failed;
// Whether a delivery from the source at this position has been logged; guarded by its own mutex,
// like the times above.
std::mutex g_logged_mutex;
std::vector<bool> g_logged;

constexpr std::size_t kMaxPackBytes = std::size_t{64} << 20;

// Two lowercase digits per byte, so 0xAF gives "af"; pack_get lowers the expected hash before
// comparing.
std::string hex(const engine::crypto::Sha256& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : digest) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace

std::string url_path_escape(std::string_view text) {
  // The shared encoder keeps "~"; a pack path escapes it like any other byte.
  std::string out;
  // The slash is passed as a character to keep, so folders stay separate segments: "maps/a~b"
  // becomes "maps/a%7Eb".
  for (char c : url_encode(text, "/")) {
    if (c == '~') out += "%7E";
    else out += c;
  }
  return out;
}

PackFile pack_get(std::span<const shell::PackSource> sources, std::string_view name, const std::optional<std::string>& hash,
                  const PackProgress& on_progress, std::stop_token stop) {
  const std::string escaped = url_path_escape(name);
  std::vector<std::string> failures;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    {
      // Held only for this look and not during the download, so parallel calls do not wait for
      // each other's transfers.
      std::lock_guard lock(g_failed_mutex);
      if (i < g_failed.size() && g_failed[i] && Clock::now() - *g_failed[i] < std::chrono::seconds(60)) continue;
    }
    const shell::PackSource& source = sources[i];
    // Such a source can be asked only by hash; skipping it adds no failure.
    if (source.content_addressed && !hash) continue;
    engine::http::Request request;
    request.url = source.content_addressed ? source.address + "/h/" + *hash : source.address + "/" + escaped;
    request.max_body = kMaxPackBytes;
    request.on_progress = on_progress;
    request.ca_file = std::string(settings::value("web.ca_file"));
    const auto start = Clock::now();
    engine::http::Response response = engine::http::perform(request, stop);
    // Checked before the response is judged, so a stopped transfer does not set the source aside
    // for a minute.
    if (stop.stop_requested()) return {std::nullopt, "stopped"};
    // Only a try without any status sets the source aside. A 404, a short body or a wrong hash
    // moves on to the next source but leaves this one in use for other files.
    if (response.status == 0) {
      std::lock_guard lock(g_failed_mutex);
      if (g_failed.size() <= i) g_failed.resize(i + 1);
      g_failed[i] = Clock::now();
      failures.push_back(fmt::format("{}: {}", request.url, response.error));
      continue;
    }
    // A body cut short of its announced length is judged by what arrived, below; any other broken
    // read (one without a length among them) by its error.
    if (!response.ok() && !(response.cut_short && response.content_length)) {
      failures.push_back(fmt::format("{}: {}", request.url, response.error));
      continue;
    }
    // A body without an announced length counts as whole. With 1000 bytes announced and 600
    // received the source is given up, and the failure reads "200, 600 of Some(1000) bytes".
    const bool whole = !response.content_length || *response.content_length == response.body.size();
    if (response.status != 200 || !whole) {
      failures.push_back(fmt::format("{}: {}, {} of {} bytes", request.url, response.status, response.body.size(),
                                     response.content_length ? fmt::format("Some({})", *response.content_length) : "None"));
      continue;
    }
    // A mirror is not trusted with the content: the bytes must be the ones the index names.
    if (hash && hex(engine::crypto::sha256(response.body)) != shell::ascii_lower(*hash)) {
      failures.push_back(fmt::format("{}: the content does not match its hash", request.url));
      continue;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    {
      std::lock_guard lock(g_logged_mutex);
      if (g_logged.size() <= i) g_logged.resize(i + 1, false);
      // Text files are logged every time, other files only for the first delivery from each
      // source, so a large job does not flood the log.
      if (escaped.ends_with(".txt") || !g_logged[i]) {
        g_logged[i] = true;
        ORV_LOG(info, kLog, "web: pack {}: {} KB in {} ms", request.url, response.body.size() / 1024, ms);
      }
    }
    return {std::move(response.body), {}};
  }
  // No source was asked at all: each was set aside or needs a hash that was not given, or the list
  // is empty.
  if (failures.empty()) return {std::nullopt, "every place passed over for a minute"};
  const std::string joined = fmt::format("{}", fmt::join(failures, "; "));
  ORV_LOG(info, kLog, "web: pack {} from nowhere: {}", escaped, joined);
  return {std::nullopt, joined};
}

std::vector<std::pair<std::string, std::string>> parse_pack_index(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> index;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto tab = line.find('\t');
    // Lines without a tab are skipped. The hash is trimmed and may end up empty, which
    // pack_job_from treats as no hash.
    if (tab == std::string_view::npos) continue;
    index.emplace_back(std::string(line.substr(0, tab)), std::string(shell::trim(line.substr(tab + 1))));
  }
  return index;
}

std::vector<std::pair<std::string, std::optional<std::string>>> expand_wanted(
    std::string_view wanted, const std::vector<std::pair<std::string, std::string>>& index) {
  std::vector<std::pair<std::string, std::optional<std::string>>> out;
  for (;;) {
    const auto comma = wanted.find(',');
    const std::string_view piece = wanted.substr(0, comma);
    if (!piece.empty() && piece.ends_with('/')) {
      // Matches by prefix and keeps the index order. With an empty index a folder piece gives
      // nothing.
      for (const auto& [path, hash] : index)
        if (path.starts_with(piece)) out.emplace_back(path, hash);
    } else {
      // Stays empty for a name the index lacks, and the file is then fetched without a content
      // check. If a path is listed twice, the first line counts.
      std::optional<std::string> hash;
      for (const auto& [path, h] : index)
        if (path == piece) {
          hash = h;
          break;
        }
      out.emplace_back(std::string(piece), hash);
    }
    if (comma == std::string_view::npos) break;
    wanted.remove_prefix(comma + 1);
  }
  return out;
}

// Splits at commas just as expand_wanted does; the two must agree, or a folder would be expanded
// without its index.
bool wants_a_folder(std::string_view wanted) {
  for (;;) {
    const auto comma = wanted.find(',');
    if (const std::string_view piece = wanted.substr(0, comma); piece.ends_with('/')) return true;
    if (comma == std::string_view::npos) return false;
    wanted.remove_prefix(comma + 1);
  }
}

void pack_job(std::string wanted, std::stop_token stop) { pack_job_from(pack_sources(), wanted, std::move(stop)); }

void pack_job_from(std::span<const shell::PackSource> sources, std::string_view wanted, std::stop_token stop) {
  // The job counts whole files only.
  static const PackProgress kNoProgress = [](std::uint64_t) {};
  const auto start = Clock::now();
  std::vector<std::pair<std::string, std::string>> index;
  if (wants_a_folder(wanted)) {
    // Asked for without a hash, so content-addressed sources are passed over here. If it fails,
    // the job goes on with an empty index.
    PackFile got = pack_get(sources, "files.txt", std::nullopt, kNoProgress, stop);
    if (got.bytes) index = parse_pack_index(*got.bytes);
  }
  const auto entries = expand_wanted(wanted, index);
  std::size_t files = 0;
  std::uint64_t bytes = 0;
  for (const auto& [name, hash] : entries) {
    if (stop.stop_requested()) return;
    // An empty hash must become none, since no digest equals an empty text and every source would
    // be rejected.
    PackFile got = pack_get(sources, name, hash && !hash->empty() ? hash : std::nullopt, kNoProgress, stop);
    if (!got.bytes) {
      ORV_LOG(warn, kLog, "web: pack get {} failed ({})", name, got.error);
      // One missing file does not end the job; the closing line reports it as delivered against
      // wanted.
      continue;
    }
    ++files;
    bytes += got.bytes->size();
  }
  // The lower bound keeps the rate below from dividing by zero when the job ends at once.
  const double secs = std::max(0.001, std::chrono::duration<double>(Clock::now() - start).count());
  ORV_LOG(info, kLog, "web: pack get: {} of {} files, {} KB in {:.2f} s ({:.0f} KB/s)", files, entries.size(), bytes / 1024,
          secs, static_cast<double>(bytes) / 1024.0 / secs);
}

}  // namespace orv::web
