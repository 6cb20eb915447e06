/*
 * Turns presses on Hit boxes into changes of the chat window's state. handle_window_clicks first
 * lets a right click on a name open a thread, then closes a name menu the left click missed, and
 * last hands at most one pressed Hit to act. act edits ChatWin, the chat log or the window's Place
 * directly, or writes an event where another system has to do the work. Hits are copied out of the
 * queries first, because acting on them changes the world.
 */
#include "chatwin/input/clicks.hpp"

#include "actors/actor.hpp"
#include "chat/chat_log.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/placement.hpp"
#include "chatwin/hit.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/views.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "upright_core/upright.hpp"

#include <algorithm>

namespace orv::chatwin {
namespace {

// Cycles through 0 to 6: 5 gives 6, while 6 and anything above it wrap to 0.
std::uint8_t next_channel(std::uint8_t c) { return c >= 6 ? 0 : static_cast<std::uint8_t>(c + 1); }

// Finds a player's actor index by name, ignoring ASCII case. If several players match, the lowest
// index wins, so the answer does not depend on the map's order. The result is empty without the
// Actors resource or a match.
std::optional<std::uint16_t> player_in_view(engine::World& world, std::string_view name) {
  const auto* actors = world.get_resource<actors::Actors>();
  if (!actors) return std::nullopt;
  std::optional<std::uint16_t> best;
  for (const auto& [index, e] : actors->by_index) {
    const actors::Actor* a = world.get<actors::Actor>(e);
    if (a && a->kind == actors::ActorKind::Player && shell::equals_ascii_ignoring_case(a->name, name) && (!best || index < *best))
      best = index;
  }
  return best;
}

// Carries out one Hit. Kinds with no case of their own end in default and change nothing here.
void act(engine::World& world, const Hit& h) {
  ChatWin& win = world.resource_mut<ChatWin>();
  switch (h.kind) {
    case HitKind::Transparency: {
      Place& place = world.resource_mut<Place>();
      // Four steps, 0 to 3; a click on step 3 returns to 0.
      place.opacity_step = static_cast<std::uint8_t>((place.opacity_step + 1) % 4);
      // The current rectangle is stored along with the opacity, and known = 1 makes
      // open_chat_window use it from then on. If the pane has no rectangle, the remembered one
      // stays as it was.
      if (const auto rect = world.resource<ui::Panes>().rect_of(kPane)) {
        place.known = 1;
        place.x = rect->x0, place.y = rect->y0, place.w = rect->width(), place.h = rect->height();
      }
      if (const Folder* folder = world.get_resource<Folder>()) save_window_place(place, *folder);
      win.dirty = true;
      ORV_LOG(info, kLog, "chat: opacity {:.0f}%", opacity_of(place.opacity_step) * 100.0f);
      break;
    }
    case HitKind::Channel: {
      // The list names the channels that are off, so finding the channel in it means this click
      // turns it on.
      auto& hidden = world.resource_mut<chat::ChatLog>().hidden_channels;
      const auto channel = static_cast<std::uint32_t>(h.value);
      const bool was_hidden = std::find(hidden.begin(), hidden.end(), channel) != hidden.end();
      if (was_hidden) std::erase(hidden, channel);
      else hidden.push_back(channel);
      win.save_needed = true;
      win.dirty = true;
      ORV_LOG(info, kLog, "chat: show in chat {}: {}", channel_name(channel), was_hidden ? "on" : "off");
      break;
    }
    case HitKind::Scope:
      win.find_every_channel = !win.find_every_channel;
      // An offset counted in the old result would not fit the new one, so the list goes back to
      // its newest line.
      win.scroll_lines = 0;
      win.dirty = true;
      break;
    case HitKind::Window:
      win.find_window = static_cast<std::uint8_t>((win.find_window + 1) % 3);
      win.scroll_lines = 0;
      win.dirty = true;
      break;
    case HitKind::NewLines:
      // A redraw is requested only if the list was scrolled back and has to move.
      if (win.scroll_lines != 0) win.dirty = true;
      win.scroll_lines = 0;
      win.unseen = 0;
      break;
    case HitKind::Settings:
      win.settings_open = !win.settings_open;
      win.dirty = true;
      ORV_LOG(info, kLog, "chat: settings {}", win.settings_open ? "shown" : "hidden");
      break;
    case HitKind::Tab: {
      // A negative value becomes 0 before the cast, which would otherwise turn it into a huge
      // index. The log line checks the upper bound itself and prints "?" for an index past the
      // last view.
      const auto index = static_cast<std::size_t>(std::max(h.value, 0));
      ORV_LOG(info, kLog, "chat: view {}", index < win.views.size() ? win.views[index].label : std::string("?"));
      select_view(win, index);
      win.save_needed = true;
      break;
    }
    case HitKind::CloseTab: close_view(win, static_cast<std::size_t>(std::max(h.value, 0))); break;
    case HitKind::Friend:
      ORV_LOG(info, kLog, "chat: thread with {} (friend list)", h.name);
      open_whisper_thread(win, h.name);
      break;
    case HitKind::Name:
      win.name_menu = h.name;
      win.name_menu_at = h.at;
      win.dirty = true;
      ORV_LOG(info, kLog, "chat: name menu on {}", h.name);
      break;
    case HitKind::MenuEntry: {
      win.name_menu.reset();
      win.dirty = true;
      switch (h.value) {
        case 0: open_whisper_thread(win, h.name); break;
        case 1:
          ORV_LOG(info, kLog, "chat: add friend {}", h.name);
          world.write(ui::Social{ui::SocialAction::Friend, h.name});
          break;
        case 2: {
          auto& muted = world.resource_mut<chat::ChatLog>().ignored;
          // Looked up before the erase, since afterwards the name is gone in either case. The
          // erase drops every spelling that differs only in case, so one click unmutes both "Bob"
          // and "bob".
          const bool was = name_in_list(muted, h.name);
          std::erase_if(muted, [&](const std::string& m) { return shell::equals_ascii_ignoring_case(m, h.name); });
          if (!was) muted.push_back(h.name);
          ORV_LOG(info, kLog, "chat: {} {}", h.name, was ? "unmuted" : "muted");
          win.save_needed = true;
          break;
        }
        case 3:
          // An invite is addressed by actor index, not by name, so it can only be written for a
          // player found among the actors. Otherwise the chat log gets a notice.
          if (const auto index = player_in_view(world, h.name)) {
            ORV_LOG(info, kLog, "chat: party invite {}", h.name);
            world.write(ui::Social{ui::SocialAction::Party, {}, *index});
          } else {
            ORV_LOG(info, kLog, "chat: party invite {}: not in view", h.name);
            chat::post_notice(world.resource_mut<chat::ChatLog>(),
                              i18n::fill_placeholders(i18n::tr("chatwin.name_is_not_in_view"), {{"name", h.name}}), chat::kNoticeBlue);
          }
          break;
        default: break;
      }
      break;
    }
    case HitKind::Scroll: scroll_list_by(win, h.value, visible_count(win, unix_now_secs())); break;
    case HitKind::Target: {
      // The chip steps to the next target in one of three ways. A thread gives way to view 0. A
      // view of one channel below kAnnouncements switches to the view of the following channel,
      // and stays put if there is none. With any other view, or no view, only post_channel
      // advances.
      const ChatView* view = win.current_view();
      if (view && view->is_thread()) {
        select_view(win, 0);
      } else if (auto c = view ? view->single_channel() : std::nullopt; c && *c < kAnnouncements) {
        if (auto next = find_channel_view(win, next_channel(*c))) select_view(win, *next);
      } else {
        win.post_channel = next_channel(win.post_channel);
      }
      win.dirty = true;
      ORV_LOG(info, kLog, "chat: sending to {}", target_label(view_post_target(win)));
      break;
    }
    case HitKind::Send: world.write(ui::Submit{std::string(kPane), std::string(kLineField)}); break;
    case HitKind::CloseView:
      // A repeated tap while closing is set neither leaves the chat view again nor moves the
      // stored time.
      if (!win.closing) {
        ORV_LOG(info, kLog, "chat: X tapped: closing");
        upright::leave_chat_view();
        const auto* time = world.get_resource<engine::Time>();
        win.closing = time ? time->elapsed_secs : 0.0f;
      }
      break;
    default: break;
  }
}

}  // namespace

bool name_in_list(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return shell::equals_ascii_ignoring_case(n, name); });
}

// Needs the ChatWin resource. Without a mouse resource the right click and the menu closing are
// skipped, but pressed boxes still act.
void handle_window_clicks(engine::World& world) {
  auto* mouse = world.get_resource_mut<engine::ButtonInput<engine::MouseButton>>();
  if (mouse && mouse->just_pressed(engine::MouseButton::Right)) {
    std::optional<std::string> name;
    for (auto [e, interaction, h] : world.query<const engine::Interaction, const Hit>())
      if (!name && h.kind == HitKind::Name && interaction != engine::Interaction::None) name = h.name;
    if (name) {
      ORV_LOG(info, kLog, "chat: right-click on {}: its thread", *name);
      // The press is used up, so code that runs later in the frame does not see it as a new right
      // click.
      mouse->clear_just_pressed(engine::MouseButton::Right);
      ChatWin& win = world.resource_mut<ChatWin>();
      open_whisper_thread(win, *name);
      win.focus_line = true;
    }
  }
  std::vector<Hit> pressed;
  // A box held down stays Pressed without changing, so the Changed filter makes each press act
  // once rather than on every frame it is held.
  for (auto [e, interaction, h] : world.query<const engine::Interaction, const Hit>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) pressed.push_back(h);
  const bool left = mouse && mouse->just_pressed(engine::MouseButton::Left);
  // Presses on a name or a menu entry are left out because act sets or clears the menu for those
  // itself.
  if (left && world.resource<ChatWin>().name_menu &&
      std::none_of(pressed.begin(), pressed.end(), [](const Hit& h) { return h.kind == HitKind::Name || h.kind == HitKind::MenuEntry; })) {
    ChatWin& win = world.resource_mut<ChatWin>();
    win.name_menu.reset();
    win.dirty = true;
  }
  if (pressed.empty()) return;
  // Several boxes can be pressed at once. An Inert one is chosen only when nothing else was hit,
  // so a background box cannot take the click from a button.
  auto chosen = std::find_if(pressed.begin(), pressed.end(), [](const Hit& h) { return h.kind != HitKind::Inert; });
  if (chosen == pressed.end()) chosen = pressed.begin();
  act(world, *chosen);
}

}  // namespace orv::chatwin
