#pragma once
// The key-block flag that the game's single-key commands share: set while the game menu holds the
// keys. Every hot key asks here.
#include "engine/core/world.hpp"
#include "menu/menu_options.hpp"

namespace orv::menu {

inline bool single_keys_blocked(const engine::World& world) {
  const auto* menu = world.get_resource<MenuOptions>();
  return menu && menu->menu_open;
}

}  // namespace orv::menu
