#pragma once
// The helper settings window's module. For now its state and its start-up switch: ORV_OPEN holding
// the word "helper" opens the window in the right column on entering the world, ORV_HELPER_TAB
// choosing its tab.
#include "engine/core/app.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::helper_ui {

struct Ui {
  std::uint8_t open = 0;  // the window is open
  std::uint8_t tab = 0;   // 0..2
};

// Whether an ORV_OPEN value holds the comma-separated word "helper" exactly (nothing trimmed).
bool open_asks_for_helper(std::optional<std::string_view> value);
// ORV_HELPER_TAB: an unsigned byte, at most 2; nothing when it does not parse.
std::optional<std::uint8_t> parse_helper_tab(std::optional<std::string_view> value);

void open_helper_on_enter(engine::World& world);

struct HelperUiPlugin {
  void build(engine::App& app);
};

}  // namespace orv::helper_ui
