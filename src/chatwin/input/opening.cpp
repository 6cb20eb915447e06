/*
 * Brings the chat pane up and decides when its input line gets the keyboard. chat_hotkey only
 * writes a Chat event, and chat_window_commands does the toggling. Both grant functions hand over
 * the keyboard by setting the focus in ui::Fields, and only while the pane is open.
 */
#include "chatwin/input/opening.hpp"

#include "canvas/canvas.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/log_target.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "menu/key_block.hpp"
#include "shell/switches.hpp"
#include "ui/fields.hpp"
#include "ui/social.hpp"

namespace orv::chatwin {

void open_chat_window(ui::Panes& panes, const Place& place) {
  if (place.known == 1) panes.open(kPane, place.x, place.y, place.w, place.h);
  else if (!shell::switch_present("ORV_PHONE")) panes.open(kPane, 8.0f, 50.0f, 480.0f, 340.0f);
  else panes.open(kPane, 6.0f, 34.0f, 330.0f, 200.0f);
  ORV_LOG(info, kLog, "chat: window opened");
}

void chat_hotkey(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::KeyY)) return;
  // While a text is being typed, Y is a letter and must not toggle the window.
  if (const auto* typing = world.get_resource<canvas::Typing>();
      typing && (typing->chat_typing || typing->in_field || typing->npc_window))
    return;
  if (menu::single_keys_blocked(world)) return;
  ORV_LOG(info, kLog, "chat: hotkey");
  world.write(ui::Social{ui::SocialAction::Chat});
}

void grant_line_on_enter(engine::World& world) {
  ChatWin& win = world.resource_mut<ChatWin>();
  // Each call uses up one step of the hold and ignores Enter: a hold of 2 skips two calls.
  if (win.keyboard_hold > 0) {
    --win.keyboard_hold;
    return;
  }
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !(keys->just_pressed(engine::KeyCode::Enter) || keys->just_pressed(engine::KeyCode::NumpadEnter))) return;
  const auto* panes = world.get_resource<ui::Panes>();
  if (!panes || !panes->is_open(kPane)) return;
  if (const auto* typing = world.get_resource<canvas::Typing>();
      typing && (typing->chat_typing || typing->in_field || typing->ui_input))
    return;
  if (menu::single_keys_blocked(world)) return;
  world.resource_mut<ui::Fields>().focus = ui::FieldKey(kPane, kLineField);
  ORV_LOG(info, kLog, "chat: the window's line has the keyboard");
}

void grant_line_on_request(engine::World& world) {
  if (!world.resource<ChatWin>().focus_line) return;
  // Cleared before the pane is checked, so a request made while the window is closed is dropped
  // and does not take the keyboard at some later opening.
  world.resource_mut<ChatWin>().focus_line = false;
  const auto* panes = world.get_resource<ui::Panes>();
  if (!panes || !panes->is_open(kPane)) return;
  world.resource_mut<ui::Fields>().focus = ui::FieldKey(kPane, kLineField);
  ORV_LOG(info, kLog, "chat: the window's line has the keyboard");
}

void mirror_find_field(engine::World& world) {
  const auto* fields = world.get_resource<ui::Fields>();
  const std::string_view text = fields ? fields->get(kPane, kFindField) : std::string_view();
  // Stopping on equal text keeps the scroll position and the unseen count from being reset on
  // every run. Without ui::Fields the text counts as empty, which ends a search.
  if (text == world.resource<ChatWin>().find) return;
  ChatWin& win = world.resource_mut<ChatWin>();
  win.find = std::string(text);
  win.scroll_lines = 0;
  win.unseen = 0;
  win.dirty = true;
  ORV_LOG(info, kLog, "chat: search \"{}\"", text);
}

}  // namespace orv::chatwin
