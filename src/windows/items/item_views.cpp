/*
 * Rebuilds what the item cells of the windows draw whenever the state behind them changes.
 * spawn_item_views compares the open windows, the inventory, the pictures and six stats with a
 * snapshot from its last rebuild; on a difference it removes the old entities and spawns new ones
 * for each cell that shown_items returns. A cell gets a model, posed and fitted by view_of, with
 * its count in digits, or a framed name when no model can be loaded. The entities are tagged with
 * ItemView or CellTint, by which the next run finds and counts them. Last, the item camera is
 * switched to match whether any model exists.
 */
#include "windows/items/item_views.hpp"

#include "assets/asset_context.hpp"
#include "assets/items/item_look_builder.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/models/model_builder.hpp"
#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "inventory/inventory.hpp"
#include "inventory/item_desc.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "ui/art.hpp"
#include "ui/stacking.hpp"
#include "windows/items/model_fit.hpp"
#include "windows/items/shown_items.hpp"
#include "windows/windows_plugin.hpp"
#include "windows_core/item_view.hpp"
#include "windows_core/log_target.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace orv::windows {
namespace {

constexpr float kDegrees = 0.017453292f;
constexpr std::string_view kPlayerSkeleton = "Player/player.bmd";
constexpr std::string_view kDigitSheet = "newui_number1.OZT";

// Interface layers of what the cells draw; the counts are on-top nodes above the models.
constexpr std::int32_t kCellTintZ = 6;
constexpr std::int32_t kEquipmentTintZ = 7;
constexpr std::int32_t kStandInZ = 8;
constexpr std::int32_t kCountZ = 9;

// What a rebuild looked at, compared with the present to decide the next one.
struct SeenKey {
  // shown_items receives the whole Stats, but only changes to these six start a rebuild. A further
  // stat that the cells come to depend on has to be added here and in key_of.
  std::uint16_t level = 0, strength = 0, agility = 0, vitality = 0, energy = 0, command = 0;
  friend bool operator==(const SeenKey&, const SeenKey&) = default;
};
// Kept between runs as the system's local state. It holds copies, not pointers, so that the
// resources can change and still be compared with what was last drawn.
struct ViewsSeen {
  bool built = false;
  std::size_t spawned = 0;  // models and cell nodes; fewer alive means someone removed them
  SeenKey key;
  Open open;
  inventory::Inventory inventory;
  Pictures pictures;
};

SeenKey key_of(const canvas::Stats& s) { return {s.level, s.strength, s.agility, s.vitality, s.energy, s.command}; }

// Carries no position of its own; each caller spawns it with a canvas::Virt that gives the
// rectangle.
engine::Node canvas_box() {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  return node;
}

canvas::Virt virt_of(const PanelRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

PanelRect grown(const PanelRect& r, float by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

// One entity for each tint, tagged CellTint, which matches the single increment of `spawned` in
// the caller.
void spawn_tint(engine::Commands& commands, const TintQuad& tint) {
  commands.spawn(canvas_box(), virt_of(tint.rect), engine::BackgroundColor{tint.colour},
                 engine::GlobalZIndex{tint.equipment ? kEquipmentTintZ : kCellTintZ}, engine::Pickable::ignore(), CellTint{},
                 ui::WindowOf{ui::kDockedWindows});
}

// The count in the digit sheet's pictures; without the sheet no digits, as for any missing
// interface picture (ui/missing_art.hpp).
std::size_t spawn_count(engine::Commands& commands, const ui::ArtTexture& sheet, std::uint32_t count, const PanelRect& cell,
                        float cell_scale) {
  // One node is spawned for each box, and the number returned must equal the CellTint entities
  // made, since spawn_item_views compares that total on its next run.
  const std::vector<DigitBox> boxes = count_digit_boxes(count, cell, cell_scale);
  for (const DigitBox& box : boxes) {
    engine::ImageNode image;
    image.image = sheet.image;
    // The digits lie side by side in the sheet, each 36 wide and 42 high: digit 7 spans 252 to
    // 288.
    image.rect = engine::ImageRect{{36.0f * box.digit, 0.0f}, {36.0f * box.digit + 36.0f, 42.0f}};
    commands.spawn(canvas_box(), virt_of(box.rect), engine::GlobalZIndex{kCountZ}, engine::Pickable::ignore(), canvas::OnTop{},
                   CellTint{}, std::move(image));
  }
  return boxes.size();
}

// Where a stand-in stands: its cell, or, for a picture whose model is kept inside the box it is
// centred in (the market's item square), that box, so the stand-in covers no more than the model
// would.
PanelRect stand_in_rect(const ShownItem& shown) {
  if (shown.kind != kPictureSource) return shown.rect;
  const std::optional<PictureFit> how = picture_fit(shown.pane, shown.rect);
  const bool kept_inside = how && how->centred && picture_fit_scale(shown.pane, 1.0f, how->size_factor) <= 1.0f;
  return kept_inside ? how->box : shown.rect;
}

// A stand-in's text size: 6 canvas units, grown with the cell up to 1.6 times; with a count's line,
// made smaller (to 4 units at least) until the name's lines, wrapped to the box, and the count's
// fit in it.
float stand_in_text_size(std::string_view name, bool count_line, const PanelRect& box, float cell_scale) {
  // kLine has to match the relative line height that spawn_stand_in gives the text, or the fit is
  // computed for other lines than those drawn.
  constexpr float kLeast = 4.0f, kLine = 1.05f;
  float size = 6.0f * std::clamp(cell_scale, 1.0f, 1.6f);
  if (!count_line) return size;
  const float w = box.x1 - box.x0 - 2.0f, h = box.y1 - box.y0 - 2.0f;  // inside the frame's border
  // With 22 units of height and a name of three lines, four lines at 5.25 need 22.05 and fail,
  // while at 5 they need 21 and fit. The wrapping is redone at each size because smaller text may
  // need fewer lines.
  for (; size > kLeast; size -= 0.25f) {
    // The width is scaled by 10 / size in place of passing the size: 40 units at size 5 are
    // offered as 80. The added line is the count's.
    const std::size_t lines = canvas::wrap_text(name, canvas::WrapFont::Regular, w * 10.0f / size).size() + 1;
    if (static_cast<float>(lines) * kLine * size <= h) break;
  }
  return std::max(size, kLeast);
}

// The ink of the digit sheet, for a count written in a stand-in's words.
engine::Color count_ink() { return engine::Color::srgb_u8(255, 240, 200); }

// A framed box with the item's short name in place of its model; with a count, the count's line
// under the name ("x10"), so neither covers the other, in a size at which both fit the box.
void spawn_stand_in(engine::Commands& commands, const ShownItem& shown, std::optional<std::uint32_t> count) {
  const PanelRect rect = stand_in_rect(shown);
  engine::Node frame = canvas_box();
  frame.border = engine::UiRect::px(1.0f, 1.0f, 1.0f, 1.0f);
  frame.overflow = engine::Overflow::clip();
  frame.justify_content = engine::JustifyContent::Center;
  frame.align_items = engine::AlignItems::Center;
  const engine::Entity box =
      commands
          .spawn(std::move(frame), virt_of(rect), engine::BorderColor::all(engine::Color::linear_rgba(0.78f, 0.66f, 0.4f, 0.9f)),
                 engine::BackgroundColor{engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.25f)},
                 engine::GlobalZIndex{kStandInZ}, engine::Pickable::ignore(), ui::WindowOf{ui::kDockedWindows},
                 ItemStandIn{rect.x0, rect.y0, rect.x1, rect.y1, shown.kind, shown.slot}, CellTint{})
          .id();
  engine::Node label;
  label.max_width = engine::Val::percent(100);
  const std::string name = inventory::short_item_name(shown.item);
  const float size = stand_in_text_size(name, count.has_value(), rect, shown.cell_scale);
  const engine::Entity text =
      commands
          .spawn(std::move(label), engine::Text{name},
                 engine::TextFont{engine::text::kDefaultFont, size, engine::LineHeight::relative(1.05f), 400},
                 canvas::CanvasText{size}, engine::TextColor{engine::Color::linear_rgb(0.93f, 0.9f, 0.82f)},
                 engine::TextLayout{engine::Justify::Center, engine::LineBreak::WordBoundary}, engine::Pickable::ignore(),
                 engine::ChildOf{box})
          .id();
  // A separate span under the name's text, so the count can have its own colour while the newline
  // keeps it in the same block.
  if (count) commands.spawn(engine::TextSpan{"\nx" + std::to_string(*count)}, engine::TextColor{count_ink()}, engine::ChildOf{text});
}

// What view_of and the look builder need of a loaded model. The bones may come from the player's
// skeleton instead of the model itself, so they are kept beside it.
struct ModelSource {
  bmd::SharedBmd model;
  std::string file;
  std::vector<glm::mat4> bones;
};

std::optional<ModelSource> item_model(assets::AssetContext& ctx, const items::Item& item, const bmd::SharedBmd& skeleton) {
  const std::optional<std::string_view> file = items::item_model_file_for(item);
  if (!file) return std::nullopt;
  bmd::SharedBmd model = bmd::read_bmd(ctx.cache.models, *file);
  if (!model) return std::nullopt;
  // Armour pieces hang on the hero's skeleton.
  const bool armour = item.group >= 7 && item.group <= 11;
  // Without the skeleton, armour falls back to its own bones. This has to precede the return,
  // which moves the model away.
  std::vector<glm::mat4> bones = bmd::bone_matrices(armour && skeleton ? *skeleton : *model, 0, 0.0f);
  return ModelSource{std::move(model), std::string(*file), std::move(bones)};
}

// The view of one cell with a model: its pose, turn and, for worn wings and pictures, its fit.
ItemView view_of(const ShownItem& shown, const ModelSource& source) {
  ItemView view;
  view.x0 = shown.rect.x0, view.y0 = shown.rect.y0, view.x1 = shown.rect.x1, view.y1 = shown.rect.y1;
  view.pose = items::item_view_pose(shown.item);
  // Entries 6 to 8 of the pose are the turns in degrees about x, y and z; entry 2 is the scale
  // that the fits start from.
  view.rotation = cell_rotation(view.pose[6], view.pose[7], view.pose[8]);
  view.cell_scale = shown.cell_scale;
  view.kind = shown.kind;
  view.slot = shown.slot;
  view.pane = shown.pane;
  const float pose_scale = view.pose[2];
  const items::Item& item = shown.item;
  // Three cases follow: the worn wing slot, a picture in a side pane, and any other cell. When the
  // chosen fit gives no result, the view stays unfitted.
  if (shown.kind == kOwnInventory && shown.slot == 7) {
    const auto fit = fit_model_in_rect(*source.model, source.bones, grown(shown.rect, 30.0f * shown.cell_scale), view.rotation,
                                       pose_scale);
    // The measured scale only decides whether to shrink; the size is then a fixed 0.75. A wing
    // measured at 0.5 is drawn at 0.75, larger than the grown box, and one measured at 0.8 keeps
    // its full size.
    const bool shrunk = fit && fit->scale < 0.75f;
    if (shrunk) view.fitted = true, view.fit_scale = 0.75f, view.centre = fit->centre;
    ORV_LOG(info, kLog, "windows: worn wing {}/{} in its {}x{} slot at {:.2} of its bag size", item.group, item.index,
            shown.rect.x1 - shown.rect.x0, shown.rect.y1 - shown.rect.y0, shrunk ? 0.75f : 1.0f);
  } else if (shown.kind == kPictureSource) {
    if (const std::optional<PictureFit> how = picture_fit(shown.pane, shown.rect)) {
      // Set before measuring, so the pane's size and centring hold even when the model cannot be
      // measured.
      view.size_factor = how->size_factor;
      view.centred = how->centred;
      if (const auto fit = fit_model_in_rect(*source.model, source.bones, how->box, view.rotation, pose_scale)) {
        view.fitted = true;
        view.fit_scale = picture_fit_scale(shown.pane, fit->scale, how->size_factor);
        view.centre = fit->centre;
      }
      if (how->centred)
        ORV_LOG(info, kLog, "windows: shop picture {}/{} centred at {:.2} of its {:.2} size", item.group, item.index,
                view.fit_scale, view.size_factor);
    }
  } else if (const auto fit = fit_into_cells(*source.model, source.bones, shown.rect, view.pose, view.rotation, shown.cell_scale)) {
    view.fitted = true, view.fit_scale = fit->fit.scale, view.centre = fit->fit.centre;
    // This fit may choose another turn than the pose's, so the rotation has to be taken along with
    // the scale and the centre.
    view.rotation = fit->rotation;
  }
  return view;
}

// Gathers the cameras first and changes them afterwards, so none is written while the query is
// being walked; cameras already in the wanted state are left alone.
void set_item_camera_drawing(engine::World& world, bool drawing) {
  std::vector<engine::Entity> cameras;
  for (auto [e, camera] : world.query<const engine::Camera>(engine::With<ItemCamera>{}))
    if (camera.is_active != drawing) cameras.push_back(e);
  for (engine::Entity e : cameras) world.get_mut<engine::Camera>(e)->is_active = drawing;
}

}  // namespace

// Builds each turn from the half angle, as quaternions require: 90 degrees about x gives w and x
// of about 0.707.
glm::quat cell_rotation(float about_x, float about_y, float about_z) {
  const auto turn = [](float degrees, glm::vec3 axis) {
    const float half = 0.5f * degrees * kDegrees;
    const float s = std::sin(half);
    return glm::quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
  };
  // The product acts from right to left, so the x turn comes first, then y, then z; another order
  // would tilt the items differently.
  return glm::normalize(turn(about_z, {0, 0, 1}) * turn(about_y, {0, 1, 0}) * turn(about_x, {1, 0, 0}));
}

// Gives the box, the size factor and the centring for a pane's pictures, or nothing for a pane it
// does not know, whose models view_of leaves unfitted.
std::optional<PictureFit> picture_fit(std::string_view pane, const PanelRect& r) {
  const float cx = (r.x0 + r.x1) / 2.0f, cy = (r.y0 + r.y1) / 2.0f;
  // Half sizes of a box 55 percent as wide and 45 percent as tall as the cell: a 100 by 100 cell
  // at the origin gives 22.5 to 77.5 across and 27.5 to 72.5 down.
  const float hw = 0.55f * (r.x1 - r.x0) / 2.0f, hh = 0.45f * (r.y1 - r.y0) / 2.0f;
  const PanelRect centred_box{cx - hw, cy - hh, cx + hw, cy + hh};
  if (pane == "market") return PictureFit{centred_box, 1.0f, true};
  if (pane == "cashshop") return PictureFit{centred_box, 5.0f / 7.0f, true};
  if (pane == "cashshop_box") return PictureFit{centred_box, 10.0f / 7.0f, true};
  if (pane == "gm_con") return PictureFit{r, 1.0f, false};
  if (pane == "playergear" || pane == "market_slot" || pane == "letter_show")
    return PictureFit{{r.x0 + 2.0f, r.y0 + 2.0f, r.x1 - 2.0f, r.y1 - 2.0f}, 1.0f, false};
  return std::nullopt;
}

// "market" may shrink a model but never enlarge it. The two shop panes do the reverse, relative to
// their size factor: with 5/7, a measured 2 becomes 2.8, and a measured 0.5 becomes 0.7 and is
// raised to 1.
float picture_fit_scale(std::string_view pane, float measured, float size_factor) {
  if (pane == "market") return std::min(measured, 1.0f);
  if (pane == "cashshop" || pane == "cashshop_box") return std::max(measured / size_factor, 1.0f);
  return measured;
}

void spawn_item_views(engine::World& world) {
  const Open* open = world.get_resource<Open>();
  const inventory::Inventory* inv = world.get_resource<inventory::Inventory>();
  // Leaves earlier views and the snapshot as they are.
  if (!open || !inv) return;
  const canvas::Stats* stats_res = world.get_resource<canvas::Stats>();
  const canvas::Stats stats = stats_res ? *stats_res : canvas::Stats{};
  const Pictures* pictures = world.get_resource<Pictures>();

  // 1. Only on change.
  ViewsSeen& seen = world.local<ViewsSeen>();
  const SeenKey key = key_of(stats);
  // Stands in for a missing resource, so that having no Pictures compares equal to having empty
  // ones.
  const Pictures no_pictures;
  const Pictures& shown_pictures = pictures ? *pictures : no_pictures;
  std::vector<engine::Entity> old;
  for (auto [e, view] : world.query<const ItemView>()) old.push_back(e);
  for (auto [e] : world.query<>(engine::With<CellTint>{})) old.push_back(e);
  // The count is compared too, so that entities removed from outside bring a rebuild even when the
  // state is unchanged.
  if (seen.built && seen.spawned == old.size() && seen.key == key && seen.open == *open && seen.inventory == *inv &&
      seen.pictures == shown_pictures)
    return;
  // `spawned` restarts at 0 and must grow by one for each tagged entity below, or the next run
  // will take the difference for a removal.
  seen = {true, 0, key, *open, *inv, shown_pictures};

  // 2. The previous rebuild goes.
  auto commands = world.commands();
  for (engine::Entity e : old) commands.entity(e).despawn();

  // 3-7. The cells and their tints.
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const std::vector<ShownItem> cells =
      shown_items({open, inv, stats, world.get_resource<Hero>(), pictures, map ? map->record.map : std::uint16_t{0}});
  for (const ShownItem& shown : cells)
    if (shown.tint) spawn_tint(commands, *shown.tint), ++seen.spawned;

  // 8. The models with their counts in the sheet's digits, or their stand-ins, which carry the count
  // in their words. Without the sheet no count shows.
  std::optional<ui::ArtTexture> sheet;
  // Kept apart from `sheet`, so that a failed lookup is not repeated for every counted cell.
  bool sheet_looked_up = false;
  const auto count_of = [&](const ShownItem& shown) -> std::optional<std::uint32_t> {
    if (!shown.count) return std::nullopt;
    if (!sheet_looked_up) sheet = ui::interface_art(world, kDigitSheet), sheet_looked_up = true;
    return sheet ? shown.count : std::nullopt;
  };
  std::optional<assets::AssetContext> ctx = cells.empty() ? std::nullopt : assets::asset_context(world, "spawn_item_views");
  bmd::SharedBmd skeleton = ctx ? bmd::read_bmd(ctx->cache.models, kPlayerSkeleton) : nullptr;
  bool models = false;
  for (const ShownItem& shown : cells) {
    const std::optional<ModelSource> source = ctx ? item_model(*ctx, shown.item, skeleton) : std::nullopt;
    const std::optional<std::uint32_t> count = count_of(shown);
    if (!source) {
      spawn_stand_in(commands, shown, count);
      ++seen.spawned;
      continue;
    }
    // `count` has a value only when the sheet was found, so dereferencing `sheet` holds here.
    if (count) seen.spawned += spawn_count(commands, *sheet, *count, shown.rect, shown.cell_scale);
    // The entity has to exist before the look is built, since build_item_look_preview receives it
    // as the target.
    const engine::Entity entity =
        commands.spawn(engine::Transform{}, engine::Visibility::Inherited, view_of(shown, *source)).id();
    const items::Item& item = shown.item;
    const LookSpec spec =
        assets::item_look_spec(item.group, item.index, item.level, items::is_excellent(item), item.ancient_set != 0);
    assets::build_item_look_preview(*ctx, commands, entity, *source->model, assets::model_folder_of(source->file),
                                    source->bones, spec, engine::RenderLayers::layer(kItemLayer));
    ++seen.spawned;
    models = true;
  }
  set_item_camera_drawing(world, models);
}

}  // namespace orv::windows
