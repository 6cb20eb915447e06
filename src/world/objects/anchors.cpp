/*
 * Turns a map's placed objects into plain entities that carry effect markers. fire_anchors first
 * works out positions as plain data and spawn_fire_anchors then makes the entities, while torches
 * and glow sprites are spawned straight from their input. A point tied to a model goes from bone
 * space to model space through a matrix from bones_of, then to the world through the object's own
 * placement. Spawned entities become children of the root.
 */
#include "world/objects/anchors.hpp"

#include "assets/shading/textures.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "paths/folders.hpp"
#include "world/components.hpp"
#include "world/objects/fire_markers.hpp"
#include "world/objects/glow_sprites.hpp"

namespace orv::world {

namespace {

// Scale comes first, then rotation, then translation, so a model point follows the object's size
// and turn. Adding the position any earlier would scale and rotate it too.
glm::vec3 through_object(const PlacedObject& o, glm::vec3 model_point) {
  return o.position + placement_rotation(o.angles) * (model_point * o.scale);
}

struct BonePointRow {
  std::size_t bone;
  float distance;
};
constexpr BonePointRow kPufferBones[] = {{1, -20.0f}, {4, -80.0f}};

}  // namespace

// glm matrices are column-major: column 3 is the bone's origin and column 1 its y axis. The axis
// is not normalised, so a bone that carries scale stretches the distance too.
glm::vec3 bone_point(const glm::mat4& bone, float distance) {
  return glm::vec3(bone[3]) + glm::vec3(bone[1]) * distance;
}

std::vector<FireAnchor> fire_anchors(std::uint32_t folder, std::span<const PlacedObject> objects,
                                     const BonesOf& bones_of) {
  std::vector<FireAnchor> out;
  if (folder == 1) {
    for (const PlacedObject& o : objects) {
      if (o.kind == 131 || o.kind == 132) {
        out.push_back({AnchorKind::puffer, o.position, glm::vec3(8.0f), o.kind == 132, 0.0f});
      } else if (o.kind == 105) {
        const auto bones = bones_of(o.kind);
        // An object without a model gives no puffer, whereas a bone index past the end of the
        // skeleton drops just that one point.
        if (!bones) continue;
        for (const BonePointRow& row : kPufferBones) {
          if (row.bone >= bones->size()) continue;
          out.push_back({AnchorKind::puffer, through_object(o, bone_point((*bones)[row.bone], row.distance)),
                         glm::vec3(16.0f), false, 0.0f});
        }
      }
    }
  }
  if (folder == 11) {
    for (const PlacedObject& o : objects) {
      if (o.kind != 10) continue;
      const auto bones = bones_of(o.kind);
      // Bone 3 is read below, so at least four matrices are needed.
      if (!bones || bones->size() < 4) continue;
      out.push_back({AnchorKind::sparkler, through_object(o, glm::vec3((*bones)[3][3])), glm::vec3(0.0f), false, 0.0f});
    }
  }
  if (folder == 5) {
    for (const PlacedObject& o : objects) {
      if (o.kind == 24) out.push_back({AnchorKind::flame_spot, o.position, glm::vec3(0.0f), false, o.angles.z});
    }
  }
  if (folder == 8) {
    for (const PlacedObject& o : objects) {
      if (o.kind == 22) out.push_back({AnchorKind::bubbler, o.position, glm::vec3(0.0f), false, 0.0f});
    }
  }
  return out;
}

void spawn_torches(engine::Commands& cmd, engine::Entity root, std::span<const TorchPoint> torches) {
  for (const TorchPoint& torch : torches) {
    cmd.spawn(engine::Transform::from_translation(torch.position), engine::Visibility::Inherited,
              fire::Torch{torch.angles, false}, engine::ChildOf{root}, MapPart{});
  }
}

void spawn_fire_anchors(engine::Commands& cmd, engine::Entity root, std::span<const FireAnchor> anchors) {
  std::size_t flame_spots = 0;
  for (const FireAnchor& a : anchors) {
    // The shared components go in first; the switch then adds the one marker that tells the kinds
    // apart.
    auto e = cmd.spawn(engine::Transform::from_translation(a.position), engine::Visibility::Inherited,
                       engine::ChildOf{root}, MapPart{});
    switch (a.kind) {
      case AnchorKind::puffer: e.insert(fire::Puffer{a.size, a.flag}); break;
      case AnchorKind::sparkler: e.insert(fire::Sparkler{}); break;
      case AnchorKind::flame_spot:
        e.insert(fire::FlameSpot{a.angle});
        flame_spots += 1;
        break;
      case AnchorKind::bubbler: e.insert(fire::Bubbler{}); break;
    }
  }
  if (flame_spots > 0) ORV_LOG(info, "orv_client::world", "world: {} flame spots", flame_spots);
}

std::size_t spawn_glow_sprites(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root,
                               std::uint32_t folder, std::span<const PlacedObject> objects, const BonesOf& bones_of) {
  MeshHandle quad = ctx.meshes.add(engine::rectangle_mesh(1.0f, 1.0f));
  const std::filesystem::path data = paths::data_dir();
  std::size_t count = 0;
  // The index counts skipped objects as well, so the seed depends on an object's place in the full
  // list, and sprites of one object share it.
  for (std::size_t index = 0; index < objects.size(); ++index) {
    const PlacedObject& o = objects[index];
    const auto defs = glow_sprites_for(folder, o.kind);
    if (defs.empty()) continue;
    std::vector<glm::mat4> bones;
    // Posing is skipped when no definition names a bone; the empty list then makes
    // glow_sprite_position use the object's position.
    if (glow_needs_model(defs)) {
      auto posed = bones_of(o.kind);
      // A missing model drops the object's whole set of sprites, including definitions without a
      // bone.
      if (!posed) continue;
      bones = std::move(*posed);
    }
    // Glint keeps the address of def, which works because the span points into a static table and
    // not into a temporary.
    for (const GlowSpriteDef& def : defs) {
      float size = 64.0f;
      if (auto path = glow_texture_path(def)) {
        if (auto t = assets::load_texture(ctx, data / *path, false)) size = static_cast<float>(t->width);
      }
      // The glow system gives the sprite its look; until then it carries the default material.
      cmd.spawn(engine::Mesh3d{quad}, engine::MeshMaterial3d<engine::StandardMaterial>{},
                engine::Transform::from_translation(glow_sprite_position(def, o, bones)),
                fire::Glint{&def, size, o.angles.z, glow_seed(static_cast<std::uint32_t>(index))},
                engine::ChildOf{root}, MapPart{});
      count += 1;
    }
  }
  ORV_LOG(info, "orv_client::world", "world: {} glow sprites on the map's objects", count);
  return count;
}

}  // namespace orv::world
