/*
 * Shows where the hero is heading by rebuilding a small group of effects whenever the goal tile
 * changes. mark_move_target compares the MoveMarker resource with the goal it remembers and calls
 * build_move_marker for a new one. That function clears the previous marker before adding its own,
 * finding the old entities by their MarkerPart component and the old flares by marker_tag, so
 * whatever it adds must carry one of the two.
 */
#include "effects/world/move_marker.hpp"

#include "assets/asset_context.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects/kinds/marker_part.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player/records.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::size_t kMarkerGridSide = 256;

// The tile's walk attribute, when the map's grid has it.
std::optional<std::uint8_t> marker_tile_attribute(const FxContext& ctx, std::int32_t x, std::int32_t y) {
  if (ctx.map == nullptr) return std::nullopt;
  const auto& grid = ctx.map->terrain.attributes;
  // Expects x and y already checked to be from 0 to 255, since a negative x could wrap onto a tile
  // of another row. Tile (3, 2) is entry 515.
  const std::size_t at = static_cast<std::size_t>(y) * kMarkerGridSide + static_cast<std::size_t>(x);
  if (at >= grid.size()) return std::nullopt;
  return grid[at];
}

// One of the four yellow flares that circle above the tile; draws one value for its seed.
Joint marker_flare(glm::vec3 point) {
  const float u = fx_rand_unit();
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::BuffOrbit;
  j.params[0] = point.x;
  j.params[1] = point.y;
  j.params[2] = point.z + 10.0f;
  j.params[3] = 20.0f;   // radius
  j.params[4] = 40.0f;   // height swing
  j.params[5] = 100.0f;  // height offset
  // The clamp keeps a draw of 1.0 from giving 1000, so the seed is a whole number from 0 to 999.
  j.params[6] = std::trunc(std::clamp(1000.0f * u, 0.0f, 999.0f));  // seed
  j.texture = "Effect/flare01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 30;
  j.head_mode = 2;
  j.width = 5.0f;
  j.colour = {1.0f, 1.0f, 0.0f};
  j.life = 30;
  // The 110 is the 10 added to the centre height plus the height offset of 100.
  j.head = point + glm::vec3(0.0f, 0.0f, 110.0f);
  j.direction = {0.0f, 0.0f, 1.0f};
  j.marker_tag = 1;
  return j;
}

}  // namespace

// Returns false before anything is removed, so a refused tile leaves the old marker standing.
bool build_move_marker(FxContext& ctx, std::int32_t x, std::int32_t y, const glm::quat& facing) {
  // The unsigned cast lets one comparison per axis catch both ends: -1 becomes 4294967295 and is
  // refused.
  if (static_cast<std::uint32_t>(x) > 255u || static_cast<std::uint32_t>(y) > 255u) return false;
  const std::optional<std::uint8_t> attribute = marker_tile_attribute(ctx, x, y);
  // Only attribute values 0 and 1 get a marker; a tile with any higher bit set, or with no
  // attribute, is refused.
  if (!attribute || *attribute > 1) return false;

  // Entities are collected first and despawned afterwards, so the query is not disturbed while it
  // runs.
  std::vector<engine::Entity> old;
  for (auto [e, part] : ctx.world.query<const MarkerPart>()) old.push_back(e);
  for (const engine::Entity e : old) ctx.commands.entity(e).despawn();

  const glm::vec3 point{(static_cast<float>(x) + 0.5f) * 100.0f, (static_cast<float>(y) + 0.5f) * 100.0f, 0.0f};
  const glm::vec3 at{point.x, point.y, ground_at(ctx, point.x, point.y)};

  engine::Transform placed = engine::Transform::from_translation(at);
  placed.rotation = facing;
  placed.scale = glm::vec3(0.6f);
  // The result may be empty; the light and the tag are then skipped, and the other effects and
  // flares still appear.
  const std::optional<engine::Entity> model = spawn_effect_model_animated(
      ctx, "Effect/MoveTargetPosEffect.bmd", placed, 1, 0, 1.0f, 0.5f, glm::vec3(0.0f), 0);

  // This must precede the push of the new flares, which bear the same tag and would be erased with
  // the old ones.
  std::erase_if(ctx.scene.joints, [](const Joint& j) { return j.marker_tag == 1; });

  const glm::vec3 aim{0.0f, -1.0f, 0.0f};
  const engine::Entity spin = queue_fx_spawn(ctx, KindPart::of(FxKind::MarkerModel), 30, at, aim, std::nullopt, model);
  const engine::Entity pin =
      queue_fx_spawn(ctx, KindPart::of(FxKind::MarkerPin).set_f32(4, 1.8f), 30, at, aim, std::nullopt, std::nullopt);
  const engine::Entity impact = queue_fx_spawn(ctx, KindPart::of(FxKind::MarkerImpact).set_f32(4, 1.0f).set_f32(8, 1.0f),
                                               24, at, aim, std::nullopt, std::nullopt);
  if (model) ctx.commands.entity(*model).insert(assets::GroundLight{{1.0f, 0.7f, 0.3f}});

  for (int i = 0; i < 4; ++i) push_joint(ctx.scene, marker_flare(at));

  // The tag is how the next call finds these entities; one left untagged would not be cleared when
  // the goal moves.
  for (const engine::Entity e : {spin, pin, impact}) ctx.commands.entity(e).insert(MarkerPart{});
  if (model) ctx.commands.entity(*model).insert(MarkerPart{});
  return true;
}

void mark_move_target(engine::World& world) {
  const auto* marker = world.get_resource<player::MoveMarker>();
  if (marker == nullptr || !world.has_resource<Scene>()) return;
  std::optional<glm::quat> facing;
  int heroes = 0;
  for (auto [e, hero, place] : world.query<const player::Player, const engine::Transform>()) {
    ++heroes;
    facing = place.rotation;
  }
  // With exactly one hero `facing` is surely set. Otherwise the run ends with the remembered goal
  // untouched.
  if (heroes != 1) return;

  ShownMoveTarget& last = world.local<ShownMoveTarget>();
  if (!marker->shown) {
    // Forgetting the goal when the marker is hidden lets the same tile be marked again when it is
    // next shown.
    last.shown = false;
    return;
  }
  const auto [x, y] = marker->goal;
  if (last.shown && last.x == x && last.y == y) return;
  // Stored before the build and whatever its result, so a refused tile is not tried again on each
  // run.
  last = ShownMoveTarget{true, x, y};

  std::optional<assets::AssetContext> assets = assets::asset_context(world, "mark_move_target");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  build_move_marker(ctx, x, y, *facing);
}

void add_move_marker_systems(engine::App& app) {
  app.add_systems(engine::Update, mark_move_target).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
