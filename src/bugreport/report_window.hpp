#pragma once
// The bug report window: F12, "/bug" or the game menu's "Report a problem" open it in the world;
// the player types what went wrong, a screenshot is taken with the window out of the way (at
// once, or after a three-second countdown), and Send saves and posts the report. When no
// screenshot can be taken, the report goes without one and says so.
#include "bugreport/report_files.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/image/image.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orv::bugreport {

inline constexpr std::string_view kReportPane = "bugreport";
inline constexpr std::string_view kCountPane = "bugreport_count";

struct ShotTimer {
  enum class Kind : std::uint8_t { None, Countdown, FrameWait, Waiting } kind = Kind::None;
  float secs = 0.0f;        // Countdown: left; Waiting: waited
  std::uint8_t frames = 0;  // FrameWait: left
};

struct Snapshot {
  std::string hero;
  std::vector<Section> sections;
  std::uint64_t time = 0;
  std::vector<std::string> summary;
};

struct Report {
  std::vector<std::string> summary_lines;
  std::optional<Snapshot> pending_snapshot;
  std::optional<ReportContent> shot;  // attached: a picture, or the note that none could be taken
  std::uint64_t shot_time = 0;
  ShotTimer shot_timer;
  bool open_pending = false;
  std::uint8_t wait_frames = 0;
  bool open = false;
  bool send_asked = false;
  bool shot_asked = false;
  std::optional<engine::Entity> shot_request;
};

struct Pos {
  std::optional<std::pair<float, float>> corner;
};

enum class Act : std::uint8_t { Send = 0, Shot = 1 };

// The JPEG ladder: at most 307,200 bytes, else the last step's encoding.
struct Jpeg {
  std::vector<std::uint8_t> bytes;
  std::uint32_t width = 0;
};
std::optional<Jpeg> shot_jpeg(const engine::ImageData& rgb);

void add_report_window(engine::App& app);

// The window's systems, in their order within the frame.
void open_report_system(engine::World& world);
void report_shot_request(engine::World& world);
void report_snapshot_system(engine::World& world);
void report_shot_receive(engine::World& world);
void report_window_system(engine::World& world);

}  // namespace orv::bugreport
