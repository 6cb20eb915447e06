#pragma once
// The hero's buffs as a row of icons near the top of the window: which buffs get an icon and in
// which order, where the row stands (it steps aside when windows crowd the top right), and the
// icon nodes, rebuilt only when the list or the row's place changes.
#include "canvas/canvas.hpp"
#include "engine/core/color.hpp"
#include "engine/ui/image_node.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

// On each buff icon: the buff it shows.
struct BuffIcon {
  std::uint8_t buff_type = 0;
};

// The buff-effect kind of a type, nothing when the table lacks it.
using BuffKindOf = std::function<std::optional<std::uint8_t>(std::uint8_t)>;

// The icons to draw: kind-0 buffs first (newest first), then kind-1 buffs in arrival order; the
// ale (11) joins while its clock runs; hidden types and other kinds are left out.
std::vector<std::uint8_t> drawn_buff_list(std::span<const std::uint8_t> hero_buffs, bool ale_clock,
                                          const BuffKindOf& kind_of);

struct BuffRow {
  float x = 0.0f, y = 0.0f;  // canvas units
  float icon_scale = 1.25f;
  bool corner = false;       // small touch screen: the icons are pinned to the window's corner
  friend bool operator==(const BuffRow&, const BuffRow&) = default;
};

// Where the row begins: `crowding` counts the open windows near the top right, `fit_scale` and
// `fit_x` are the main canvas placement, `phone_factor` the small touch screen's bar factor.
BuffRow buff_row_place(int crowding, float fit_scale, float fit_x, std::optional<float> phone_factor);
// The canvas rectangle of the k-th icon: eight a row.
canvas::Virt buff_icon_rect(const BuffRow& row, std::size_t k);

// Which status-icon sheet (2 or 3 in Sheets) and which pixel rectangle show a buff type.
struct SheetCell {
  std::size_t sheet = 2;
  engine::ImageRect rect;
};
SheetCell buff_sheet_cell(std::uint8_t type);

void draw_buff_icons(engine::World& world);

// The icon row, its timer looks and its tips.
void add_buff_icon_systems(engine::App& app);

}  // namespace orv::hud
