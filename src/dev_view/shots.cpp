/*
 * Decides when to ask for pictures, gives each request its file path, and ends the run. The timed
 * system stands back when either of the other two switches is present. All three ask through take,
 * which files the path under the request entity; save_test_shots later matches the captured images
 * to those paths and writes them. The exits after a picture come about a second late, because a
 * capture arrives some time after its request.
 */
#include "dev_view/shots.hpp"

#include "combat/arrows.hpp"
#include "dev_core/offscreen.hpp"
#include "dev_core/switches.hpp"
#include "dev_view/switches.hpp"
#include "effects/machinery/fx.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdlib>
#include <map>
#include <string>

namespace orv::dev {
namespace {

// Measured on the clock since start, not since the last event. It ends arrow and flight runs that
// would otherwise wait forever; timed runs end by their own schedule.
constexpr float kGiveUpSecs = 150.0f;

// The pictures asked for and not yet written: request entity -> path.
struct PendingTestShots {
  // take adds an entry and save_test_shots removes it, whether or not the capture succeeded.
  std::map<engine::Entity, std::filesystem::path> shots;
};

// Read straight from the environment and not through text(), so a path that is not UTF-8 still
// counts.
std::optional<std::filesystem::path> shot_path() {
  const char* raw = std::getenv("ORV_SHOT");
  if (raw == nullptr) return std::nullopt;
  return std::filesystem::path(raw);
}

float shot_clock(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

// The resource need not exist before the first picture, which is why save_test_shots accepts a
// null one.
void take(engine::World& world, const std::filesystem::path& path) {
  const engine::Entity request = engine::request_screenshot(world, screen_target(world));
  world.init_resource<PendingTestShots>().shots[request] = path;
}

void quit(engine::World& world) { world.write(engine::AppExit{0}); }

std::filesystem::path beside(const std::filesystem::path& shot, const std::string& name) {
  return shot.parent_path() / name;
}

}  // namespace

// For "out/run.png", picture 2 of 3 is "out/run-2.png". Numbered names end in .png whatever the
// given extension; a single picture keeps the path unchanged.
std::filesystem::path timed_shot_path(const std::filesystem::path& shot, std::uint32_t n, std::uint32_t count) {
  if (count <= 1) return shot;
  return beside(shot, fmt::format("{}-{}.png", shot.stem().string(), n));
}

std::filesystem::path flight_shot_path(const std::filesystem::path& shot, std::uint32_t flight, std::uint32_t k) {
  return beside(shot, fmt::format("{}-{}-{}.png", shot.stem().string(), flight, k));
}

// "2.9" gives 2 and "-1" gives 0, with which the run takes no picture and still ends on schedule.
std::uint32_t timed_shot_count(std::optional<std::string_view> value) {
  const auto n = value ? parse_f32(*value) : std::nullopt;
  return n ? cut_u32(*n) : 1;
}

// "0.1, x, 0.3" gives two offsets, and the pictures are numbered by the offsets kept, so 0.3 is
// picture 2.
std::vector<float> flight_offsets(std::string_view value) {
  std::vector<float> out;
  for (std::string_view piece : split(value, ','))
    if (const auto n = parse_f32(shell::trim(piece))) out.push_back(*n);
  return out;
}

void take_timed_shots(engine::World& world) {
  if (present("ORV_SHOT_ARROW") || present("ORV_SHOT_FLIGHT")) return;
  const auto shot = shot_path();
  if (!shot) return;
  const float at = float_of("ORV_SHOT_AT").value_or(4.0f);
  const float gap = float_of("ORV_SHOT_GAP").value_or(0.2f);
  const std::uint32_t count = timed_shot_count(text("ORV_SHOTS"));
  std::uint32_t& taken = world.local<std::uint32_t>();
  const float t = shot_clock(world);
  // At most one picture a frame, so those that fall due during a slow frame follow on the next
  // ones. With the defaults and a count of 3 they are due at 4.0, 4.2 and 4.4 s, and the exit at
  // 5.6 s.
  if (taken < count && t >= at + float(taken) * gap) {
    ++taken;
    take(world, timed_shot_path(*shot, taken, count));
  }
  if (t >= at + gap * float(count) + 1.0f) quit(world);
}

// Waits for a new arrow, arms a time, then takes one picture and quits. If no arrow is flying when
// the time comes, it disarms and waits for another.
void take_arrow_shot(engine::World& world) {
  struct ArrowWait {
    bool armed = false;
    float shot_time = 0.0f;
    bool taken = false;
  };
  const auto shot = shot_path();
  if (!shot || !present("ORV_SHOT_ARROW")) return;
  const auto delay = float_of("ORV_SHOT_ARROW");
  ArrowWait& s = world.local<ArrowWait>();
  if (!delay) {
    // The timed pictures are off all the same: the run keeps its time cap instead of running on.
    if (!s.taken) {
      ORV_LOG(warn, kLog, "dev: ORV_SHOT_ARROW {} is no number: no arrow picture, the run ends after {} s",
              text("ORV_SHOT_ARROW").value_or("(not text)"), kGiveUpSecs);
      // Used here only to give the warning once; no picture was taken.
      s.taken = true;
    }
    if (shot_clock(world) > kGiveUpSecs) quit(world);
    return;
  }
  bool arrow_added = false;
  for ([[maybe_unused]] auto [e, arrow] : world.query<const combat::Arrow>(engine::Added<combat::Arrow>{})) arrow_added = true;
  const float t = shot_clock(world);
  if (s.taken) {
    if (t >= s.shot_time + 1.0f) quit(world);
    return;
  }
  // Arrows that appear while a time is armed do not move it. With a delay of 0.3, an arrow at 12.0
  // s gives a picture at 12.3 s and the exit at 13.3 s.
  if (!s.armed && arrow_added) {
    s.armed = true;
    s.shot_time = t + *delay;
    ORV_LOG(info, kLog, "dev: arrow in the air, screenshot at +{:.2f} s", *delay);
  }
  bool took = false;
  if (s.armed && s.shot_time <= t) {
    // Any arrow in the air will do, not just the one that armed the time.
    if (!world.query<const combat::Arrow>().empty()) {
      take(world, *shot);
      s.taken = took = true;
      ORV_LOG(info, kLog, "dev: arrow shot taken");
      if (s.shot_time + 1.0f <= t) quit(world);
    } else {
      s.armed = false;
      ORV_LOG(info, kLog, "dev: that arrow ended at once, waiting for the next");
    }
  }
  if (!took && t > kGiveUpSecs) {
    ORV_LOG(info, kLog, "dev: no arrow in the air for the shot, quitting");
    quit(world);
  }
}

// Plans all pictures of a flight when it appears, then takes each as it falls due.
void take_flight_shots(engine::World& world) {
  struct FlightPlan {
    std::uint32_t seen = 0;
    std::vector<std::pair<float, std::filesystem::path>> planned;
    std::optional<float> latest;
  };
  const auto shot = shot_path();
  const auto list = text("ORV_SHOT_FLIGHT");
  if (!shot || !present("ORV_SHOT_FLIGHT")) return;
  const std::vector<float> offsets = list ? flight_offsets(*list) : std::vector<float>{};
  // The largest number of flights followed, not of pictures; unset or not a whole number gives 2.
  const auto max_text = text("ORV_SHOTS");
  const std::uint32_t max =
      max_text ? shell::parse_unsigned<std::uint32_t>(*max_text).value_or(2) : 2;
  FlightPlan& plan = world.local<FlightPlan>();
  const float t = shot_clock(world);
  std::size_t born = 0;
  for ([[maybe_unused]] auto [e, flight] : world.query<const effects::Flight>(engine::Added<effects::Flight>{})) ++born;
  // Flights born in the same frame share the start time t but get their own numbers. Those beyond
  // max are ignored.
  for (; born > 0 && plan.seen < max; --born) {
    const std::uint32_t f = ++plan.seen;
    ORV_LOG(info, kLog, "dev: flight {} born, screenshots at +{} s", f, offsets);
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      const float when = t + offsets[k];
      plan.planned.emplace_back(when, flight_shot_path(*shot, f, std::uint32_t(k + 1)));
      // The offsets need not be in rising order, so the latest time is tracked apart from the
      // list.
      if (!std::isnan(when)) plan.latest = plan.latest ? std::max(*plan.latest, when) : when;
    }
  }
  for (auto it = plan.planned.begin(); it != plan.planned.end();) {
    if (it->first <= t) {
      ORV_LOG(info, kLog, "dev: flight shot {}", it->second.string());
      take(world, it->second);
      it = plan.planned.erase(it);
    } else {
      ++it;
    }
  }
  // Ends early only once max flights were seen and their pictures taken. With fewer flights, or no
  // usable offset and so no latest time, the run lasts until the cap.
  const bool done = plan.seen >= max && plan.planned.empty() && plan.latest && t >= *plan.latest + 1.0f;
  if (done || t > kGiveUpSecs) quit(world);
}

void save_test_shots(engine::World& world) {
  auto* pending = world.get_resource_mut<PendingTestShots>();
  if (pending == nullptr || pending->shots.empty()) return;
  std::vector<std::pair<engine::Entity, engine::ImageData>> captured;
  // Captures asked for by other code have no entry here and are left alone.
  for (const engine::ScreenshotCaptured& c : world.read<engine::ScreenshotCaptured>())
    if (pending->shots.contains(c.request)) captured.emplace_back(c.request, c.image);
  for (auto& [request, image] : captured) {
    auto& shots = world.resource_mut<PendingTestShots>().shots;
    // Copied, because the erase below destroys the stored path.
    const std::filesystem::path path = shots[request];
    shots.erase(request);
    if (image.width == 0) continue;  // the renderer has said why nothing was captured
    engine::save_screenshot(image, path.string());  // says itself why a picture is not written
  }
}

}  // namespace orv::dev
