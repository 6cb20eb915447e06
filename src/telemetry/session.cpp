/*
 * Accumulates a session's statistics, formats them as one tab-separated line and posts that line.
 * count_frame() adds each world frame to running totals that are never reset, so a later line
 * replaces an earlier one with the same sid instead of adding to it. build_session_line() derives
 * the percentiles and averages from those totals. send_session_line() stores the line before its
 * thread posts it, and the thread removes the stored copy once the server has accepted it, so an
 * undelivered line survives to the next start.
 */
#include "telemetry/session.hpp"

#include "engine/log/log.hpp"
#include "net/server_address.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "telemetry/device_facts.hpp"
#include "telemetry/log_target.hpp"
#include "web/front_request.hpp"
#include "world/maps/loading_screen.hpp"
#include "shell/build_identity.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace orv::telemetry {

// Dropping control characters protects the line's format, since a tab or newline inside a value
// would split the field or the line. They are skipped before the count, so they use up none of
// `max_chars`, which counts code points and not bytes.
std::string clean_value(std::string_view value, std::size_t max_chars) {
  std::string out;
  std::size_t count = 0;
  for (char32_t c : shell::to_chars(value)) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
    if (count == max_chars) break;
    shell::append_utf8(out, c);
    ++count;
  }
  return out;
}



std::optional<float> parse_line_interval(std::string_view text) {
  const std::optional<float> secs = shell::parse_float(text);
  // The negated comparison also refuses NaN, which `<= 0` would let through.
  if (!secs || !(*secs > 0.0f)) return std::nullopt;
  return secs;
}

Session new_session() {
  Session s;
  s.sid = random_hex64();
  if (auto every = shell::env_text("ORV_TELEMETRY_EVERY")) {
    // A refused value leaves the default interval of 300 s in place.
    if (auto secs = parse_line_interval(*every)) s.line_interval = *secs;
    else
      ORV_LOG(warn, kLog, "telemetry: ORV_TELEMETRY_EVERY {:?} is no number of seconds above 0; a line every {} s",
              *every, s.line_interval);
  }
  return s;
}

bool telemetry_off() {
  return (shell::switch_present("ORV_OFFSCREEN") || shell::switch_present("ORV_USER")) &&
         !shell::switch_present("ORV_TELEMETRY");
}

std::string reworded_reason(std::string_view status) {
  std::string_view reason;
  if (auto at = status.find("offline:"); at != std::string_view::npos) reason = shell::trim(status.substr(at + 8));
  std::string out;
  for (char c : reason) {
    if (c >= '0' && c <= '9') {
      if (out.empty() || out.back() != '#') out += '#';
    } else {
      out += c;
    }
  }
  // Cutting after 60 code points rather than bytes cannot split a UTF-8 character.
  return shell::to_utf8(shell::to_chars(out).substr(0, 60));
}

// Outside the world nothing is counted and the shared map is set to -1, so reports leave it out.
// The first world frame also fixes load_time, measured from program start.
void count_frame(Session& s, double d, double program_secs, bool in_world) {
  if (!in_world) {
    current_map().store(-1);
    return;
  }
  if (!s.world_entered) {
    s.world_entered = true;
    s.load_time = static_cast<float>(program_secs);
  }
  s.world_seconds += d;
  ++s.world_frames;
  // One bucket per whole millisecond: 16.7 ms goes to bucket 16, and 1000 ms or more to the last
  // bucket, 1000. The clamp at 0 keeps a negative duration from indexing outside the array.
  const double ms = std::floor(std::max(d, 0.0) * 1000.0);
  s.histogram[static_cast<std::size_t>(std::min(ms, 1000.0))] += 1;
  if (s.map_known) {
    s.map_seconds[s.map] += d;
    current_map().store(s.map);
  }
}

// Changes the session: load times are taken from the loading screen and appended, so later lines
// still include them.
std::string build_session_line(Session& s, const LineContext& ctx) {
  // The world's loading screen keeps the seconds each load took; the line takes them all.
  const std::vector<float> loads = world::take_map_load_seconds();
  s.map_loads.insert(s.map_loads.end(), loads.begin(), loads.end());
  std::vector<std::pair<std::uint16_t, std::uint64_t>> maps;
  for (auto [map, secs] : s.map_seconds) {
    // Maps with less than one full second drop out. The upper cap keeps the value within 32 bits.
    const std::uint64_t whole = static_cast<std::uint64_t>(std::min(std::floor(std::max(secs, 0.0)), 4294967295.0));
    if (whole >= 1) maps.emplace_back(map, whole);
  }
  // The map container iterates by ascending number and the sort is stable, so equal times stay in
  // map order. The 15 longest remain, as in "3:312,0:45".
  std::stable_sort(maps.begin(), maps.end(), [](auto& a, auto& b) { return a.second > b.second; });
  if (maps.size() > 15) maps.resize(15);
  std::string map_text;
  for (auto [map, secs] : maps) map_text += fmt::format("{}{}:{}", map_text.empty() ? "" : ",", map, secs);

  std::uint64_t n = 0;
  for (auto c : s.histogram) n += c;
  std::uint32_t p95 = 0;
  if (n > 0) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < s.histogram.size(); ++i) {
      sum += s.histogram[i];
      // Integer form of "at least 95 % of the frames". With 94 of 100 frames at 16 ms and 6 at 40
      // ms, 9400 is below 9500, so p95 is 40; with 95 at 16 ms it is 16.
      if (sum * 100 >= n * 95) {
        p95 = static_cast<std::uint32_t>(i);
        break;
      }
    }
  }
  // A hitch is a frame of 250 ms or longer.
  std::uint64_t hitches = 0;
  for (std::size_t i = 250; i < s.histogram.size(); ++i) hitches += s.histogram[i];
  float mean = 0.0f;
  if (!s.map_loads.empty()) {
    float total = 0.0f;
    for (float v : s.map_loads) total += v;
    mean = total / static_cast<float>(s.map_loads.size());
  }
  const double fps = s.world_seconds > 0.0 ? static_cast<double>(s.world_frames) / s.world_seconds : 0.0;
  const DeviceInfo d = device_info();
  const auto v = shell::client_version();
  const std::vector<std::pair<std::string_view, std::string>> fields{
      {"sid", s.sid},
      {"install", install_id()},
      {"platform", d.platform},
      {"os", d.os},
      {"model", d.model_text()},
      {"class", "desktop"},
      {"build", std::to_string(shell::build_number())},
      {"version", fmt::format("{}.{}.{}", v[0], v[1], v[2])},
      {"gpu", gpu_summary()},
      {"screen", fmt::format("{}x{}", ctx.width, ctx.height)},
      {"server", server_kind(net::world_offset())},
      {"len", fmt::format("{:.0f}", ctx.program_secs)},
      {"world", fmt::format("{:.0f}", s.world_seconds)},
      {"load", s.world_entered ? fmt::format("{:.1f}", s.load_time) : std::string()},
      {"maploads", std::to_string(s.map_loads.size())},
      {"mapload", fmt::format("{:.1f}", mean)},
      {"maps", map_text},
      {"fps", fmt::format("{:.0f}", fps)},
      {"p95", std::to_string(p95)},
      {"hitches", std::to_string(hitches)},
      {"disc", std::to_string(s.disconnects)},
      {"why", s.last_reason},
      {"freezes", std::to_string(ctx.freezes)},
      {"res", std::to_string(ctx.resolution)},
      {"cap", std::to_string(ctx.fps_cap)},
      {"final", ctx.final_line ? "1" : "0"},
  };
  std::string line = "session";
  for (const auto& [key, value] : fields) {
    // Empty values are left out with their key, so a reader must take a missing key as unknown.
    if (value.empty()) continue;
    line += '\t';
    line += key;
    line += '=';
    // The map list gets a longer limit because 15 pairs can run past 80 characters.
    line += clean_value(value, key == "maps" ? 190 : 80);
  }
  return line;
}

void post_session_line(const std::string& line, std::stop_token stop) {
  // The newline is added to the posted body alone; the stored file and the comparison on removal
  // use the bare line.
  const web::FrontOutcome outcome = web::front_request("POST", "/telemetry", line + "\n", stop, web::FrontTrust::Secure);
  if (!outcome.reply) {
    ORV_LOG(warn, kLog, "telemetry: session line not sent ({})", outcome.error);
    return;
  }
  if (outcome.reply->status < 200 || outcome.reply->status > 299) {
    ORV_LOG(warn, kLog, "telemetry: session line not sent ({} {})", outcome.reply->status,
            shell::trim(outcome.reply->text));
    return;
  }
  // A newer line written while this one was on its way stays for its own send.
  remove_store_file_if("telemetry.txt", line);
  ORV_LOG(info, kLog, "telemetry: session line sent");
}

void send_session_line(engine::WorkerSet& jobs, const std::string& line, bool wait) {
  // Written before the thread starts, so a failed start, a failed post or an early exit leaves the
  // line on disk.
  write_store_file("telemetry.txt", line);
  auto done = engine::channel<bool>();
  engine::Worker worker = engine::start_worker("orv-telemetry", [line, done_tx = done.sender](std::stop_token stop) {
    post_session_line(line, stop);
    done_tx.send(true);
  });
  if (!worker.joinable()) return;  // the line waits in telemetry.txt for the next start
  // Drops this side's sender, leaving the worker's copy as the one that can answer.
  done.sender.reset();
  // A timeout is not an error: the worker is still handed to `jobs` afterwards.
  if (wait) (void)done.receiver.recv_timeout(std::chrono::milliseconds(1500));
  jobs.add(std::move(worker));
}

}  // namespace orv::telemetry
