// The four-line mission notice that pages every 10 s while the fortress prepares for battle.
#include "brennisk_hud/brennisk_hud.hpp"
#include "brennisk_hud/glyphs.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/painter.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>

namespace orv::brennisk_hud {
namespace {

constexpr const char* kNoticesPane = "bk_notices";
constexpr float kTops[4] = {26.0f, 39.0f, 52.0f, 65.0f};

}  // namespace

void draw_notices(engine::World& world) {
  // The page now drawn, or empty while no notice is up.
  std::optional<std::uint32_t>& last = world.local<std::optional<std::uint32_t>>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto& b = world.resource<brennisk::Brennisk>();
  if (map == nullptr || map->record.map != brennisk::kFortressMap || b.state != 3) {
    if (last) {
      last.reset();
      // Beginning the pane and drawing nothing leaves it empty. Since last is unset first, this
      // happens once and not on every update.
      ui::Painter::begin(world, engine::text::kDefaultFont, kNoticesPane);
    }
    return;
  }
  const double tens = std::floor(static_cast<double>(world.resource<engine::Time>().elapsed_secs) / 10.0);
  // The page follows the running clock and not the start of state 3, so the first notice may be
  // any page and last under 10 s. At 47 s the result is 4 % 4, page 0. The bound keeps a huge
  // value from being cast to an integer that cannot hold it.
  const std::uint32_t page = tens >= 9.2e18 ? 3u : static_cast<std::uint32_t>(static_cast<std::uint64_t>(tens) % 4);
  if (last == page) return;
  last = page;
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kNoticesPane);
  ORV_LOG(info, "orv_client::brennisk", "brennisk: mission notice page {}", page + 1);
  for (std::uint32_t i = 0; i < 4; ++i) {
    // Each page owns four consecutive texts; page 2 reads 1965 to 1968.
    const std::string text = single_percent(item_info::game_text(1957 + 4 * page + i));
    const float w = canvas::text_width(text, canvas::WrapFont::Regular);
    // The box starts 2 left of the text and is 4 wider, which leaves a margin of 2 on both sides.
    p.fill({190.0f, kTops[i], w + 4.0f, 13.0f}, engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 2.0f / 3.0f), 1);
    const engine::Color c = i == 0 ? engine::Color::linear_rgba(0.392f, 0.784f, 1.0f, 1.0f)
                                   : engine::Color::linear_rgba(0.392f, 0.588f, 1.0f, 1.0f);
    p.plain_text(text, {192.0f, kTops[i], 400.0f}, c, ui::Justify::Left, 2);
  }
}

}  // namespace orv::brennisk_hud
