#include "helper_ui/helper_ui.hpp"

#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/panes.hpp"

#include <algorithm>

namespace orv::helper_ui {

bool open_asks_for_helper(std::optional<std::string_view> value) {
  if (!value) return false;
  std::string_view rest = *value;
  while (true) {
    const std::size_t comma = rest.find(',');
    if (rest.substr(0, comma) == "helper") return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

std::optional<std::uint8_t> parse_helper_tab(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  const std::optional<std::uint8_t> n = shell::parse_unsigned<std::uint8_t>(*value);
  if (!n) return std::nullopt;
  return std::min<std::uint8_t>(*n, 2);
}

void open_helper_on_enter(engine::World& world) {
  if (!open_asks_for_helper(shell::env_text("ORV_OPEN"))) return;
  if (ui::Panes* panes = world.get_resource_mut<ui::Panes>()) panes->open_right("helper");
  Ui& ui = world.resource_mut<Ui>();
  if (const std::optional<std::uint8_t> tab = parse_helper_tab(shell::env_text("ORV_HELPER_TAB"))) ui.tab = *tab;
  ui.open = 1;
}

void HelperUiPlugin::build(engine::App& app) {
  app.init_resource<Ui>();
  app.add_systems(engine::OnEnter(screen::Screen::Playing), open_helper_on_enter);
}

}  // namespace orv::helper_ui
