/*
 * Brings the bar's live figures up to date from one copy of the hero's stats. update_bar_readouts
 * goes through five steps: gauges, experience bar, glow, position text and digits; the first three
 * scale canvas units to window pixels with the same fit. exp_tenths feeds both the bar, which
 * takes the fraction, and the digit, which takes the whole part. Values are compared before they
 * are written, and the glow remembers the last experience between runs.
 */
#include "hud/bar/bar_readouts.hpp"

#include "canvas/canvas.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/hud_layout.hpp"
#include "hud/hud_types.hpp"
#include "inventory/inventory.hpp"
#include "inventory/potions.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "shell/content.hpp"
#include "shell/switches.hpp"
#include "ui/window_env.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace orv::hud {
namespace {

// While the hero has this buff, the life orb uses sheet image 5 in place of 4.
constexpr std::uint8_t kReadoutGreenOrbBuff = 55;
constexpr float kExpBarWidth = 629.0f;
constexpr float kExpGlowSecs = 2.0f;
// The step is 0.8 of the glyph width, so neighbouring digits overlap by 1.68 units.
constexpr float kGlyphWidth = 8.4f, kGlyphHeight = 11.2f, kGlyphStep = 8.4f * 0.8f;

struct ExpGlowState {
  std::uint64_t last_exp = 0;
  // The lowest float puts the last gain endlessly far back, so no glow shows before a real gain.
  float gained_at = -std::numeric_limits<float>::max();
  float from_fraction = 0.0f;
};

// Adds the component when it is missing and replaces it when it differs; an equal value is left
// alone so that it does not count as a change.
template <class T>
void readout_write_if_neq(engine::World& world, engine::Entity e, const T& value) {
  const T* now = world.get<T>(e);
  if (now == nullptr || !(*now == value)) world.insert(e, value);
}

// The figure and its maximum.
std::pair<std::uint32_t, std::uint32_t> bar_figure_of(const canvas::Stats& s, Figure f) {
  // Experience and Fixed have no pair here and give 0 of 0, which a gauge would draw as full.
  switch (f) {
    case Figure::Life: return {s.life, s.max_life};
    case Figure::Mana: return {s.mana, s.max_mana};
    case Figure::Ability: return {s.ag, s.max_ag};
    case Figure::Shield: return {s.sd, s.max_sd};
    default: return {0, 0};
  }
}

}  // namespace

std::uint32_t potion_count(const inventory::Inventory& inventory, std::uint8_t slot) {
  // The bar has four potion keys; a readout for a fifth is a broken bar, not a figure.
  if (slot > 3) engine::fatal(fmt::format("hud: potion hot key {} does not exist", slot));
  return inventory::find_quick_slot_item(inventory, slot).carried;
}

// The level's span runs from the threshold of the level before to its own. With a span of 1000 to
// 2000, an experience of 1370 gives 3.7. The cap of 9.999 keeps the whole part at 9 when the
// experience has already reached the next threshold.
float exp_tenths(std::uint16_t level, std::uint64_t experience) {
  const std::uint16_t prev = level == 0 ? 0 : static_cast<std::uint16_t>(level - 1);
  const std::uint64_t lo = exp_for_level(prev), hi = exp_for_level(level);
  // An empty or reversed span would divide by zero or wrap the unsigned difference.
  if (hi <= lo) return 0.0f;
  // Experience below the span counts as nothing gained, since the unsigned subtraction would wrap
  // to a huge number.
  const float gained = experience > lo ? static_cast<float>(experience - lo) : 0.0f;
  return std::min(gained / static_cast<float>(hi - lo) * 10.0f, 9.999f);
}

// A gain from 3.2 to 3.7 tenths starts the glow at 0.2; one from 3.8 to 4.1 starts it at 0,
// because the bar has begun a new tenth.
float glow_start_fraction(std::uint16_t level, std::uint64_t last, std::uint64_t now) {
  const std::uint16_t prev = level == 0 ? 0 : static_cast<std::uint16_t>(level - 1);
  // No gain, or an old figure from before the current level began, also starts at 0.
  if (!(last < now && last >= exp_for_level(prev))) return 0.0f;
  const float before = exp_tenths(level, last), after = exp_tenths(level, now);
  return std::floor(before) == std::floor(after) ? before - std::floor(before) : 0.0f;
}

// The caller owns the returned entities and must despawn them. The value 0 still gives one glyph.
std::vector<engine::Entity> layout_number_glyphs(engine::World& world, const engine::Handle<engine::Image>& sheet,
                                                 std::uint32_t value, float centre_x, float top_y, bool shown) {
  const std::string digits = std::to_string(value);
  // The start is half the full glyph widths left of the centre: three digits begin 12.6 units
  // before it.
  float x = centre_x - static_cast<float>(digits.size()) * kGlyphWidth / 2.0f;
  std::vector<engine::Entity> glyphs;
  for (char c : digits) {
    const std::uint8_t d = static_cast<std::uint8_t>(c - '0');
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    const canvas::Virt rect{x, top_y, x + kGlyphWidth, top_y + kGlyphHeight};
    const engine::Visibility vis = shown ? engine::Visibility::Inherited : engine::Visibility::Hidden;
    // A missing digit sheet leaves the engine's default image, which draws white.
    engine::ImageNode image;
    image.image = sheet;
    // Digits lie side by side, 36 texels each: a 7 is cut from 252 to 288.
    image.rect = engine::ImageRect{{36.0f * d, 0.0f}, {36.0f * d + 36.0f, 42.0f}};
    const engine::Entity e = world.spawn(node, canvas::HudPart{}, rect, image, engine::GlobalZIndex{4}, vis);
    glyphs.push_back(e);
    x += kGlyphStep;
  }
  return glyphs;
}

void update_bar_readouts(engine::World& world) {
  const auto metrics = ui::primary_window_metrics(world);
  const canvas::Stats* stats_ptr = world.get_resource<canvas::Stats>();
  // Without a window or stats the readouts keep what they last showed.
  if (!metrics || stats_ptr == nullptr) return;
  const canvas::Stats stats = *stats_ptr;
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement fit = ui::ui_canvas_fit_sliding(*metrics, env);
  const float s = fit.scale;
  // The shield figures need both a maximum above zero and the content tier; gauge and digits share
  // this one answer.
  const bool shield_on = stats.max_sd != 0 && shell::content_enabled(kShieldContentTier);
  const engine::Time* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const Sheets sheets = world.get_resource<Sheets>() ? *world.get_resource<Sheets>() : Sheets{};
  const auto* buffs = world.get_resource<effects::Buffs>();
  const bool green = buffs && buffs->has(effects::kHeroNumber, kReadoutGreenOrbBuff);

  // 1. Gauges drain from the top.
  std::vector<std::pair<engine::Entity, std::pair<Figure, canvas::Virt>>> gauges;
  // Entities are gathered first, so the inserts below never run while the query is being walked.
  for (auto [e, gauge, rect] : world.query<const Gauge, const canvas::Virt>()) gauges.push_back({e, {gauge.figure, rect}});
  for (const auto& [e, fr] : gauges) {
    const auto [figure, r] = fr;
    const auto [cur, max] = bar_figure_of(stats, figure);
    // The empty share cuts the picture and moves the node by the same amount, so the picture is
    // not squeezed. Life 30 of 120 gives 0.75: a 40 unit high orb starts 30 units lower, is 10
    // high and shows texels 90 to 120. A figure above its maximum counts as full, and so does a
    // maximum of zero.
    const float empty = max == 0 ? 0.0f : 1.0f - std::min(1.0f, static_cast<float>(cur) / static_cast<float>(max));
    const float w = r.width(), h = r.height();
    engine::ImageNode image = *world.get<engine::ImageNode>(e);
    if (figure == Figure::Life) image.image = sheets.images[green ? 5 : 4];
    image.rect = engine::ImageRect{{0.0f, empty * h * 3.0f}, {w * 3.0f, h * 3.0f}};
    readout_write_if_neq(world, e, image);
    engine::Node node = *world.get<engine::Node>(e);
    node.position_type = engine::PositionType::Absolute;
    node.left = engine::Val::px(r.x0 * s + fit.x);
    node.top = engine::Val::px((r.y0 + empty * h) * s + fit.y);
    node.width = engine::Val::px(w * s);
    node.height = engine::Val::px((1.0f - empty) * h * s);
    node.display = figure != Figure::Shield || shield_on ? engine::Display::Flex : engine::Display::None;
    readout_write_if_neq(world, e, node);
  }

  // 2. The experience bar shows the fraction of the current tenth.
  const float tenths = exp_tenths(stats.level, stats.experience);
  // At 3.7 tenths the bar fills 0.7 of its 629 units, about 440, while the digit readout shows the
  // 3.
  const float frac = tenths - std::floor(tenths);
  for (auto [e, rect] : world.query<const canvas::Virt>(engine::With<ExpBar>{})) {
    engine::Node node = *world.get<engine::Node>(e);
    node.position_type = engine::PositionType::Absolute;
    node.left = engine::Val::px(rect.x0 * s + fit.x);
    node.top = engine::Val::px(rect.y0 * s + fit.y);
    node.width = engine::Val::px(kExpBarWidth * frac * s);
    node.height = engine::Val::px(rect.height() * s);
    if (!(node == *world.get<engine::Node>(e))) *world.get_mut<engine::Node>(e) = node;
  }

  // 3. The glow over what was earned since the last change, within the current tenth.
  ExpGlowState& glow = world.local<ExpGlowState>();
  // The start fraction and the gain time both need the old experience, so last_exp must be
  // overwritten last.
  if (stats.experience != glow.last_exp) {
    glow.from_fraction = glow_start_fraction(stats.level, glow.last_exp, stats.experience);
    // The first figure after zero and a loss of experience start no glow: the time goes back to
    // the lowest value, which also ends a running one.
    glow.gained_at = glow.last_exp != 0 && stats.experience > glow.last_exp ? now : -std::numeric_limits<float>::max();
    glow.last_exp = stats.experience;
  }
  const bool glowing = now - glow.gained_at < kExpGlowSecs;
  std::vector<engine::Entity> glows;
  for (auto [e] : world.query<>(engine::With<ExpGlow>{})) glows.push_back(e);
  for (engine::Entity e : glows) {
    engine::Node node = *world.get<engine::Node>(e);
    node.position_type = engine::PositionType::Absolute;
    node.display = glowing ? engine::Display::Flex : engine::Display::None;
    node.left = engine::Val::px((glow.from_fraction * kExpBarWidth + 2.0f) * s + fit.x);
    node.top = engine::Val::px(473.0f * s + fit.y);
    // From 0.2 to 0.7 the glow is 314.5 units wide. The floor at zero prevents a negative width
    // when the fraction lies below the start.
    node.width = engine::Val::px(std::max(0.0f, (frac - glow.from_fraction) * kExpBarWidth) * s);
    node.height = engine::Val::px(4.0f * s);
    readout_write_if_neq(world, e, node);
  }

  // 4. The map and the hero's tile.
  std::string map;
  // A set undrawn flag takes precedence over the terrain's own name; with neither, the name stays
  // empty.
  if (const auto* undrawn = world.get_resource<world::Undrawn>(); undrawn && undrawn->flag != 0) map = map_display_name(undrawn->map);
  else if (const auto* terrain = world.get_resource<world::TerrainMap>()) map = std::string(terrain->record.display_name);
  std::pair<std::int32_t, std::int32_t> tile{0, 0};
  // Without exactly one player to read, the position stays 0, 0.
  if (auto hero = world.single<const player::Player>()) tile = std::get<1>(*hero).tile;
  const std::string position = fmt::format("{} ({} , {})", map, tile.first, tile.second);
  // Read through a const query: a mutable one would mark every readout changed each frame.
  std::vector<engine::Entity> stale;
  for (auto [e, text] : world.query<const engine::Text>(engine::With<Readout>{}))
    if (text.text != position) stale.push_back(e);
  for (engine::Entity e : stale) world.get_mut<engine::Text>(e)->text = position;

  // 5. The digit readouts, rebuilt only when their value or their showing changes.
  const bool small = small_touch_screen(world).has_value();
  const bool phone_env = shell::switch_present("ORV_PHONE");
  const auto* bag = world.get_resource<inventory::Inventory>();
  const bool in_world = screen::current_screen(world) == screen::Screen::World;
  std::vector<engine::Entity> numbers;
  for (auto [e, n] : world.query<const BarNumber>()) numbers.push_back(e);
  for (engine::Entity e : numbers) {
    // Works on a copy, because glyphs are despawned and spawned before the whole component is put
    // back.
    BarNumber n = *world.get<BarNumber>(e);
    std::uint32_t value = 0;
    bool shown = true;
    switch (n.figure) {
      case Figure::Life: case Figure::Mana: case Figure::Ability: value = bar_figure_of(stats, n.figure).first; break;
      case Figure::Shield: value = stats.sd, shown = shield_on; break;
      // The cast drops the fraction, so 3.7 shows as 3.
      case Figure::Experience: value = static_cast<std::uint32_t>(tenths), shown = !small && !phone_env; break;
      case Figure::Fixed:
        // No inventory counts as zero, and a zero count hides the readout.
        value = bag ? potion_count(*bag, n.slot) : 0;
        shown = value != 0;
        break;
    }
    if (shown && n.shown && n.value == value && !n.glyphs.empty()) continue;
    // Here the stored value may grow old while hidden. That does no harm: the empty glyph list
    // fails the test above, so the next showing builds the digits anew.
    if (!shown && n.glyphs.empty()) continue;
    // The old glyphs must go before the list is cleared, as it holds their entities and they would
    // otherwise stay on screen.
    for (engine::Entity g : n.glyphs) world.despawn(g);
    n.glyphs.clear();
    // The screen only decides the visibility the glyphs are spawned with; a change of screen alone
    // does not rebuild them here.
    if (shown) n.glyphs = layout_number_glyphs(world, sheets.images[1], value, n.x, n.y, in_world);
    n.shown = shown;
    n.value = value;
    world.insert(e, std::move(n));
  }
}

}  // namespace orv::hud
