// The gold mark on the ground under the locked target: a faint disk, a circle line and four turning
// chevrons, rebuilt each frame on the terrain under the map root.
#include "actors/actor.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "player/hero_access.hpp"
#include "touch/actor_points.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/ground_mesh.hpp"
#include "touch_core/lock_mark.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace orv::touch_play {
namespace {

// Full-strength opacity by piece number (disk, line, chevrons); the frame's fade and pulse scale
// it.
constexpr std::array<float, 3> kAlpha{0.08f, 0.85f, 0.9f};
// The disk gets a smaller lift than the line and chevrons, which keeps them from sharing its
// height.
constexpr std::array<float, 3> kLift{4.0f, 6.0f, 6.0f};

// Takes the buffers by move, so the ground mesh passed in is spent afterwards.
engine::Mesh to_mesh(touch::GroundMesh&& g) {
  engine::Mesh m;
  m.positions = std::move(g.vertices);
  m.indices = std::move(g.indices);
  m.constants = engine::VertexConstants{};
  return m;
}

// 0 the filled disk, 1 the circle line (a ribbon 0.012 tiles either side), 2 four small triangles
// r + 7 from the centre, their tips toward it, turning at 0.6 radians a second.
engine::Mesh piece_mesh(std::uint8_t piece, glm::vec2 c, float r, float now, const touch::HeightAt& h) {
  touch::GroundMesh m;
  m.lift = kLift[piece % 3];
  std::vector<glm::vec2> ring;
  if (piece == 0) {
    touch::ring_points(ring, 32, c, r);
    // A fan of triangles from the centre to each pair of neighbouring ring points. Nothing here
    // joins the last point back to the first, so the ring itself has to end where it began.
    // Writing i + 1 < size also keeps an empty ring from wrapping the unsigned count.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) touch::subdivide_triangle(m, {c, ring[i], ring[i + 1]}, h);
  } else if (piece == 1) {
    touch::ring_points(ring, 48, c, r);
    touch::ground_ribbon(m, ring, h, 0.012f);
  } else {
    // The angle comes straight from the clock, with no stored state; a full turn takes about 10.5
    // seconds.
    const float a = 0.6f * now;
    for (int k = 0; k < 4; ++k) {
      const float ak = a + k * std::numbers::pi_v<float> / 2.0f;
      const glm::vec2 out(std::cos(ak), std::sin(ak)), side(-out.y, out.x);
      // With r = 20 the tip is 27 from the centre and the base 37, the base being 10 wide.
      const glm::vec2 tip = c + (r + 7.0f) * out, back = tip + 10.0f * out;
      touch::subdivide_triangle(m, {tip, back + 5.0f * side, back - 5.0f * side}, h);
    }
  }
  return to_mesh(std::move(m));
}

// Each piece owns its mesh and material, because shape and opacity differ between pieces and are
// rewritten in place through these handles.
struct LockMark {
  std::uint8_t piece = 0;
  engine::Handle<engine::Mesh> mesh;
  engine::Handle<engine::StandardMaterial> material;
};

}  // namespace

// Runs in two stages: a call that finds no pieces spawns them hidden and stops, and later calls
// reshape them. Should the pieces ever be gone, the next call spawns them anew. When a resource is
// missing or no touch has happened, it returns early and leaves the pieces and the stored state as
// they were.
void show_lock_mark(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  const auto* time = world.get_resource<engine::Time>();
  const auto* fingers = world.get_resource<touch::Fingers>();
  if (!map || !meshes || !materials || !time || !fingers || !fingers->touched) return;
  // Copied out first, so the query is finished before the loop below writes to the world.
  std::vector<std::pair<engine::Entity, LockMark>> pieces;
  for (auto [e, mark] : world.query<const LockMark>()) pieces.emplace_back(e, mark);
  if (pieces.empty()) {
    for (std::uint8_t i = 0; i < 3; ++i) {
      engine::StandardMaterial mat;
      mat.base_color = engine::Color::srgba(1.0f, 0.812f, 0.353f, 0.0f);
      mat.alpha_mode = engine::AlphaMode::Blend;
      mat.unlit = true;
      mat.double_sided = true;
      mat.cull_mode = std::nullopt;
      mat.fog_enabled = false;
      LockMark mark{i, meshes->add(engine::Mesh{}), materials->add(std::move(mat))};
      world.commands().spawn(engine::Mesh3d{mark.mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{mark.material},
                             engine::Transform{}, engine::Visibility::Hidden, engine::NoFrustumCulling{}, mark,
                             engine::ChildOf{map->root});
    }
    return;
  }
  touch::LockMarkState& state = world.local<touch::LockMarkState>();
  // Stays empty without a target, or when the target's actor has no point; the step then gets no
  // goal and still returns a frame to draw.
  std::optional<std::pair<std::uint16_t, glm::vec2>> goal;
  // While a flick from the Target button previews a target, the mark shows that one.
  const bool previewing = fingers->target_finger && fingers->preview_found;
  std::optional<std::uint16_t> target;
  if (previewing) target = fingers->preview_id;
  else if (fingers->lock) target = fingers->lock_player;
  // The point is taken relative to the map root because the pieces are its children with an
  // identity transform, so their vertices are in the root's space.
  if (target)
    if (const auto at = actor_local_point(world, world.get<engine::GlobalTransform>(map->root), *target))
      goal = std::pair{*target, *at};
  const float now = time->elapsed_secs;
  // Stepped once per call, before the loop, so all three pieces share one centre, radius, fade and
  // pulse.
  const touch::LockMarkFrame f = touch::step_lock_mark(state, goal, now, time->delta_secs, previewing);
  const touch::HeightAt height = [&](float x, float y) { return player::ground_height(world, x, y); };
  for (const auto& [e, mark] : pieces) {
    // At zero fade the old mesh is kept, as the piece is hidden below anyway.
    if (engine::Mesh* mesh = meshes->get_mut(mark.mesh); mesh && f.fade > 0.0f)
      *mesh = piece_mesh(mark.piece, f.centre, f.radius, now, height);
    if (engine::StandardMaterial* mat = materials->get_mut(mark.material))
      mat->base_color.a = kAlpha[mark.piece % 3] * f.fade * f.pulse;
    world.set_if_neq(e, f.fade > 0.0f ? engine::Visibility::Visible : engine::Visibility::Hidden);
  }
}

}  // namespace orv::touch_play
