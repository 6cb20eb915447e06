#pragma once
// The session's statistics and the one text line that sums them up for the web front.
#include "engine/os/thread.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::telemetry {

struct Session {
  std::string sid;
  std::array<std::uint32_t, 1001> histogram{};
  std::vector<float> map_loads;
  std::string last_reason;
  bool world_entered = false;
  float load_time = 0.0f;
  double world_seconds = 0.0;
  std::uint64_t world_frames = 0;
  std::map<std::uint16_t, double> map_seconds;
  bool map_known = false;
  std::uint16_t map = 0;
  std::uint32_t disconnects = 0;
  float last_line_time = 0.0f;
  float line_interval = 300.0f;
};

// The session line's numbers from outside the session.
struct LineContext {
  std::uint32_t width = 0, height = 0;
  std::uint32_t fps_cap = 0, resolution = 100;
  double program_secs = 0.0;
  std::uint64_t freezes = 0;
  bool final_line = false;
};

// ORV_TELEMETRY_EVERY: seconds between periodic lines. A value that is not a number above 0 is
// refused (nothing), as a line, a file write and a thread every frame would follow.
std::optional<float> parse_line_interval(std::string_view text);
Session new_session();
// A test run (ORV_OFFSCREEN or ORV_USER) sends nothing unless ORV_TELEMETRY is set.
bool telemetry_off();

// Without control characters (below U+0020, U+007F to U+009F), at most `max_chars` characters.
std::string clean_value(std::string_view value, std::size_t max_chars);
// "offline: read error 104 after 30 s" gives "read error # after # s".
std::string reworded_reason(std::string_view status);
// One frame's statistics; `in_world` the world screen shows.
void count_frame(Session& session, double seconds, double program_secs, bool in_world);

std::string build_session_line(Session& session, const LineContext& ctx);

// Keeps the line in telemetry.txt and posts it on a thread of its own (kept in `jobs`); with
// `wait`, waits up to 1.5 s for the answer.
void send_session_line(engine::WorkerSet& jobs, const std::string& line, bool wait);
// The thread's work: posts the line; on a 2xx answer removes telemetry.txt only while it still
// holds this line.
void post_session_line(const std::string& line, std::stop_token stop = {});

}  // namespace orv::telemetry
