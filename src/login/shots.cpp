#include "login/shots.hpp"

#include "engine/log/log.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "shell/switches.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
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
};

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

// A test asks for one more picture by writing its name into "shot-request" in the folder.
std::optional<std::string> requested_shot(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "shot-request";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::string name;
  std::getline(std::ifstream(file) >> std::ws, name);
  std::filesystem::remove(file, ec);
  const bool plain = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
  if (!plain) {
    ORV_LOG(warn, "orv_client::login", "login: screenshot request ignored (a name of letters, digits, - and _ only)");
    return std::nullopt;
  }
  return name;
}

void request_shots(engine::World& world) {
  ShotWatch& watch = world.local<ShotWatch>();
  PendingShot& pending = world.resource_mut<PendingShot>();
  if (!pending.name.empty()) return;  // one picture at a time
  if (auto asked = requested_shot(world.resource<ShotFolder>().folder)) {
    pending.request = engine::request_screenshot(world);
    pending.name = *asked;
    return;
  }
  std::optional<std::string> name = watch_screen(watch, screen::current_screen(world), world.get_resource<FrontState>());
  if (!name) return;
  pending.request = engine::request_screenshot(world);
  pending.name = *name;
}

void save_shots(engine::World& world) {
  std::vector<engine::ScreenshotCaptured> captured;
  for (const engine::ScreenshotCaptured& c : world.read<engine::ScreenshotCaptured>()) captured.push_back(c);
  PendingShot& pending = world.resource_mut<PendingShot>();
  for (const engine::ScreenshotCaptured& c : captured) {
    if (pending.name.empty() || c.request != pending.request) continue;
    std::string file = pending.name + ".png";
    std::filesystem::path path = world.resource<ShotFolder>().folder / file;
    if (c.image.width == 0) {
      ORV_LOG(warn, "orv_client::login", "login: screenshot {} could not be read", file);
    } else if (engine::save_screenshot(c.image, path.string())) {
      ORV_LOG(info, "orv_client::login", "login: screenshot {} saved", file);
    }
    pending = {};
  }
}

}  // namespace

std::optional<std::string> watch_screen(ShotWatch& watch, screen::Screen screen, const FrontState* state) {
  if (watch.screen != screen) {
    watch.screen = screen;
    watch.frames_on_screen = 0;
    watch.quiet_frames = 0;
  }
  ++watch.frames_on_screen;
  std::uint64_t look = state ? look_of(*state) : 0;
  watch.quiet_frames = look == watch.last_look ? watch.quiet_frames + 1 : 0;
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
  auto folder = shell::env_text("ORV_SHOTS");
  if (!folder || folder->empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(*folder, ec);
  app.insert_resource(ShotFolder{*folder});
  app.insert_resource(PendingShot{});
  app.add_systems(engine::Update, {save_shots, request_shots}).chain();
}

}  // namespace orv::login
