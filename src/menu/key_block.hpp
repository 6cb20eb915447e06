#pragma once
// The key-block flag that the game's single-key commands share: set while the game menu holds the
// keys. Every hot key asks here.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "menu/menu_options.hpp"

namespace orv::menu {

inline bool single_keys_blocked(const engine::World& world) {
  const auto* menu = world.get_resource<MenuOptions>();
  return menu && menu->menu_open;
}

// A window's hot key (P, G, F, T, a choice's digit) is held back while the chat line or a text
// field has the keyboard, or the game menu holds the keys.
inline bool hot_keys_held(const engine::World& world) {
  if (const auto* typing = world.get_resource<canvas::Typing>(); typing && (typing->chat_typing || typing->in_field))
    return true;
  return single_keys_blocked(world);
}

}  // namespace orv::menu
