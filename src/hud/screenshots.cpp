/*
 * Turns a key press into a JPEG on disk in two steps, since the picture comes back later as a
 * message. take_screenshots picks a free name, asks for the capture and stores the name under the
 * request entity in PendingScreenshots; save_screenshots finds it again by that entity, encodes
 * the picture, writes the file and posts a chat notice. A failure in either step goes to the log
 * and, when there is a ChatLog, to the chat.
 */
#include "hud/screenshots.hpp"

#include "chat/chat_log.hpp"
#include "dev_core/offscreen.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/image/codec.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "hud/log_target.hpp"
#include "i18n/text_table.hpp"
#include "paths/folders.hpp"

#include <fmt/format.h>
#include <map>
#include <system_error>

namespace orv::hud {
namespace {

// The counter in a name has four digits, so it runs from 0 to 9999.
constexpr std::uint32_t kShotNames = 10000;
constexpr int kShotJpegQuality = 90;

engine::Color shot_notice_colour() { return engine::Color::srgba(1.0f, 0.8f, 0.4f, 1.0f); }
engine::Color shot_failure_colour() { return engine::Color::srgba(1.0f, 0.35f, 0.3f, 1.0f); }

// The captures asked for and not yet written: request entity -> (full path, file name).
struct PendingScreenshots {
  std::map<engine::Entity, std::pair<std::filesystem::path, std::string>> shots;
};

void report_shot_failure(engine::World& world, const std::string& what, const std::string& error) {
  ORV_LOG(warn, kLog, "hud: screenshot not saved {}: {}", what, error);
  if (auto* log = world.get_resource_mut<chat::ChatLog>())
    chat::post_notice(*log, i18n::fill_placeholders(i18n::tr("hud.screenshot_not_saved"), {{"error", error}}),
                      shot_failure_colour());
}

}  // namespace

// Counter 12 on 7 March at 09:05 gives "Screen(03_07-09_05)-0012.jpg". The year is left out, so
// shots from different years can meet on one name.
std::string screenshot_name(const LocalDateTime& at, std::uint32_t counter) {
  return fmt::format("Screen({:02}_{:02}-{:02}_{:02})-{:04}.jpg", at.month, at.day, at.hour, at.minute, counter);
}

std::optional<std::uint32_t> free_screenshot_counter(const std::filesystem::path& folder, const LocalDateTime& at,
                                                     std::uint32_t counter) {
  // With `counter` below 10000 this tries each value once: from 9998, with 9998 and 9999 taken,
  // the next try is 0.
  for (std::uint32_t tries = 0; tries < kShotNames; ++tries, counter = (counter + 1) % kShotNames) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is missing still counts as a
    // taken name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder / screenshot_name(at, counter), ec))) return counter;
  }
  return std::nullopt;
}

std::filesystem::path screenshots_dir() { return paths::user_dir() / "screenshots"; }

void take_screenshots(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->any_just_pressed({engine::KeyCode::PrintScreen, engine::KeyCode::F13})) return;
  std::uint32_t& counter = world.local<std::uint32_t>();
  const std::filesystem::path folder = screenshots_dir();
  if (auto made = engine::os::create_dirs(folder.string(), 0700); !made.ok()) {
    report_shot_failure(world, folder.string(), made.error);
    return;
  }
  const LocalDateTime at = local_date_time(unix_now_secs().secs);
  const auto free = free_screenshot_counter(folder, at, counter % kShotNames);
  if (!free) {
    report_shot_failure(world, folder.string(), "every name of this minute is taken");
    return;
  }
  const std::string name = screenshot_name(at, *free);
  // Moves on at once because the file is not written yet: a second shot in the same minute could
  // otherwise find this name free and take it too.
  counter = (*free + 1) % kShotNames;
  const engine::Entity request = engine::request_screenshot(world, dev::screen_target(world));
  world.init_resource<PendingScreenshots>().shots[request] = {folder / name, name};
}

void save_screenshots(engine::World& world) {
  // Copied out first, so the loop below can change the world without still walking the messages.
  std::vector<engine::ScreenshotCaptured> captured;
  for (const engine::ScreenshotCaptured& c : world.read<engine::ScreenshotCaptured>()) captured.push_back(c);
  for (const engine::ScreenshotCaptured& c : captured) {
    auto& pending = world.init_resource<PendingScreenshots>().shots;
    const auto it = pending.find(c.request);
    if (it == pending.end()) continue;
    // Copies the pair, as the erase below destroys the stored one. Erasing before the checks means
    // a failed capture is not tried again.
    const auto [path, name] = it->second;
    pending.erase(it);
    if (c.image.width == 0) {
      report_shot_failure(world, path.string(), "the picture could not be read");
      continue;
    }
    const engine::EncodeResult jpeg = engine::encode_jpeg(c.image, kShotJpegQuality);
    if (!jpeg) {
      report_shot_failure(world, path.string(), jpeg.error);
      continue;
    }
    if (auto written = engine::os::write_file_atomic(path.string(), jpeg.bytes, 0600); !written.ok()) {
      report_shot_failure(world, path.string(), written.error);
      continue;
    }
    if (auto* log = world.get_resource_mut<chat::ChatLog>())
      chat::post_notice(*log, i18n::fill_placeholders(i18n::tr("hud.screenshot_saved_name"), {{"name", name}}),
                        shot_notice_colour());
    ORV_LOG(info, kLog, "hud: screenshot saved {}", path.string());
  }
}

void add_screenshot_systems(engine::App& app) {
  app.add_message<engine::ScreenshotCaptured>();
  app.init_resource<PendingScreenshots>();
  app.add_systems(engine::Update, take_screenshots);
  app.add_systems(engine::Update, save_screenshots);
}

}  // namespace orv::hud
