#pragma once
// The menu windows' clickable nodes: a picture (or its button box) or a fill carrying a MenuClick,
// and labels that know their button (the hover colours them).
#include "engine/core/color.hpp"
#include "engine/core/entity.hpp"
#include "menu_ui/menu_click.hpp"
#include "ui/painter.hpp"

#include <optional>
#include <string_view>

namespace orv::menu_ui {

struct LabelOf {
  engine::Entity button;
  engine::Color colour = engine::colors::white;  // the colour while the button is not hovered
};

// A picture of the menu's windows: at its own size (cut to the rectangle), or stretched over a
// rectangle larger than the picture by more than half a unit either way.
std::optional<engine::Entity> menu_image(ui::Painter& p, std::string_view file, ui::Rect rect, std::int32_t z);

// The picture's part as a button; where the picture is missing, the button's plain box
// (Painter::picture_button) takes the click.
engine::Entity click_art(ui::Painter& p, std::string_view file, ui::Rect rect, ui::Source source, std::int32_t z,
                         MenuClick click);
engine::Entity click_fill(ui::Painter& p, ui::Rect rect, engine::Color colour, std::int32_t z, MenuClick click);
engine::Entity button_label(ui::Painter& p, engine::Entity button, std::string_view text, ui::At at,
                            engine::Color colour, ui::Justify justify, std::int32_t z);

}  // namespace orv::menu_ui
