#pragma once
// The system menu (Esc, or the bar's Menu button) and the leaving countdown box that replaces it
// while the client leaves the world.
#include "engine/core/app.hpp"

#include <cstdint>

namespace orv::menu_ui {

// The click of a menu button: the action id and its payload.
struct MenuClick {
  std::uint8_t id = 0;
  std::uint8_t payload = 0;
  friend bool operator==(const MenuClick&, const MenuClick&) = default;
};

inline constexpr std::uint8_t kExitGame = 0, kSelectServer = 1, kSwitchCharacter = 2, kOption = 3, kCancel = 4,
                              kShortcuts = 26, kReport = 44, kNews = 45;

void draw_system_menu(engine::World& world);
void menu_clicks(engine::World& world);
// Leaving the world takes the menu's nodes with it; the next entry draws afresh.
void clear_system_menu(engine::World& world);

struct MenuUiPlugin {
  void build(engine::App& app);
};

}  // namespace orv::menu_ui
