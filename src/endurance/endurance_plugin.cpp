/*
 * Shows the worn-gear warnings as a row of HUD icons that are spawned once at start-up and then
 * reused. Each frame in the Playing screen the update asks wear.cpp for the warnings and gives the
 * i-th one to the icon with slot i, hiding the icons left over. The same list then decides the log
 * line, the wiki hot spot and the item named in the tip, so picture and pointer tests agree on the
 * positions. Start-up must have run first, since the update only changes entities that exist and
 * spawns none.
 */
#include "endurance/endurance_plugin.hpp"

#include "assets/asset_context.hpp"
#include "assets/shading/effect_textures.hpp"
#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "canvas/stacking.hpp"
#include "endurance/log_target.hpp"
#include "endurance/wear.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "inventory/inventory.hpp"
#include "item_info/item_figures.hpp"
#include "items/item_def.hpp"
#include "paths/folders.hpp"
#include "screen/screen.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/window_env.hpp"
#include "web/under.hpp"
#include "windows_core/dock_layout.hpp"
#include "trade_core/state.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace orv::endurance {
namespace {

constexpr std::string_view kIconNames[] = {"weapon", "shield", "cap", "upper", "lower",
                                           "gloves", "boots",  "wing", "necklace", "ring"};
constexpr std::string_view kHotSpotKey = "endurance";
constexpr std::string_view kWikiPage = "guide-durability-and-repair.html#worn-gear-gets-weaker";
constexpr std::string_view kHotSpotLabel = "Worn gear";
constexpr std::int32_t kTipZ = 900;  // above the HUD and the windows

// Kept between frames so that a log line is written when the warnings or the pointed slot change,
// not on every frame.
struct EnduranceMemory {
  std::string logged;
  std::optional<std::uint8_t> tip_slot;
};

// Splits the packed colour into alpha, red, green and blue, from the top byte down: 0x80FF3300
// gives red 1.0, green 0.2, blue 0.0 and alpha 128/255, about half see-through.
engine::Color wear_tint(std::uint32_t argb) {
  return engine::Color::srgba(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                              static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
}

// A full-height box inside its parent, placed and sized in percent, so a tint layer follows the
// icon's size without being laid out again here.
engine::Node percent_box(float left, float width) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::percent(left);
  n.top = engine::Val::px(0.0f);
  n.width = engine::Val::percent(width);
  n.height = engine::Val::percent(100.0f);
  return n;
}

// Reads first and takes the mutable access only when the value differs, so an unchanged node is
// not written each frame. An entity without a Node is left alone.
void set_display(engine::World& world, engine::Entity e, engine::Display d) {
  if (const engine::Node* n = world.get<engine::Node>(e); n && n->display != d) world.get_mut<engine::Node>(e)->display = d;
}

// Where the panels docked at the right edge begin (the canvas's right edge when none is docked).
float docked_right(const windows::Open* open) {
  // 640 stands in for the right edge both when there is no Open resource and when its dock has no
  // positive edge yet.
  if (!open) return 640.0f;
  const float w = open->dock.right_edge > 0.0f ? open->dock.right_edge : 640.0f;
  return windows::docked_windows_edge(*open).value_or(w);
}

// A trade in progress hides the warnings.
bool trading(const engine::World& world) {
  const auto* trade = world.get_resource<trade::Trade>();
  return trade && trade->open;
}

std::uint8_t max_durability_of(const items::Item& item) { return item_info::item_max_durability(item); }

}  // namespace

// Builds the fixed set of entities the update works on: twelve hidden icons, each with a picture
// and three tint layers as children, and one hidden tip with its text as a child.
void spawn_endurance_pieces(engine::World& world) {
  // A missing icon leaves the engine's default image, which draws white (also all ten without the
  // asset stores).
  const std::vector<std::string> names(std::begin(kIconNames), std::end(kIconNames));
  std::vector<std::pair<std::string, engine::Handle<engine::Image>>> loaded;
  if (auto ctx = assets::asset_context(world, "spawn_endurance_pieces"))
    loaded = assets::durability_icon_textures(*ctx, paths::data_dir() / "Interface", names);
  PieceIcons icons;
  // Pairs names and handles by index, so the loaded list has to keep the order of the names; the
  // bounds check covers a list that stayed empty.
  for (std::size_t i = 0; i < std::size(kIconNames); ++i)
    icons.icons.emplace_back(kIconNames[i], i < loaded.size() ? loaded[i].second : engine::Handle<engine::Image>{});
  world.insert_resource(std::move(icons));

  for (std::uint8_t i = 0; i < 12; ++i) {
    engine::Node node;
    node.display = engine::Display::None;
    // The zero corner is only a starting place: the update sets the real rectangle when it shows
    // the icon.
    const engine::Entity icon = world.spawn(canvas::HudPart{}, Piece{i}, std::move(node), canvas::Virt{0, 0, kIconSize, kIconSize},
                                            engine::Visibility::Inherited);
    engine::Node full;
    full.width = engine::Val::percent(100.0f);
    full.height = engine::Val::percent(100.0f);
    world.spawn(PieceImage{}, std::move(full), engine::ImageNode{}, engine::ChildOf{icon});
    // The three layers lie over the picture: the whole icon for ordinary gear, and the left and
    // right halves for two rings sharing one icon. All start transparent, so only layers named by
    // a warning colour the picture.
    world.spawn(PieceTint{0}, percent_box(0.0f, 100.0f), engine::BackgroundColor{engine::colors::transparent}, engine::ChildOf{icon});
    world.spawn(PieceTint{1}, percent_box(0.0f, 50.0f), engine::BackgroundColor{engine::colors::transparent}, engine::ChildOf{icon});
    world.spawn(PieceTint{2}, percent_box(50.0f, 50.0f), engine::BackgroundColor{engine::colors::transparent}, engine::ChildOf{icon});
  }

  engine::Node box;
  box.display = engine::Display::None;
  box.position_type = engine::PositionType::Absolute;
  box.padding = engine::UiRect::px(2.0f, 2.0f, 0.0f, 0.0f);
  const engine::Entity tip = world.spawn(Tip{}, canvas::HudPart{}, canvas::OnTop{}, canvas::InLayer{canvas::Layer::Tips},
                                         engine::GlobalZIndex{kTipZ}, std::move(box),
                                         engine::BackgroundColor{engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 128.0f / 255.0f)},
                                         engine::UiTransform{});
  world.spawn(TipText{}, engine::Node{}, engine::Text{}, engine::TextFont{engine::text::kDefaultFont, 10.0f},
              engine::TextColor{engine::colors::white}, engine::ChildOf{tip});
}

// Runs the whole frame in order: warnings, icons, log, pointer, hot spot, tip. The tip comes last
// because it needs the warnings, the pointer and the plain placement worked out before it.
void update_endurance_pieces(engine::World& world) {
  const windows::Open* open = world.get_resource<windows::Open>();
  const float right = docked_right(open);
  std::vector<Warning> warnings;
  const auto* inventory = world.get_resource<inventory::Inventory>();
  // With no inventory or during a trade the list stays empty, and that alone hides every icon,
  // clears the hot spot and closes the tip further down.
  if (inventory && !trading(world)) warnings = worn_gear_warnings(inventory::worn_equipment(*inventory), right, max_durability_of);

  const PieceIcons* icons = world.get_resource<PieceIcons>();
  // The entities are gathered before any is changed, so the loop below does not write components
  // while the query is being walked.
  std::vector<std::pair<engine::Entity, std::uint8_t>> pieces;
  for (auto [e, piece] : world.query<const Piece>()) pieces.emplace_back(e, piece.slot);
  for (auto [e, i] : pieces) {
    // With three warnings, icons 0 to 2 are shown and 3 to 11 are hidden.
    if (i >= warnings.size()) {
      set_display(world, e, engine::Display::None);
      continue;
    }
    const Warning& w = warnings[i];
    set_display(world, e, engine::Display::Flex);
    world.set_if_neq(e, canvas::Virt{w.x, w.y, w.x + kIconSize, w.y + kIconSize});
    // Starts as the default handle, so a name that matches no picture replaces the one this icon
    // showed for an earlier warning.
    engine::Handle<engine::Image> image{};
    if (icons)
      for (const auto& [name, handle] : icons->icons)
        if (name == w.icon) image = handle;
    const engine::Children* children = world.get<engine::Children>(e);
    if (!children) continue;
    // Copied, because the loop writes to the world while it goes through the children.
    const std::vector<engine::Entity> kids(children->begin(), children->end());
    for (engine::Entity child : kids) {
      if (world.has<PieceImage>(child)) {
        if (const auto* node = world.get<engine::ImageNode>(child); node && node->image != image) {
          engine::ImageNode next = *node;
          next.image = image;
          world.set_if_neq(child, next);
        }
      } else if (const PieceTint* tint = world.get<PieceTint>(child)) {
        // A layer the warning does not mention goes back to transparent; without this an icon
        // reused for other gear would keep the old tint.
        engine::Color colour = engine::colors::transparent;
        for (const TintEntry& t : w.tints)
          if (t.layer == tint->layer) colour = wear_tint(t.colour);
        world.set_if_neq(child, engine::BackgroundColor{colour});
      }
    }
  }

  EnduranceMemory& memory = world.local<EnduranceMemory>();
  // An emptied list is remembered but not logged, so the same warnings are logged again when they
  // come back.
  if (std::string text = warnings_log_text(warnings); text != memory.logged) {
    if (!text.empty()) ORV_LOG(info, kLog, "endurance: worn gear at or below half: {}", text);
    memory.logged = std::move(text);
  }

  // The pointer on the canvas: below the bar's seam with the sliding placement, else the plain one.
  std::optional<ui::CanvasPoint> pointer;
  const std::optional<ui::WindowMetrics> metrics = ui::primary_window_metrics(world);
  const ui::PlacementEnv env = ui::placement_env();
  ui::CanvasPlacement plain{};
  if (metrics) {
    plain = ui::ui_canvas_fit(*metrics, env);
    if (const auto& p = metrics->pointer_physical;
        p && p->x >= 0.0f && p->y >= 0.0f && p->x < static_cast<float>(metrics->physical_width) &&
        p->y < static_cast<float>(metrics->physical_height)) {
      // The pointer comes in physical pixels and the fits are applied to logical ones, hence the
      // division by the scale factor first.
      const float lx = p->x / metrics->scale_factor, ly = p->y / metrics->scale_factor;
      const ui::CanvasPlacement sliding = ui::ui_canvas_fit_sliding(*metrics, env);
      // Each fit counts only on its own side of 429. A point that neither fit places on its side
      // leaves the pointer empty, so it gives no hot spot and no tip.
      if (const float vy = (ly - sliding.y) / sliding.scale; vy >= 429.0f) pointer = ui::CanvasPoint{(lx - sliding.x) / sliding.scale, vy};
      else if (const float py = (ly - plain.y) / plain.scale; py < 429.0f) pointer = ui::CanvasPoint{(lx - plain.x) / plain.scale, py};
    }
  }

  // The wiki hot spot over the icon under the pointer (bounds included).
  std::optional<web::Spot> spot;
  if (pointer)
    for (const Warning& w : warnings)
      if ((spot = web::spot_if_under(web::GuidePage{std::string(kWikiPage)}, kHotSpotLabel, pointer->x, pointer->y, w.x, w.y, kIconSize,
                                     kIconSize)))
        break;
  // Called on every frame, also with an empty spot, so the entry under this key follows the
  // pointer when it leaves the icons.
  web::put_spot(world, kHotSpotKey, std::move(spot));

  // The tip.
  std::optional<engine::Entity> tip, tip_text;
  for (auto [e] : world.query<>(engine::With<Tip>{})) tip = e;
  for (auto [e] : world.query<>(engine::With<TipText>{})) tip_text = e;
  if (!tip || !tip_text) return;
  const std::optional<std::uint8_t> slot = pointer ? hovered_slot(warnings, pointer->x, pointer->y) : std::nullopt;
  // Stays null when there is no pointer, no slot under it or no inventory, so past the check below
  // the pointer is known to be set.
  const items::Item* pointed = slot && inventory ? inventory::item_at(*inventory, *slot) : nullptr;
  if (!pointed) {
    // Forgetting the slot makes the next hover log again, even over the same item.
    memory.tip_slot.reset();
    set_display(world, *tip, engine::Display::None);
    return;
  }
  const items::Item& item = *pointed;
  const std::uint16_t max = item_info::item_max_durability(item);
  const std::optional<items::ItemDef> def = items::item_def(item.group, item.index);
  const std::string line = fmt::format("{} ({}/{})", def ? std::string(def->name) : std::string(), item.durability, max);
  // Compares the slot alone: durability that drops while the pointer rests on the icon changes the
  // text but adds no log line.
  if (memory.tip_slot != slot) {
    ORV_LOG(info, kLog, "endurance: tooltip {}", line);
    memory.tip_slot = slot;
  }
  world.set_if_neq(*tip_text, engine::Text{line});
  world.set_if_neq(*tip_text, engine::TextColor{engine::Color::srgba(1.0f, tip_green(item.durability, max), 0.0f, 1.0f)});
  if (const auto* bold = world.get_resource<canvas::BoldFont>())
    if (const auto* font = world.get<engine::TextFont>(*tip_text); font && !(font->font == bold->font))
      world.get_mut<engine::TextFont>(*tip_text)->font = bold->font;
  // The width is the one from the last layout, turned from physical into logical pixels; before
  // any layout it counts as 0.
  const engine::ComputedNode* laid = world.get<engine::ComputedNode>(*tip);
  const float width_logical = laid ? laid->size.x * laid->inverse_scale_factor : 0.0f;
  const float s = plain.scale > 0.0f ? plain.scale : 1.0f;
  // Keeps the right half of the centred tip left of the docked panels. With right at 640, a width
  // of 100 logical pixels and a scale of 2, half the tip is 25 canvas units, so its centre stops
  // at 615.
  const float cx = std::min(pointer->x, right - width_logical / s / 2.0f);
  // Starts from the current node so that the padding and the absolute position set at start-up are
  // kept.
  engine::Node next = *world.get<engine::Node>(*tip);
  next.left = engine::Val::px(cx * s + plain.x);
  next.top = engine::Val::px((pointer->y - 10.0f) * s + plain.y);
  next.display = engine::Display::Flex;
  world.set_if_neq(*tip, next);
  engine::UiTransform shift;
  // Moves the tip left by half its own width, which makes the left value set above its centre
  // line.
  shift.translation = {engine::Val::percent(-50.0f), engine::Val::percent(0.0f)};
  world.set_if_neq(*tip, shift);
}

void EndurancePlugin::build(engine::App& app) {
  app.add_systems(engine::Startup, spawn_endurance_pieces);
  // Outside the Playing screen the update does not run, so nothing here changes the icons or the
  // tip then.
  app.add_systems(engine::Update, update_endurance_pieces).run_if(engine::in_state(screen::Screen::Playing));
}

}  // namespace orv::endurance
