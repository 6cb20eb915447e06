#pragma once
// The options window's phone form (ORV_PHONE): the tabs Game, Display, Chat and Sound, each a list
// of rows with a switch, a row of choices or a volume slider, whose clicks the option actions apply.
#include "engine/core/world.hpp"
#include "menu_ui/options_window.hpp"
#include "menu_ui/phone_layout.hpp"
#include "ui/painter.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orv::menu_ui {

struct PhoneChoice {
  std::string text;
  std::uint8_t click = 0, payload = 0;
  bool selected = false;
};
struct PhoneOptionRow {
  enum class Kind : std::uint8_t { Toggle, Choices, Slider } kind = Kind::Toggle;
  std::string label, hint;
  std::uint8_t click = 0;
  bool on = false;
  std::vector<PhoneChoice> choices;
  std::uint8_t percent = 0;
};
// The rows of the tab `v.tab` (0..3).
std::vector<PhoneOptionRow> phone_option_rows(const OptionValues& v);

// The last drawn phone form; the volume sliders take their track from it.
struct PhoneOptionsPanel {
  std::optional<PhoneMenuLayout> layout;
  ui::CanvasPlacement canvas;
};

void draw_phone_options(ui::Painter& p, const OptionValues& v, const PhoneMenuLayout& layout,
                        engine::text::FontId bold);

}  // namespace orv::menu_ui
