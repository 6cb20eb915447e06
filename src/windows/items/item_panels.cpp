/*
 * Turns the open-window state into nodes for the item column, throwing the old nodes away instead
 * of patching them. build_item_panels gathers its inputs from world resources, leaves early while
 * they match the key of the last build, and otherwise queues the removal of the old nodes before
 * build_panels queues new ones. build_panels picks the docked or the separate layout, and the
 * window builders place their parts relative to the column x they are given. A new input that
 * affects the look must also go into BuildKey, or its change shows nothing until something else
 * triggers a build.
 */
#include "windows/items/item_panels.hpp"

#include "canvas/canvas.hpp"
#include "i18n/text_table.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "windows/character/character_window.hpp"
#include "windows/panels/panel_colours.hpp"
#include "windows/panels/trading_panes.hpp"
#include "windows/panels/two_panels.hpp"
#include "windows_core/pointer_geometry.hpp"
#include "windows_core/records.hpp"

#include <string>
#include <vector>

namespace orv::windows {
namespace {

using namespace panel_colour;


constexpr float kInventoryButtonY = 391.0f;
constexpr float kInventoryBagTop = 200.0f;

// Positions count from 1: the first button starts at x + 13 and the fourth at x + 124. The step of
// 37 leaves one unit between buttons 36 wide.
float inventory_button_x(float x, int position) { return x + 13.0f + 37.0f * static_cast<float>(position - 1); }

engine::Entity inventory_button(WinBuild& b, std::string_view file, float x, int position) {
  return win_button_image(b, file, inventory_button_x(x, position), kInventoryButtonY, 36.0f, 29.0f, kButtonDepth);
}

// Lays the cells out in rows of eight. The 21-unit pictures sit on a 20-unit step, so neighbours
// overlap by one unit. The frame's height counts full rows, so cells should be a multiple of 8: 64
// gives a frame 160 high.
void inventory_cells(WinBuild& b, float x, float y, int cells) {
  for (int i = 0; i < cells; ++i)
    win_image(b, "newui_item_box.OZT", x + static_cast<float>(i % 8) * 20.0f, y + static_cast<float>(i / 8) * 20.0f, 21.0f,
              21.0f, kTableDepth);
  win_table_frame(b, x, y, 160.0f, static_cast<float>(cells / 8) * 20.0f);
}

// What a build depends on; a frame whose key equals the last build's builds nothing.
struct BuildKey {
  Open open;
  std::uint8_t open_extensions = 0;
  bool vault_locked = false;
  std::uint32_t class_number = 0;
  std::uint8_t level_band = 0;  // the levels that show the store (6) and the self-repair (50) button
  friend bool operator==(const BuildKey&, const BuildKey&) = default;
};

// Folds the level into two thresholds, so gaining a level rebuilds the panels just when a button
// appears: 5 gives 0, 6 and 49 give 1, 50 gives 2.
std::uint8_t level_band(std::uint16_t level) { return static_cast<std::uint8_t>((level >= 6 ? 1 : 0) + (level >= 50 ? 1 : 0)); }

}  // namespace

void build_inventory_window(WinBuild& b, float x, const PanelInputs& in) {
  win_panel_back(b, "newui_item_back04.OZT", x);
  win_text(b, std::string(i18n::tr("windows.inventory")), x, 12.0f, 190.0f, kWhite, Justify::Centre, b.bold);
  const engine::Entity header =
      win_text(b, "[" + item_info::game_text(989) + "]", x + 38.0f, 25.0f, 57.0f, kGrey, Justify::Centre, b.bold);
  b.commands.entity(header).insert(SetHeader{});

  for (const EquipFrame& f : equipment_slot_frames()) {
    if (f.slot == 2 && in.class_number == 4) continue;  // this class wears no helm
    const float w = f.x1 - f.x0;
    win_image(b, f.picture, x + f.x0, f.y0, w, f.y1 - f.y0, w < 30.0f ? kTableDepth : kEdgeDepth);
  }

  inventory_cells(b, x + 15.0f, kInventoryBagTop, 64);

  win_image(b, "newui_item_money.OZT", x + 11.0f, 364.0f, 170.0f, 26.0f, kTableDepth);
  const engine::Entity pelk = win_text(b, std::string(), x + 50.0f, 371.0f, 130.0f, kGold, Justify::Left, b.bold);
  b.commands.entity(pelk).insert(PelkText{});

  make_button(b, inventory_button(b, "newui_exit_00.OZT", x, 1), ExitButton{ExitKind::InventoryWindow});
  // Any open side window hides the repair button. The store button stays beside the store window
  // itself, where it takes the closing picture.
  const bool trading = in.open.side.has_value();
  if (!trading && in.level >= 50)
    make_button(b, win_repair_picture(b, false, WinRect::from_rect(inventory_button_x(x, 2), kInventoryButtonY, 36, 29)),
                RepairButton{false}, TwoFrames{36.0f, 29.0f});
  if (in.level >= 6 && (!trading || side_is(in.open, "store"))) {
    const std::string_view picture = trading ? "newui_Bt_closeshop.OZT" : "newui_Bt_openshop.OZT";
    make_button(b, inventory_button(b, picture, x, 3), WinButton{WinButtonKind::Store}, TwoFrames{36.0f, 29.0f});
  }
  make_button(b, inventory_button(b, "newui_expansion_btn.OZT", x, 4), WinButton{WinButtonKind::ExpandInv},
              TwoFrames{36.0f, 29.0f});
}

void build_expanded_inventory(WinBuild& b, float x, std::uint8_t open_extensions) {
  win_panel_back(b, "newui_item_back04.OZT", x);
  win_text(b, std::string(i18n::tr("windows.expanded_inventory")), x, 12.0f, 190.0f, kWhite, Justify::Centre, b.bold);
  for (int block = 0; block < 4; ++block) {
    const float y = 45.0f + 87.0f * static_cast<float>(block);
    // Blocks open in order: with two opened, blocks 0 and 1 get their 32 cells, and blocks 2 and 3
    // get the closed picture marked 3 and 4.
    if (block >= open_extensions) {
      win_image(b, "newui_item_add_table.OZT", x + 11.0f, y - 3.0f, 173.0f, 87.0f, kTableDepth);
      win_image(b, "newui_item_add_marking_non.OZJ", x + 15.0f, y, 161.0f, 81.0f, kTableDepth);
      win_image(b, "newui_item_add_marking_no0" + std::to_string(block + 1) + ".OZT", x + 85.0f, y + 26.0f, 25.0f, 28.0f,
                kButtonDepth);
    } else {
      inventory_cells(b, x + 15.0f, y, 32);
    }
  }
  make_button(b, inventory_button(b, "newui_exit_00.OZT", x, 1), ExitButton{ExitKind::ExpandedInventory});
}

void build_panels(WinBuild& b, const PanelInputs& in) {
  const DockLayout& d = in.layout;
  // The docked layout draws its own panels, so it returns before the separate windows below are
  // added on top of them.
  if (d.docked()) {
    draw_two_panels(b, in);
    if (const DockedSlot* stats = slot_showing(d, SpotKind::Stats)) build_docked_character_window(b, stats->rect, in.class_number);
    return;
  }
  if (d.trading.present && in.open.side) build_trading_panes(b, in);
  if (d.inventory.present) build_inventory_window(b, d.inventory.x, in);
  if (d.expanded.present) build_expanded_inventory(b, d.expanded.x, in.open_extensions);
  if (d.character.present) build_character_window(b, d.character.x, in.class_number);
}

void build_item_panels(engine::World& world) {
  struct Built {
    std::optional<BuildKey> key;
  };
  // Kept between frames; the key is empty until the first build, so that build cannot be skipped.
  Built& built = world.local<Built>();
  const Open* open = world.get_resource<Open>();
  if (!open) return;
  const auto* inventory = world.get_resource<inventory::Inventory>();
  const auto* vault = world.get_resource<Vault>();
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::uint8_t extensions = inventory ? inventory->open_extensions : 0;
  const bool locked = vault && vault->locked;
  const std::uint32_t class_number = stats ? stats->class_code : 0;
  const std::uint16_t level = stats ? stats->level : 0;
  // The small fields are compared first, and the whole Open is compared just on frames where the
  // resource was touched; a touch that left it equal still builds nothing.
  if (built.key && built.key->open_extensions == extensions && built.key->vault_locked == locked &&
      built.key->class_number == class_number && built.key->level_band == level_band(level) &&
      (!world.resource_changed<Open>() || built.key->open == *open))
    return;
  built.key = BuildKey{*open, extensions, locked, class_number, level_band(level)};

  std::vector<engine::Entity> old;
  // Collected before the build, so the list holds the previous build's nodes and none of the new
  // ones.
  for (auto [e, part] : world.query<const WinPart>()) old.push_back(e);
  const auto* bold = world.get_resource<canvas::BoldFont>();
  WinBuild b{world, world.commands(), bold ? bold->font : engine::text::kDefaultFont};
  for (engine::Entity e : old) b.commands.entity(e).despawn();
  const PanelInputs in{*open, dock_slots(*open), extensions, class_number, level, locked};
  build_panels(b, in);
}

}  // namespace orv::windows
