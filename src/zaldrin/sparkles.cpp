/*
 * Runs the glitter over the mix box for as long as the mix has sparkle time left. On each due tick
 * the system takes the elapsed time off the mix, removes the previous sprites and spawns a fresh
 * set from the box's grid, its items and the random state in the clock. Clock and materials live
 * as the system's local data, so they last from one run to the next. The additive shader has to be
 * registered under its asset id for the sprites' material to find it.
 */
#include "zaldrin/sparkles.hpp"

#include "assets/shading/effect_textures.hpp"
#include "assets/shading/textures.hpp"
#include "canvas/canvas.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/asset/shader_asset.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "orv/images/oz_texture.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_geometry.hpp"
#include "zaldrin/mix_flow.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>
#include <string_view>

namespace orv::zaldrin {
namespace {

const std::uint32_t kAdditiveFragment[] = {
#include "shaders/additive.frag.spv.inc"
};

// The order is the texture index that sparkle_sprites writes into each sprite.
constexpr std::array<std::string_view, 3> kSparkleTextures{"Shiny01.OZJ", "Shiny02.OZJ", "flare01.OZJ"};
// Six red steps times four green steps; sparkle_sprites picks a variant as a * 4 + b with a up to
// 5 and b up to 3.
constexpr std::size_t kVariants = 24;

// The 24 tinted materials of each texture that loaded, made once for the run.
struct SparkleMaterials {
  bool made = false;
  std::vector<std::vector<engine::Handle<Additive>>> lists;
};

// The Effect folder's pixels as they are read, an image of the sparkles' own render path.
std::optional<engine::Handle<engine::Image>> sparkle_image(engine::Assets<engine::Image>& images, std::string_view name) {
  std::optional<oz::OzImage> read = assets::read_effect_texture(name);
  if (!read || read->width == 0 || read->height == 0) return std::nullopt;
  engine::ImageData pixels;
  pixels.width = read->width;
  pixels.height = read->height;
  pixels.format = engine::ImageFormat::rgba8;
  pixels.pixels = std::move(read->pixels);
  return images.add(assets::texture_image(std::move(pixels), assets::game_sampler(false)));
}

void make_materials(engine::World& world, SparkleMaterials& m) {
  // Set before anything can fail, so missing textures are not read again on every tick.
  m.made = true;
  auto* images = world.get_resource_mut<engine::Assets<engine::Image>>();
  auto* store = world.get_resource_mut<engine::Assets<Additive>>();
  if (!images || !store) return;
  for (std::string_view name : kSparkleTextures) {
    const auto image = sparkle_image(*images, name);
    // A skipped texture moves the later lists down by one, which is why the system draws nothing
    // unless all three loaded.
    if (!image) continue;
    std::vector<engine::Handle<Additive>> list;
    for (std::size_t i = 0; i < kVariants; ++i) list.push_back(store->add(Additive{sparkle_tint(i), *image}));
    m.lists.push_back(std::move(list));
  }
}

bool zaldrin_box_placed(const windows::Open& open) {
  if (!windows::side_is(open, "zaldrin") || open.side->grids.empty()) return false;
  return item_slot_rect(open, open.side->grids.front().kind).has_value();
}

}  // namespace

engine::MaterialShaders Additive::shaders() { return {{}, engine::ShaderRef::from_asset(kAdditiveShader)}; }

engine::MaterialLayout Additive::layout() {
  engine::MaterialLayout l;
  // The slot numbers must agree with prepare: the tint at 0, the texture at 1, its sampler at 2.
  l.add(engine::MaterialBinding::uniform(0, sizeof(glm::vec4)))
      .add(engine::MaterialBinding::texture_view(1))
      .add(engine::MaterialBinding::sampler(2));
  return l;
}

void Additive::specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey&) {
  // The shader writes no coverage: a premultiplied blend then adds its colour to the target.
  for (engine::gpu::ColorTarget& t : desc.color_targets) {
    // The result is source + target x (1 - source alpha). With alpha 0, a source of 0.3 over 0.5
    // gives 0.8, so the target is never darkened.
    t.blend = true;
    t.color = {engine::gpu::BlendFactor::one, engine::gpu::BlendFactor::one_minus_src_alpha, engine::gpu::BlendOp::add};
    t.alpha = {engine::gpu::BlendFactor::one, engine::gpu::BlendFactor::one_minus_src_alpha, engine::gpu::BlendOp::add};
  }
}

void Additive::prepare(engine::MaterialOutput& out) const {
  out.uniform(0, colour);
  out.texture(1, image.id());
  // The image is bound a second time because its sampler is what slot 2 takes.
  out.texture(2, image.id());
}

glm::vec4 sparkle_tint(std::size_t i) {
  // Variant 9 has 9 / 4 = 2 and 9 % 4 = 1, so red 0.8 and green 0.5. Red reaches its cap at
  // variant 16, so 20..23 repeat the tints of 16..19.
  return {std::min(0.6f + 0.1f * static_cast<float>(i / 4), 1.0f), 0.4f + 0.1f * static_cast<float>(i % 4), 0.2f, 1.0f};
}

float sparkle_fraction(std::uint32_t& x) {
  // Zero is a fixed point of xorshift: without a seed every fraction would be 0. The state is
  // advanced in place, and the result runs from 0 to 0.9999, never 1.
  if (x == 0) x = 0x9E3779B9u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return static_cast<float>(x % 10000u) / 10000.0f;
}

std::vector<SparkleSprite> sparkle_sprites(std::uint32_t& state, const windows::WindowGrid& grid, float left, float top,
                                           float cell) {
  std::vector<SparkleSprite> out;
  // Guards the division by the column count below.
  if (grid.columns <= 0) return out;
  for (const auto& [slot, item] : grid.items) {
    const windows::CellSize size = windows::item_cell_size(item);
    // Slots count row by row: with 8 columns, slot 19 is column 3, row 2.
    const std::int32_t column = slot % grid.columns, row = slot / grid.columns;
    for (std::int32_t dy = 0; dy < size.h; ++dy) {
      for (std::int32_t dx = 0; dx < size.w; ++dx) {
        // Five draws are made per cell, in the order tint a, tint b, size, x, y; changing the
        // order changes the pattern that a given state yields. The min keeps the index in range
        // whatever the rounding.
        const auto a = std::min<std::size_t>(static_cast<std::size_t>(6.0f * sparkle_fraction(state)), 5);
        const auto b = std::min<std::size_t>(static_cast<std::size_t>(4.0f * sparkle_fraction(state)), 3);
        // A whole side from 5 to 14; the larger sprites below take three and six times it.
        const float s = std::floor(10.0f * sparkle_fraction(state)) + 5.0f;
        const float cx = (static_cast<float>(column + dx) + sparkle_fraction(state)) * cell + left;
        const float cy = (static_cast<float>(row + dy) + sparkle_fraction(state)) * cell + top;
        const std::size_t v = a * 4 + b;
        // All four sprites share centre and tint, so an item of 1 x 2 cells adds eight.
        out.push_back({0, cx, cy, s, false, v});
        out.push_back({0, cx, cy, s, true, v});
        out.push_back({1, cx, cy, 3.0f * s, true, v});
        out.push_back({2, cx, cy, 6.0f * s, false, v});
      }
    }
  }
  return out;
}

std::optional<windows::PanelRect> item_slot_rect(const windows::Open& open, std::uint8_t store_id) {
  if (!open.side) return std::nullopt;
  const auto grid = std::find_if(open.side->grids.begin(), open.side->grids.end(),
                                 [&](const windows::WindowGrid& g) { return g.kind == store_id; });
  if (grid == open.side->grids.end()) return std::nullopt;
  const windows::GridPlacement p = windows::trading_grid_placement(windows::dock_slots(open), *grid);
  if (!p.shown()) return std::nullopt;
  windows::PanelRect r{p.x, p.y, p.x + p.cell() * static_cast<float>(grid->columns),
                       p.y + p.cell() * static_cast<float>(grid->rows)};
  if (p.kind == windows::GridPlacement::Kind::Clipped) {
    // Intersects the whole grid with its visible part. Crossed edges mean that nothing of it
    // shows, which counts as not placed.
    r = {std::max(r.x0, p.clip.x0), std::max(r.y0, p.clip.y0), std::min(r.x1, p.clip.x1), std::min(r.y1, p.clip.y1)};
    if (r.x1 < r.x0 || r.y1 < r.y0) return std::nullopt;
  }
  return r;
}

std::optional<float> sparkle_tick(SparkleClock& clock, double now) {
  if (now < clock.next_tick) return std::nullopt;
  // Counted from now rather than from the missed due time, so a slow frame is not followed by a
  // burst of ticks.
  clock.next_tick = now + kSparkleTick;
  float dt = static_cast<float>(kSparkleTick);
  if (!clock.started) {
    clock.started = true;
    clock.run_start = now;
  } else {
    // Ticks at 10.00 and 10.05 take off 0.05 s, while a stall of 2 s takes off just 0.25, so one
    // long frame cannot swallow the run.
    dt = std::clamp(static_cast<float>(now - clock.last_tick), 0.0f, 0.25f);
  }
  clock.last_tick = now;
  return dt;
}

void tick_mix_sparkles(Mix& mix, const windows::Open& open, float dt) {
  if (mix.sparkle_left <= 0.0f) return;
  if (!zaldrin_box_placed(open)) {
    mix.sparkle_left = 0.0f;  // the box is gone: held answers go out at once
    return;
  }
  // May end slightly below zero, so the end of a run is tested with <= 0.
  mix.sparkle_left -= std::clamp(dt, 0.0f, 0.25f);
}

void add_additive_shader(engine::World& world) {
  auto* shaders = world.get_resource_mut<engine::Assets<engine::Shader>>();
  if (!shaders) return;
  shaders->insert(kAdditiveShader, engine::Shader{std::string(kAdditiveShaderPath), {},
                                                  std::vector<std::uint32_t>(std::begin(kAdditiveFragment), std::end(kAdditiveFragment))});
}

void despawn_sparkles(engine::World& world) {
  std::vector<engine::Entity> old;
  // The entities are gathered first, so the query is finished before any despawn is issued.
  for (auto [e, marker] : world.query<const Sparkle>()) old.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : old) commands.entity(e).despawn();
}

void mix_sparkle_system(engine::World& world) {
  SparkleClock& clock = world.local<SparkleClock>();
  auto* mix = world.get_resource_mut<Mix>();
  const auto* open = world.get_resource<windows::Open>();
  if (!mix || !open) return;
  if (mix->sparkle_left <= 0.0f) {
    clock.started = false;
    return;
  }
  const auto* time = world.get_resource<engine::Time>();
  const double now = time ? time->elapsed_secs_f64 : 0.0;
  const std::optional<float> dt = sparkle_tick(clock, now);
  // Between ticks the sprites already spawned stay as they are.
  if (!dt) return;
  tick_mix_sparkles(*mix, *open, *dt);
  // Comes before the early returns below, so the last sprites also go when the box has closed or
  // the time has run out.
  despawn_sparkles(world);
  if (!zaldrin_box_placed(*open)) {
    clock.started = false;
    return;
  }
  if (mix->sparkle_left <= 0.0f) {
    ORV_LOG(info, kMixLog, "mix: sparkles end after {:.2f}s", now - clock.run_start);
    clock.logged = false;
    clock.started = false;
    return;
  }
  SparkleMaterials& materials = world.local<SparkleMaterials>();
  if (!materials.made) make_materials(world, materials);
  if (materials.lists.size() < kSparkleTextures.size()) return;
  const windows::WindowGrid& grid = open->side->grids.front();
  const std::optional<windows::PanelRect> rect = item_slot_rect(*open, grid.kind);
  if (!rect || grid.columns <= 0) return;
  const float cell = (rect->x1 - rect->x0) / static_cast<float>(grid.columns);
  // The angle repeats every 100 ms and advances 20 degrees per whole millisecond: at 12.3455 s the
  // remainder is 45, giving 900 degrees, which is a half turn.
  const double ms = std::fmod(now * 1000.0, 100.0);
  const float theta = static_cast<float>(20.0 * std::floor(ms)) * std::numbers::pi_v<float> / 180.0f;
  const std::vector<SparkleSprite> sprites = sparkle_sprites(clock.random, grid, rect->x0, rect->y0, cell);
  auto commands = world.commands();
  for (const SparkleSprite& s : sprites) {
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    engine::UiTransform turn;
    turn.rotation = s.rotated ? theta : 0.0f;
    // Sprites carry their centre while the rectangle wants its corner, hence the half side.
    // Ignoring picks lets the pointer reach the items underneath.
    commands.spawn(node, canvas::Virt::from_rect(s.cx - s.side / 2.0f, s.cy - s.side / 2.0f, s.side, s.side),
                   engine::MaterialNode<Additive>{materials.lists[s.texture][s.variant]}, turn, engine::GlobalZIndex{9},
                   engine::Pickable::ignore(), Sparkle{});
  }
  if (!clock.logged) {
    clock.logged = true;
    ORV_LOG(info, kMixLog, "mix: sparkles on {} sprites, added", sprites.size());
  }
}

}  // namespace orv::zaldrin
