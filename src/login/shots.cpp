#include "login/shots.hpp"

#include "dev_core/input_records.hpp"
#include "dev_core/offscreen.hpp"
#include "dev_core/switches.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/window/input_file.hpp"
#include "engine/window/window.hpp"
#include "screen/screen.hpp"

#include <filesystem>
#include <functional>

namespace orv::login {
namespace {

constexpr int kQuietFrames = 30;       // the screen's slides and rebuilds are over
constexpr int kWorldFrames = 90;       // the map's first frames (uploads, light passes) are done

struct ShotFolder {
  std::filesystem::path folder;
};

struct PendingShot {
  engine::Entity request = engine::Entity::null();
  std::string name;
  bool with_pointer = false;  // asked for by a `shot` input line: the pointer is drawn in
};

// Offscreen there is no pointer on the screen; a picture asked for at a moment of a scripted run
// shows the window's own pointer picture where the pointer stands.
void draw_pointer(engine::ImageData& image, const engine::Window& window, const engine::CursorIcon& icon) {
  if (!window.cursor_position || !icon.custom || image.width == 0) return;
  const engine::CustomCursor& c = *icon.custom;
  if (c.rgba.size() < std::size_t{c.width} * c.height * 4) return;
  // The picture is the window's pixels or the off-screen image's logical ones.
  const float logical_width = window.resolution.width();
  const float scale = logical_width > 0.0f ? float(image.width) / logical_width : 1.0f;
  const long left = std::lround(window.cursor_position->x * scale) - long(c.hotspot_x);
  const long top = std::lround(window.cursor_position->y * scale) - long(c.hotspot_y);
  for (std::uint32_t y = 0; y < c.height; ++y) {
    for (std::uint32_t x = 0; x < c.width; ++x) {
      const long px = left + long(x), py = top + long(y);
      if (px < 0 || py < 0 || px >= long(image.width) || py >= long(image.height)) continue;
      const std::uint8_t* from = &c.rgba[(std::size_t{y} * c.width + x) * 4];
      std::uint8_t* to = &image.pixels[(std::size_t(py) * image.width + std::size_t(px)) * 4];
      const unsigned a = from[3];
      for (int k = 0; k < 3; ++k) to[k] = static_cast<std::uint8_t>((from[k] * a + to[k] * (255u - a) + 127u) / 255u);
    }
  }
}

// What of the front state shows on screen, folded into one number.
std::uint64_t look_of(const FrontState& s) {
  std::size_t h = std::hash<std::string>{}(s.status);
  auto mix = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(s.characters.size());
  mix(s.account.size() | (s.password.size() << 16) | (static_cast<std::uint64_t>(s.focus) << 32));
  mix(static_cast<std::uint64_t>(s.box_progress * 1000.0f));
  mix(static_cast<std::uint64_t>(s.plate_time * 1000.0f));
  mix(static_cast<std::uint64_t>(s.create_progress * 1000.0f));
  mix(s.ready | (s.server_down << 1) | (s.box_shown << 2) | (s.create_window << 3) | (s.character_picked << 4) |
      (s.dirty << 5) | (s.enter_sent << 6));
  return h;
}

void draw_shot_pointer(engine::World& world, engine::ImageData& image) {
  // The scripted pointer of an off-screen run is in the picture already: the developer module
  // draws its node there. Drawn again here it would darken the picture's soft edges.
  const auto* scripted = world.get_resource<dev::FakeCursor>();
  if (scripted && scripted->pos && world.get_resource<dev::OffscreenImage>()) return;
  for (auto [e, window, icon] : world.query<const engine::Window, const engine::CursorIcon>(engine::With<engine::PrimaryWindow>{})) {
    (void)e;
    draw_pointer(image, window, icon);
  }
}

void request_shots(engine::World& world) {
  ShotWatch& watch = world.local<ShotWatch>();
  std::vector<std::string>& asked = world.local<std::vector<std::string>>();
  for (const engine::ShotAsked& a : world.read<engine::ShotAsked>()) asked.push_back(a.name);
  PendingShot& pending = world.resource_mut<PendingShot>();
  if (!pending.name.empty()) return;  // one picture at a time
  if (!asked.empty()) {
    pending.request = engine::request_screenshot(world, dev::screen_target(world));
    pending.name = asked.front();
    pending.with_pointer = true;
    asked.erase(asked.begin());
    return;
  }
  const auto* cover = world.get_resource<screen::FrontCovered>();
  std::optional<std::string> name = watch_screen(watch, screen::current_screen(world), world.get_resource<FrontState>(),
                                                 cover != nullptr && cover->covered);
  if (!name) return;
  pending.request = engine::request_screenshot(world, dev::screen_target(world));
  pending.name = *name;
}

void save_shots(engine::World& world) {
  std::vector<engine::ScreenshotCaptured> captured;
  for (const engine::ScreenshotCaptured& c : world.read<engine::ScreenshotCaptured>()) captured.push_back(c);
  for (engine::ScreenshotCaptured& c : captured) {
    PendingShot& pending = world.resource_mut<PendingShot>();
    if (pending.name.empty() || c.request != pending.request) continue;
    const std::string file = pending.name + ".png";
    const std::filesystem::path path = world.resource<ShotFolder>().folder / file;
    const bool with_pointer = pending.with_pointer;
    pending = {};
    if (c.image.width == 0) continue;  // the renderer has said why nothing was captured
    if (with_pointer) draw_shot_pointer(world, c.image);
    if (engine::save_screenshot(c.image, path.string())) {
      ORV_LOG(info, "orv_client::login", "login: screenshot {} saved", file);
    }
  }
}

}  // namespace

std::optional<std::string> watch_screen(ShotWatch& watch, screen::Screen screen, const FrontState* state,
                                        bool front_covered) {
  if (watch.screen != screen) {
    watch.screen = screen;
    watch.frames_on_screen = 0;
    watch.quiet_frames = 0;
  }
  ++watch.frames_on_screen;
  std::uint64_t look = state ? look_of(*state) : 0;
  const bool covered = front_covered && screen == screen::Screen::Front;
  watch.quiet_frames = look == watch.last_look && !covered ? watch.quiet_frames + 1 : 0;
  watch.last_look = look;

  // Pictures: 0 the front's server list, 1 the login box up, 2 the selection, 3 the world.
  std::size_t index = 0;
  bool settled = false;
  switch (screen) {
    case screen::Screen::Front:
      index = state && state->box_shown ? 1 : 0;
      settled = state && (state->ready || state->server_down) && watch.quiet_frames >= kQuietFrames &&
                (index == 0 || state->box_progress >= 1.0f);
      break;
    case screen::Screen::Select:
      index = 2;
      settled = state && watch.quiet_frames >= kQuietFrames;
      break;
    case screen::Screen::World:
      index = 3;
      settled = watch.frames_on_screen >= kWorldFrames;
      break;
  }
  if (!settled || watch.taken[index]) return std::nullopt;
  watch.taken[index] = true;
  static constexpr const char* kNames[4] = {"front", "login-box", "select", "world"};
  return std::string(kNames[index]);
}

void add_screen_shots(engine::App& app) {
  const auto folder = dev::shots_folder();
  if (!folder) return;
  std::error_code ec;
  std::filesystem::create_directories(*folder, ec);
  app.insert_resource(ShotFolder{*folder});
  app.insert_resource(PendingShot{});
  app.add_systems(engine::Update, {save_shots, request_shots}).chain();
}

}  // namespace orv::login
