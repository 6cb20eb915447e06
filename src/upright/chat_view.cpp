// When the chat view starts and why it stays, and the ask to turn the screen.
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "upright/log_target.hpp"
#include "upright/upright_plugin.hpp"
#include "upright_core/upright.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace orv::upright {
namespace {

// Kept between frames by follow_chat_view: was_open tells a fresh opening from a window that stays
// open, and reopen_count goes from 0 to 7 and round again while the view is on but its window is
// shut.
struct Follow {
  bool was_open = false;
  std::uint8_t reopen_count = 0;
};

// Null without a primary window; both size helpers then return nothing and the systems here skip
// the frame.
const engine::WindowResolution* window_resolution(engine::World& world) {
  const std::optional<engine::Entity> w = engine::primary_window(world);
  const engine::Window* window = w ? world.get<engine::Window>(*w) : nullptr;
  return window ? &window->resolution : nullptr;
}

// The effective logical size: the height capped to the top view while the upright layout is on.
std::optional<glm::vec2> window_logical(engine::World& world) {
  const engine::WindowResolution* r = window_resolution(world);
  if (!r) return std::nullopt;
  return logical_size(r->physical_width, r->physical_height, r->effective_scale());
}

// The window's own logical size, which tells whether the screen has turned: the upright layout's
// cap would read every upright frame as landscape.
std::optional<glm::vec2> window_plain_logical(engine::World& world) {
  const engine::WindowResolution* r = window_resolution(world);
  if (!r) return std::nullopt;
  return glm::vec2(r->width(), r->height());
}

bool allowed(const menu::MenuOptions& options, glm::vec2 logical) {
  return upright_applies(options.chat_split, options.chat_upright, logical);
}

bool in_world(const engine::World& world) {
  return world.get_resource<engine::State<screen::Screen>>() && screen::current_screen(world) == screen::Screen::World;
}

float now_secs(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

}  // namespace

// An ask puts the watch in Waiting, a differing orientation in Seen, and a lasting one or the
// timeout in Done. If the screen flips back too early the watch returns to Waiting and the 0.6 s
// start over. Asked at 10.0 s and turned from 10.5 s on, it ends at about 11.1 s; with no turn it
// ends just after 12.5 s.
std::optional<std::string> watch_turn(Upright& s, glm::vec2 logical, float now) {
  if (s.turn == Turn::Done) return std::nullopt;
  // A square window counts as landscape. ask_orientation uses the same test, and the two must
  // agree or a turn would be seen where none happened.
  const bool landscape = logical.y <= logical.x;
  std::optional<float> seen_at;
  bool steady = false;
  if (landscape != s.landscape_at_ask) {
    seen_at = s.turn == Turn::Seen ? s.seen_at : now;
    steady = now - *seen_at >= 0.6f;
  }
  const float t = now - s.asked_at;
  // If both hold in one frame the text says turned; a turn seen for less than 0.6 s at the timeout
  // counts as given up.
  if (t > 2.5f || steady) {
    s.turn = Turn::Done;
    return fmt::format("upright: the game shows again ({:.0f}x{:.0f}, {}, {:.2f} s after the ask)", logical.x, logical.y,
                       steady ? "turned" : "not turned: given up", t);
  }
  s.turn = seen_at ? Turn::Seen : Turn::Waiting;
  if (seen_at) s.seen_at = *seen_at;
  return std::nullopt;
}

bool ask_orientation(Upright& s, bool want, glm::vec2 logical, float now) {
  // `wants` starts empty, which equals neither value, so the first call makes a request even when
  // it is for landscape.
  if (s.wants == want) return false;
  s.wants = want;
  s.asked_at = now;
  s.landscape_at_ask = logical.y <= logical.x;
  s.turn = Turn::Waiting;
  return true;
}

void follow_chat_view(engine::World& world) {
  const auto* options = world.get_resource<menu::MenuOptions>();
  const auto* panes = world.get_resource<ui::Panes>();
  const std::optional<glm::vec2> logical = window_logical(world);
  if (!options || !panes || !logical) return;
  const bool world_screen = in_world(world);
  const bool ok = allowed(*options, *logical);
  Follow& f = world.local<Follow>();
  if (panes->is_open("chat_win")) {
    // Only the opening frame can start the view: a window that is already open when the other
    // conditions come true doesn't.
    const bool just_opened = !f.was_open;
    f.was_open = true;
    if (just_opened && world_screen && ok && swap_chat_view(true)) ORV_LOG(info, kLog, "upright: in the chat view");
    f.reopen_count = 0;
    return;
  }
  f.was_open = false;
  // Outside the world, with options that rule the layout out, or once the X has cleared the flag,
  // a shut window stays shut. Count 0 lets the next reopening go out at once.
  if (!(ok && world_screen && chat_view_on())) {
    f.reopen_count = 0;
    return;
  }
  // Only the X ends the view: a window shut any other way opens again, asked every eighth frame
  // so the window has time to open.
  if (f.reopen_count == 0) {
    ORV_LOG(info, kLog, "upright: the chat window was shut, but only its X leaves the chat view: opened again");
    ui::Social s;
    s.action = ui::SocialAction::Chat;
    world.write(std::move(s));
  }
  f.reopen_count = static_cast<std::uint8_t>((f.reopen_count + 1) % 8);
}

void watch_upright_ask(engine::World& world) {
  const std::optional<glm::vec2> logical = window_logical(world);
  const std::optional<glm::vec2> plain = window_plain_logical(world);
  if (!logical || !plain) return;
  Upright& state = world.resource_mut<Upright>();
  const float now = now_secs(world);
  // The running watch is stepped before a new request is made, so a request from this frame is
  // first judged in the next one.
  if (auto line = watch_turn(state, *plain, now)) ORV_LOG(info, kLog, "{}", *line);
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* options = world.get_resource<menu::MenuOptions>();
  const bool phone = shell::switch_present("ORV_PHONE");
  const bool asked = (panes && panes->is_open("chat_win")) || (chat_view_on() && phone);
  // A shorter side of 600 or more never asks for a turn, though the layout itself can still apply
  // there through the tablet mode.
  const bool want = in_world(world) && asked && options && phone && std::min(logical->x, logical->y) < 600.0f &&
                    options->chat_split != 1 && options->chat_upright;
  if (ask_orientation(state, want, *plain, now))
    ORV_LOG(info, kLog, "upright: asks for {} ({})", want ? "upright" : "landscape", "the player turns it");
}

}  // namespace orv::upright
