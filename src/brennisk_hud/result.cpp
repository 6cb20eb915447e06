// The result banner that slides in with the outcome, the hero's rank and experience under it, and
// the heroes box once the banner has gone.
#include "brennisk/brennisk.hpp"
#include "brennisk_hud/brennisk_hud.hpp"
#include "brennisk_hud/glyphs.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "canvas/canvas.hpp"
#include "engine/ui/image_node.hpp"
#include "item_info/game_text.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/asks.hpp"
#include "ui/painter.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::brennisk_hud {
namespace {

constexpr const char* kResultPane = "bk_result";
constexpr const char* kLog = "orv_client::brennisk";

// The key of the banner last drawn, and the result_at of the outcome whose heroes box has been
// queued.
struct ResultMemory {
  std::string key;
  std::optional<float> posted_for;
};

std::string optional_rank(const brennisk::Brennisk& b) {
  return b.our_rank ? fmt::format("Some(({}, {}))", b.our_rank->first, b.our_rank->second) : "None";
}

// Needs b.result to be set, as it is dereferenced here; draw_result calls this only with a key
// that was built from an outcome.
void draw(engine::World& world, const brennisk::Brennisk& b, float x) {
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kResultPane);
  if (auto node = p.image_part(*b.result ? "icon_success.OZT" : "icon_failure.OZT", {x, 50.0f, 329.0f, 94.0f},
                               {0.0f, 0.0f, 328.0f, 93.0f}, 4))
    p.commands.entity(*node).insert(Banner{});
  p.image_part("icon_Rank_table.OZT", {230.0f, 150.0f, 196.0f, 141.0f}, {0.0f, 0.0f, 195.0f, 140.0f}, 4);
  p.image_part("icon_Rank_rank.OZT", {250.0f, 188.0f, 110.0f, 28.0f}, {0.0f, 0.0f, 110.0f, 27.0f}, 5);
  if (b.our_rank)
    p.image_part(fmt::format("icon_Rank_{}.OZT", brennisk::rank_letter(b.our_rank->first)), {370.0f, 188.0f, 29.0f, 28.0f},
                 {0.0f, 0.0f, 29.0f, 27.0f}, 5);
  p.image_part("icon_Rank_exp.OZT", {229.0f, 235.0f, 60.0f, 19.0f}, {0.0f, 0.0f, 60.0f, 19.0f}, 5);
  // The cap keeps the number at nine digits. At 15 units each from 289 they end at 424, just
  // inside the table's right edge at 426. With no rank yet, a single 0 is drawn.
  const std::uint32_t exp = std::min<std::uint32_t>(b.our_rank ? b.our_rank->second : 0, 999999999u);
  const std::string digits = std::to_string(exp);
  for (std::size_t k = 0; k < digits.size(); ++k)
    p.image_part(fmt::format("icon_Rank_{}.OZT", digits[k]), {289.0f + 15.0f * k, 235.0f, 15.0f, 19.0f},
                 {0.0f, 0.0f, 15.0f, 19.0f}, 5);
}

// Also dereferences b.result, so it may be called only while an outcome is held. Lines and style
// paragraphs are matched by position and must end up equal in number.
void post_heroes_box(engine::World& world, const brennisk::Brennisk& b) {
  using item_info::game_text;
  ui::Ask ask;
  ui::AskStyle style;
  std::vector<std::string> lines;
  lines.push_back(fmt::format("{}    {}    {}    {}", game_text(680), game_text(681), game_text(1973), game_text(1977)));
  style.paragraphs.push_back({kOrange, false});
  for (std::size_t i = 0; i < b.heroes.size(); ++i) {
    const auto& h = b.heroes[i];
    lines.push_back(fmt::format("{}      {}      {}      {}", i + 1, h.name, item_info::class_name(h.class_code), h.score));
    style.paragraphs.push_back({engine::colors::white, false});
  }
  // No paragraph is pushed for this line or the closing texts; the padding loop further down gives
  // them white.
  lines.emplace_back();
  if (*b.result) {
    lines.push_back(single_percent(game_text(2000)));
    lines.push_back(single_percent(game_text(2001)));
  } else {
    lines.push_back(game_text(2009));
  }
  while (style.paragraphs.size() < lines.size()) style.paragraphs.push_back({engine::colors::white, false});
  // The break goes before each line but the first, so the text has no empty last paragraph without
  // a style.
  for (std::size_t i = 0; i < lines.size(); ++i) ask.text += (i == 0 ? "" : "\n") + lines[i];
  ask.style = std::move(style);
  world.resource_mut<ui::Asks>().queue.push_back(std::move(ask));
  ORV_LOG(info, kLog, "brennisk: heroes box, {} heroes", b.heroes.size());
}

}  // namespace

std::optional<std::pair<float, float>> banner_at(std::int64_t f) {
  float x = 150.0f;
  std::int64_t pulse = f;
  // Slides in for frames 0 to 31, from -329 to 136, then rests at 150 until frame 399.
  if (f * 15 <= 479) {
    x = 15.0f * static_cast<float>(f) - 329.0f;
  } else if (f >= 400) {
    const std::int64_t g = f - 400;
    // The slide out takes frames 400 to 431, from 150 to 615. At frame 432, g is 32 and 480
    // exceeds the limit, so the banner is gone after 17.28 s.
    if (g * 15 > 479) return std::nullopt;
    x = 15.0f * static_cast<float>(g) + 150.0f;
    pulse = g;
  }
  // Brightness rises from 0.3 to 1.0 and falls back over 70 frames: frame 35 gives 1.0 and frame
  // 50 gives 0.7. The slide out begins the pulse anew through g.
  const std::int64_t e = (2 * pulse) % 140;
  const float bright = e <= 70 ? 0.3f + 0.01f * static_cast<float>(e) : 1.0f - 0.01f * static_cast<float>(e - 70);
  return std::pair{x, bright};
}

void draw_result(engine::World& world) {
  ResultMemory& memory = world.local<ResultMemory>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto& b = world.resource<brennisk::Brennisk>();
  const float now = world.resource<engine::Time>().elapsed_secs;
  std::optional<std::pair<float, float>> place;
  if (b.result && map != nullptr && map->record.map == brennisk::kFortressMap)
    place = banner_at(static_cast<std::int64_t>(std::floor((now - b.result_at) * 25.0f)));
  // The banner's position is left out on purpose of the key, so its movement causes no rebuild,
  // while a rank that arrives late does.
  const std::string key = place ? fmt::format("{} {} {}", *b.result, b.result_at, optional_rank(b)) : std::string();
  if (key != memory.key) {
    if (!key.empty()) ORV_LOG(info, kLog, "brennisk: result banner ({})", *b.result ? "success" : "failure");
    // Reached only when a banner that was up has gone, so an outcome whose banner never showed
    // posts no box. posted_for allows one box for each outcome, even if its banner comes up again.
    // An outcome cleared by a new state posts none.
    if (key.empty() && b.result && memory.posted_for != b.result_at) {
      memory.posted_for = b.result_at;
      post_heroes_box(world, b);
    }
    memory.key = key;
    if (key.empty()) {
      ui::Painter::begin(world, engine::text::kDefaultFont, kResultPane);
    } else {
      draw(world, b, place->first);
    }
  }
  if (!place) return;
  // Runs on each update the banner is up. The height, width and y repeat those in draw and must
  // change together with them.
  const canvas::Virt at = canvas::Virt::from_rect(place->first, 50.0f, 329.0f, 94.0f);
  for (auto [e, banner, rect] : world.query<const Banner, canvas::Virt>())
    if (rect != at) rect = at;
  for (auto [e, banner, image] : world.query<const Banner, engine::ImageNode>()) {
    // The brightness goes into the alpha, so the banner fades and does not darken.
    const engine::Color c = engine::Color::linear_rgba(1.0f, 1.0f, 1.0f, place->second);
    if (image.color != c) image.color = c;
  }
}

}  // namespace orv::brennisk_hud
