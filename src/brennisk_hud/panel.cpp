// The fortress status panel: the five altars, the statue's shield, the dark elves, Drezhall and
// the event clock. Rebuilt only when what it shows changes.
#include "brennisk_hud/brennisk_hud.hpp"
#include "brennisk_hud/glyphs.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/painter.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

namespace orv::brennisk_hud {
namespace {

constexpr const char* kPanelPane = "bk_panel";
constexpr engine::Color kRunning = engine::Color::linear_rgba(1.0f, 0.302f, 0.302f, 1.0f);
// Pairs with kAltarY and with the altars array by index, so all three must keep the same order.
constexpr float kAltarX[5] = {565.0f, 582.0f, 598.0f, 613.0f, 625.0f};
constexpr float kAltarY[5] = {280.0f, 282.0f, 286.0f, 294.0f, 306.0f};

// Only the first "%d" is filled in; a text without one comes back unchanged.
std::string replace_d(std::string text, std::int64_t n) {
  if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
  return text;
}

void draw(engine::World& world, const brennisk::Brennisk& b, const Clock& clock) {
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kPanelPane);
  p.image_part("in_main-New.OZT", {518.0f, 278.0f, 122.0f, 119.0f}, {0.0f, 0.0f, 120.0f, 118.0f}, 1);
  for (std::size_t i = 0; i < 5; ++i)
    if (const auto icon = altar_icon(b.altars[i]))
      p.image_part(*icon, {kAltarX[i], kAltarY[i], 13.0f, 13.0f}, {0.0f, 0.0f, 12.0f, 12.0f}, 2);
  p.image_part(b.dark_elves > 0 ? "in_main_icon_dl1.OZT" : "in_main_icon_dl2.OZT", {623.0f, 358.0f, 15.0f, 15.0f},
               {0.0f, 0.0f, 14.0f, 14.0f}, 2);
  p.image_part("t_main-New.OZT", {538.0f, 392.0f, 104.0f, 37.0f}, {0.0f, 0.0f, 104.0f, 36.0f}, 2);
  p.plain_text(replace_d(item_info::game_text(1948), b.dark_elves), {522.0f, 359.0f, 120.0f}, kOrange,
               ui::Justify::Centre, 3);
  if (b.shield > 0) {
    // The bar shrinks from its left side while its right edge stays at 637. At shield 60, gone is
    // 40: it starts at 583.6, is 53.4 wide and its source begins at 35.2. Above 100 it is drawn
    // full.
    const float gone = b.shield > 100 ? 0.0f : static_cast<float>(100 - b.shield);
    p.image_part("in_main2-New.OZT", {548.0f + 0.89f * gone, 323.0f, 89.0f - 0.89f * gone, 30.0f},
                 {std::min(0.88f * gone, 88.0f), 0.0f, std::max(0.88f * gone, 88.0f), 29.0f}, 2);
  }
  if (b.drezhall_health > 0) {
    // Capped at 100 so the bar cannot outgrow its frame; health 50 draws 34 units wide.
    const float h = static_cast<float>(std::min(b.drezhall_health, 100));
    p.image_part("in_main_icon_bal1.OZT", {623.0f, 379.0f, 15.0f, 15.0f}, {0.0f, 0.0f, 14.0f, 14.0f}, 2);
    p.plain_text(item_info::game_text(1949), {560.0f, 380.0f, 80.0f}, kOrange, ui::Justify::Centre, 3);
    p.image_part("in_bar2.OZJ", {548.0f, 388.0f, 0.68f * h, 8.0f}, {0.0f, 0.0f, 0.67f * h, 8.0f}, 3);
  }
  // The clock turns red only while it runs and Drezhall has health left.
  const engine::Color tint = clock.runs && b.drezhall_health > 0 ? kRunning : engine::colors::white;
  for (const ClockGlyph& g : clock_glyphs(clock.minutes, clock.seconds)) draw_glyph(p, g, tint);
}

}  // namespace

Clock panel_clock(const brennisk::Brennisk& b, float now) {
  // Outside state 4, or before a timer has arrived, the clock reads 0:0 and does not run.
  if (!b.timer || b.state != 4) return {};
  // The seconds are estimated between answers: the first for a minute starts at 60, the first
  // repeat at 40, later ones at 20. A first repeat received 15.5 s ago leaves 24.5, shown as 24.
  // The count stops at 0 until the next answer.
  const float base = b.timer->repeats == 0 ? 60.0f : b.timer->repeats == 1 ? 40.0f : 20.0f;
  const float left = std::max(0.0f, base - (now - b.timer->received_at));
  return {b.timer->minutes, static_cast<std::int32_t>(left), true};
}

std::optional<std::string> altar_icon(std::uint8_t altar) {
  // The high four bits choose the icon set and the low four the icon: 0x12 gives number2_1, 0x02
  // gives number2. With a high part of 1 there is an icon for every low value; otherwise a low
  // part other than 1 or 2 draws nothing.
  const std::uint8_t hi = altar >> 4, lo = altar & 0x0F;
  if (hi == 1) return lo == 1 ? "in_main_number1_1.OZT" : lo == 2 ? "in_main_number2_1.OZT" : "in_main_number0_2.OZT";
  if (lo == 1) return "in_main_number1.OZT";
  if (lo == 2) return "in_main_number2.OZT";
  return std::nullopt;
}

void draw_panel(engine::World& world) {
  std::string& last = world.local<std::string>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto& b = world.resource<brennisk::Brennisk>();
  const bool shown = map != nullptr && map->record.map == brennisk::kFortressMap && (b.state == 3 || b.state == 4);
  const Clock clock = panel_clock(b, world.resource<engine::Time>().elapsed_secs);
  // An empty key means the panel is hidden; a shown panel's key is never empty because of its
  // brackets.
  std::string key;
  if (shown) {
    const std::string timer = clock.runs ? fmt::format("Some(({}, {}))", clock.minutes, clock.seconds) : "None";
    // Whatever draw reads has to be part of this key, or its change would not show. The clock goes
    // in as whole seconds, so it causes a rebuild when the second changes and not on every update.
    key = fmt::format("[{}] {} {} {} {}", fmt::join(b.altars, ", "), b.dark_elves, b.drezhall_health, b.shield, timer);
  }
  if (key == last) return;
  if (key.empty() != last.empty()) ORV_LOG(info, "orv_client::brennisk", "brennisk: panel {}", key.empty() ? "gone" : "shown");
  last = key;
  if (key.empty()) {
    // Begins the pane without drawing, which takes the old panel away.
    ui::Painter::begin(world, engine::text::kDefaultFont, kPanelPane);
    return;
  }
  draw(world, b, clock);
}

}  // namespace orv::brennisk_hud
