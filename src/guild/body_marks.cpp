/*
 * Keeps one textured square per marked character in step with the world. draw_guild_marks first
 * gathers the animated characters and the hero as Wearer entries, then settles each one: marks of
 * another guild are despawned, a fitting one is updated in place, and a missing one is spawned as
 * a child. The placement goes from the posed bone through mark_matrix to transform_of, which turns
 * the matrix into a Transform. MarkState lives on between runs and holds the shared mesh and one
 * material per picture.
 */
#include "guild/body_marks.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/pose_through.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "guild/guild_core.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <unordered_map>

namespace orv::guild {
namespace {

constexpr std::size_t kMarkBone = 26;

struct Corner {
  glm::vec3 position;
  glm::vec2 uv;
};

// Six vertices are written per face without an index list, so corners used by both triangles are
// repeated. The order decides the winding and has to agree with the normal.
void face(engine::Mesh& mesh, const std::array<Corner, 4>& c, const std::array<int, 6>& order, glm::vec3 normal) {
  for (int i : order) {
    mesh.positions.push_back(c[static_cast<std::size_t>(i)].position);
    mesh.normals.push_back(glm::normalize(normal));
    mesh.uv0.push_back(c[static_cast<std::size_t>(i)].uv);
  }
}

// One square in the vertical plane through z and (1, 1, 0), 10√2 wide and 14 high, each side its
// own two triangles (back faces are culled), the picture unmirrored from behind.
engine::Mesh mark_mesh() {
  const glm::vec3 a(-5, -5, -7), b(5, 5, -7), c(5, 5, 7), d(-5, -5, 7);
  engine::Mesh mesh;
  // The winding 0, 1, 2 gives the cross product (140, -140, 0), which points along the normal (1,
  // -1, 0). The second face reverses the order and swaps u, so both sides show the picture the
  // same way round.
  face(mesh, {{{a, {0, 1}}, {b, {1, 1}}, {c, {1, 0}}, {d, {0, 0}}}}, {0, 1, 2, 0, 2, 3}, {1, -1, 0});
  face(mesh, {{{a, {1, 1}}, {b, {0, 1}}, {c, {0, 0}}, {d, {1, 0}}}}, {0, 2, 1, 0, 3, 2}, {-1, 1, 0});
  return mesh;
}

// Splits a matrix into translation, rotation and scale; shear has no place in the result.
engine::Transform transform_of(const glm::mat4& m) {
  engine::Transform t;
  t.translation = glm::vec3(m[3]);
  glm::vec3 cols[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
  t.scale = {glm::length(cols[0]), glm::length(cols[1]), glm::length(cols[2])};
  // A quaternion cannot hold a mirroring, so a negative determinant goes into the x scale. Columns
  // (-2, 0, 0), (0, 2, 0), (0, 0, 2) give scale (-2, 2, 2), and dividing by it leaves the identity
  // rotation.
  if (glm::dot(glm::cross(cols[0], cols[1]), cols[2]) < 0.0f) t.scale.x = -t.scale.x;
  glm::mat3 r;
  // A column of zero length stays zero here instead of being divided by zero.
  for (int i = 0; i < 3; ++i) r[i] = t.scale[i] != 0.0f ? cols[i] / t.scale[i] : glm::vec3(0.0f);
  t.rotation = glm::normalize(glm::quat_cast(r));
  return t;
}

// The first Euler angle in Z-Y-X order of a rotation: its turn about z.
float heading_of(const glm::quat& q) {
  // A quarter turn about z has w = z = 0.7071, so this is atan2(1, 0), which is 90 degrees.
  return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

struct MarkState {
  std::optional<engine::Handle<engine::Mesh>> mesh;
  std::unordered_map<engine::AssetId, engine::Handle<engine::StandardMaterial>> materials;
  // A scratch buffer filled anew for each wearer that gets as far as posing; it is kept here to
  // reuse its memory.
  std::vector<glm::mat4> bones;
};

// An entry without a guild still matters: it passes through the same loop so that a mark left from
// before is taken off.
struct Wearer {
  engine::Entity entity;
  std::optional<std::int32_t> guild;
  std::string who;
  bool long_armour = false;
};

}  // namespace

bool marks_allowed_on(std::uint16_t map) { return !(map == 53 || (map >= 18 && map <= 23)); }

glm::mat4 mark_matrix(const glm::mat4& bone, float heading, bool long_armour) {
  constexpr float kPi = 3.14159265358979f;
  const glm::quat fixed(0.707733f, 0.593858f, 0.293153f, -0.245984f);  // (w, x, y, z)
  // The fixed turn acts first, then the turn about z by the heading plus 135 degrees, and the
  // bone's matrix last.
  const glm::quat q = glm::normalize(glm::angleAxis(heading + 3 * kPi / 4, glm::vec3(0, 0, 1)) * fixed);
  glm::mat4 m = bone * glm::mat4_cast(q);
  const float d = long_armour ? -18.0f : -10.0f;
  // The offset runs along the bone's own axes, so it follows the animation. With an identity bone
  // the mark sits at (20, -5, -10), or at (20, -5, -18) with the long armour.
  m[3] = glm::vec4(glm::vec3(bone[3]) + 20.0f * glm::vec3(bone[0]) - 5.0f * glm::vec3(bone[1]) + d * glm::vec3(bone[2]), 1.0f);
  return m;
}

void draw_guild_marks(engine::World& world) {
  MarkState& state = world.local<MarkState>();
  const Guild& g = world.resource<Guild>();
  const auto* terrain = world.get_resource<world::TerrainMap>();
  // Without a terrain map the marks count as allowed.
  const bool allowed = !terrain || marks_allowed_on(terrain->record.map);
  std::vector<Wearer> wearers;
  for (auto [e, actor] : world.query<const actors::Actor>(engine::With<assets::Animated>{})) {
    Wearer w{e, std::nullopt, actor.name + " (" + std::to_string(actor.index) + ")", false};
    if (actor.kind == actors::ActorKind::Player)
      if (const auto it = g.members.find(actor.index); it != g.members.end()) w.guild = it->second.guild_id;
    w.long_armour = !actor.look[3].empty() && actor.look[3].group == 8 && actor.look[3].index == 20;
    wearers.push_back(std::move(w));
  }
  for (auto [e, hero] : world.query<const player::Player>(engine::With<assets::Animated>{}, engine::Without<actors::Actor>{})) {
    Wearer w{e, std::nullopt, "us", hero.worn[3].holds(8, 20)};
    if (g.hero_in_guild) w.guild = g.hero_guild_id;
    wearers.push_back(std::move(w));
  }
  for (Wearer& w : wearers) {
    // A forbidden map, an unknown guild record and a record without a picture all end as "no
    // guild", which also removes a mark already worn.
    if (w.guild && (!allowed || !g.guilds.contains(*w.guild) || !g.guilds.at(*w.guild).image)) w.guild.reset();
    const auto wanted = w.guild ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*w.guild)) : std::nullopt;
    std::optional<engine::Entity> kept;
    if (const auto* children = world.get<engine::Children>(w.entity))
      for (engine::Entity child : children->entities)
        if (const auto* mark = world.get<BodyMark>(child)) {
          if (wanted && mark->guild == *wanted) kept = child;
          else world.commands().entity(child).despawn();
        }
    if (!wanted) continue;
    const auto* model = world.get<assets::Animated>(w.entity);
    // Bone 26 needs at least 27 bones. A model that is missing or too small skips the rest, and a
    // fitting mark it already has stays as it was.
    if (!model || !model->model || model->model->bones.size() <= kMarkBone) continue;
    assets::pose_model_bones_through(state.bones, *model, kMarkBone);
    if (state.bones.size() <= kMarkBone) continue;
    const auto* place = world.get<engine::Transform>(w.entity);
    const float heading = place ? heading_of(place->rotation) : 0.0f;
    const engine::Transform local = transform_of(mark_matrix(state.bones[kMarkBone], heading, w.long_armour));
    const engine::Handle<engine::Image>& image = *g.guilds.at(*w.guild).image;
    // Keyed by the picture, not the guild: wearers with the same picture share a material, and a
    // new picture for a guild gets its own.
    auto cached = state.materials.find(image.id());
    if (cached == state.materials.end()) {
      engine::StandardMaterial material;
      material.base_color_texture = image;
      material.unlit = true;
      material.alpha_mode = engine::AlphaMode::Mask;
      // mark_pixels gives alpha 0 or 255, so this cutoff drops the empty cells and keeps the
      // coloured ones.
      material.alpha_cutoff = 0.5f;
      auto& materials = world.init_resource<engine::Assets<engine::StandardMaterial>>();
      cached = state.materials.emplace(image.id(), materials.add(std::move(material))).first;
    }
    const engine::Handle<engine::StandardMaterial> material = cached->second;
    if (kept) {
      // Compared before get_mut, so a mark that has not moved is not written to.
      if (const auto* t = world.get<engine::Transform>(*kept); t && !(*t == local)) *world.get_mut<engine::Transform>(*kept) = local;
      if (const auto* m = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(*kept); m && !(m->material == material)) {
        world.get_mut<engine::MeshMaterial3d<engine::StandardMaterial>>(*kept)->material = material;
        ORV_LOG(info, kLog, "guild: mark of guild {} redrawn (a new picture came)", *wanted);
      }
      continue;
    }
    if (!state.mesh) state.mesh = world.init_resource<engine::Assets<engine::Mesh>>().add(mark_mesh());
    world.commands().spawn(engine::Mesh3d{*state.mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{material}, local,
                           BodyMark{*wanted}, engine::ChildOf{w.entity});
    ORV_LOG(info, kLog, "guild: mark of guild {} drawn on {}", *wanted, w.who);
  }
}

}  // namespace orv::guild
