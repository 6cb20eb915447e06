/*
 * Watches the network status lines for a lost connection and leads the player back to the login
 * screen. Each offline line either requests that screen at once, when a restart notice covers the
 * moment, or opens a box whose answer makes the same request. The box and its answer are tied
 * together only by the shared id, so the answer may come many frames later.
 */
#include "hud/disconnect_box.hpp"
#include "hud/log_target.hpp"

#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "hud/log_target.hpp"
#include "i18n/text_table.hpp"
#include "login/front/restart.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"

#include <string>
#include <vector>

namespace orv::hud {
namespace {

// Must be the id used both to open the box and to match its answer, or Refresh would do nothing.
constexpr std::string_view kLostId = "lost";
constexpr std::uint64_t kGraceSecs = 600;

}  // namespace

// The end is exclusive and there is no lower limit: with a restart due at 1000, times up to 1599
// go straight back, and 1600 brings the box.
bool back_without_box(std::uint64_t expected_back, std::uint64_t now) {
  return expected_back != 0 && now < expected_back + kGraceSecs;
}

void disconnect_box(engine::World& world) {
  std::vector<std::string> lost;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto* status = std::get_if<net::Status>(&event);
    // Only the first seven characters count and case matters, so text after "offline" is kept for
    // the log.
    if (status && status->text.size() >= 7 && std::string_view(status->text).substr(0, 7) == "offline") lost.push_back(status->text);
  }
  for (const std::string& text : lost) {
    if (back_without_box(login::restart_expected_at(), login::unix_now())) {
      ORV_LOG(info, kLog, "hud: connection lost ({}) after a restart notice, to the login screen", text);
      world.write(screen::ToServerList{});
    } else if (auto* asks = world.get_resource_mut<ui::Asks>()) {
      ORV_LOG(info, kLog, "hud: connection lost ({}), disconnect box up", text);
      ui::open_ask_one_label(*asks, kLostId, std::string(i18n::tr("hud.you_are_disconnected_from_the")),
                             i18n::tr("hud.refresh"));
    }
  }
  // The first answer of the box leads back; answers behind it stay unread for the next frame.
  for (const ui::Answer& answer : world.read<ui::Answer>()) {
    if (answer.id != kLostId) continue;
    ORV_LOG(info, kLog, "hud: reconnecting to the login screen");
    world.write(screen::ToServerList{});
    break;
  }
}

void add_disconnect_box_systems(engine::App& app) {
  app.add_message<net::NetEvent>();
  app.add_message<ui::Answer>();
  app.add_message<screen::ToServerList>();
  app.init_resource<ui::Asks>();
  app.add_systems(engine::Update, disconnect_box).run_if(engine::in_state(screen::Screen::Playing));
}

}  // namespace orv::hud
