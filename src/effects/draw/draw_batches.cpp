#include "effects/draw/draw_batches.hpp"
#include "effects/log_target.hpp"

#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/textures.hpp"
#include "effects/draw/draw_geometry.hpp"
#include "effects/items/weapon_blurs.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "paths/folders.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "world/terrain/frame_lights.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace orv::effects {
namespace {

// A batch key for the frame's grouping; the texture views are static text.
struct KeyView {
  std::string_view texture;
  std::uint8_t mode = 0;
  friend bool operator==(const KeyView&, const KeyView&) = default;
};
struct KeyHash {
  std::size_t operator()(const KeyView& k) const {
    return std::hash<std::string_view>{}(k.texture) * 31u + k.mode;
  }
};

// The same key by where its text lies: texture paths are static, so most lookups need no
// hashing of the text.
struct PlaceKey {
  const char* data = nullptr;
  std::size_t size = 0;
  std::uint8_t mode = 0;
  friend bool operator==(const PlaceKey&, const PlaceKey&) = default;
};
struct PlaceHash {
  std::size_t operator()(const PlaceKey& k) const {
    return std::hash<const void*>{}(k.data) ^ (k.size * 0x9E3779B97F4A7C15ull) ^ k.mode;
  }
};

struct Bucket {
  KeyView key;
  std::string name;  // the key in the scene's batch table
  BatchGeometry geometry;
};

// A batch table entry's mesh and whether it drew something last time.
struct Slot {
  engine::Entity entity;
  engine::Handle<engine::Mesh> mesh;
  bool used = false;
};

struct DrawState {
  std::unordered_map<KeyView, std::size_t, KeyHash> bucket_of;
  std::unordered_map<PlaceKey, std::size_t, PlaceHash> bucket_at;
  std::vector<Bucket> buckets;
  std::unordered_map<std::string, Slot> slots;
  std::unordered_map<std::string_view, glm::vec2> texture_sizes;
  PlaceKey last_place;  // the last key looked up: records of one texture come in runs
  std::size_t last_bucket = 0;
  BonePoses poses;
  std::string_view last_texture;  // the last texture whose size was looked up
  glm::vec2 last_texture_size{0.0f};
};

Bucket& bucket(DrawState& state, std::string_view texture, std::uint8_t mode) {
  const PlaceKey place{texture.data(), texture.size(), mode};
  if (place == state.last_place && state.last_place.data != nullptr) return state.buckets[state.last_bucket];
  if (auto hit = state.bucket_at.find(place); hit != state.bucket_at.end()) {
    state.last_place = place;
    state.last_bucket = hit->second;
    return state.buckets[hit->second];
  }
  const KeyView key{texture, mode};
  auto [it, added] = state.bucket_of.try_emplace(key, state.buckets.size());
  if (added) {
    Bucket b;
    b.key = key;
    b.name = std::string(texture) + '#' + std::to_string(mode);
    state.buckets.push_back(std::move(b));
  }
  state.bucket_at.emplace(place, it->second);
  state.last_place = place;
  state.last_bucket = it->second;
  return state.buckets[it->second];
}

// The batch's slot, unless the clear-out took its entity (or it never had one): such a slot is
// forgotten here too.
Slot* live_slot(DrawState& state, const Scene& scene, const std::string& name) {
  auto slot = state.slots.find(name);
  if (slot == state.slots.end()) return nullptr;
  const auto listed = scene.batches.find(name);
  if (listed == scene.batches.end() || listed->second != slot->second.entity) {
    state.slots.erase(slot);
    return nullptr;
  }
  return &slot->second;
}

// A texture's size in texels: 64 x 64 when the file cannot be read. Without an asset context the
// file is not looked at, so nothing is remembered: the next frame with one reads it.
std::optional<glm::vec2> texture_size(DrawState& state, assets::AssetContext* ctx, std::string_view texture) {
  // Sprites of one texture come in runs, and texture paths are static text.
  if (texture.data() == state.last_texture.data() && texture.size() == state.last_texture.size() &&
      texture.data() != nullptr) {
    return state.last_texture_size;
  }
  auto it = state.texture_sizes.find(texture);
  if (it != state.texture_sizes.end()) {
    state.last_texture = texture;
    state.last_texture_size = it->second;
    return it->second;
  }
  if (ctx == nullptr) return std::nullopt;
  glm::vec2 size(64.0f);
  if (auto loaded = assets::load_texture(*ctx, paths::data_dir() / std::string(texture), false)) {
    size = glm::vec2(static_cast<float>(loaded->width), static_cast<float>(loaded->height));
  }
  state.texture_sizes.emplace(texture, size);
  return size;
}

// The components of the entity the last anchor named: the records of one character come in runs.
struct AnchorMemo {
  engine::Entity entity{};
  bool valid = false;
  const engine::Transform* transform = nullptr;
  const assets::Animated* model = nullptr;
  LazyPose* pose = nullptr;
};

std::optional<glm::vec3> anchor_point_with(engine::World& world, const Anchor& anchor, BonePoses& poses,
                                           AnchorMemo& memo) {
  if (anchor.tag == Anchor::Tag::World) return glm::vec3(0.0f);
  if (!memo.valid || memo.entity != anchor.entity) {
    memo = AnchorMemo{anchor.entity, true, world.get<engine::Transform>(anchor.entity), nullptr, nullptr};
    if (memo.transform != nullptr) memo.model = world.get<assets::Animated>(anchor.entity);
  }
  const engine::Transform* tf = memo.transform;
  if (tf == nullptr) return std::nullopt;
  if (anchor.tag != Anchor::Tag::Bone) return tf->translation;
  if (memo.model == nullptr) return std::nullopt;
  if (memo.pose == nullptr) {
    auto [it, added] = poses.try_emplace(anchor.entity);
    if (added) it->second = &drawn_pose_of(world.init_resource<BodyPoses>(), anchor.entity, *memo.model);
    memo.pose = it->second;
  }
  const glm::mat4* bone = pose_bone(*memo.pose, anchor.bone);
  if (bone == nullptr) return tf->translation;
  const glm::vec3 local(*bone * glm::vec4(anchor.offset, 1.0f));
  return tf->rotation * (local * tf->scale) + tf->translation;
}

}  // namespace

engine::Mesh empty_batch_mesh() {
  engine::Mesh mesh;
  mesh.positions.assign(3, glm::vec3(0.0f));
  mesh.uv0.assign(3, glm::vec2(0.0f));
  mesh.colors.assign(3, glm::vec4(0.0f));
  mesh.indices = {0, 1, 2};
  return mesh;
}

engine::Handle<engine::StandardMaterial> sprite_batch_material(assets::AssetContext& ctx, std::string_view texture,
                                                                std::uint8_t mode) {
  const std::filesystem::path path = paths::data_dir() / std::string(texture);
  std::optional<assets::LoadedTexture> loaded;
  if (mode == 1) {
    loaded = assets::load_texture_variant_inv(ctx, path);
  } else if (mode == 3) {
    loaded = assets::load_texture_variant_scr(ctx, path);
  } else {
    loaded = assets::load_texture(ctx, path, false);
  }
  if (!loaded) ORV_LOG(warn, kLog, "effects: missing sprite texture {}", path.string());
  engine::StandardMaterial material;
  material.unlit = true;
  material.cull_mode = std::nullopt;  // quads and strips are seen from both sides
  if (loaded) material.base_color_texture = loaded->image;
  switch (mode) {
    case 1: material.alpha_mode = engine::AlphaMode::Multiply; break;
    case 2:
      material.alpha_mode = engine::AlphaMode::Mask;
      material.alpha_cutoff = 0.5f;
      break;
    case 4: material.alpha_mode = engine::AlphaMode::Blend; break;
    default: material.alpha_mode = engine::AlphaMode::Add; break;
  }
  return ctx.materials.add(std::move(material));
}

std::optional<glm::vec3> anchor_point(engine::World& world, const Anchor& anchor, BonePoses& poses) {
  AnchorMemo memo;
  return anchor_point_with(world, anchor, poses, memo);
}

void draw_effect_batches(engine::World& world) {
  auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!hero || !world.has_resource<Scene>()) return;
  const glm::vec3 origin = std::get<1>(*hero).translation;
  const std::uint32_t tick = world.has_resource<Clock>() ? world.resource<Clock>().tick_count : 0;
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const engine::Entity root = map ? map->root : engine::Entity{};
  Scene& scene = world.resource_mut<Scene>();

  // 1. The tick's ground lights light the terrain.
  bool any_light = false;
  for (const GroundLightRec& g : scene.ground_lights) any_light = any_light || g.tick == tick;
  if (any_light) {
    auto& lights = world.init_resource<world::TerrainLights>().lights;
    for (const GroundLightRec& g : scene.ground_lights) {
      if (g.tick == tick) lights.push_back(world::FrameLight{g.x, g.y, g.colour, g.range});
    }
  }

  // 2. The camera's axes in the map root's frame.
  glm::vec3 right(1.0f, 0.0f, 0.0f);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (auto cam = world.single<const engine::GlobalTransform>(engine::With<player::OrbitCam>{})) {
    const glm::mat4& m = std::get<1>(*cam).matrix;
    right = glm::normalize(glm::vec3(m[0]));
    up = glm::normalize(glm::vec3(m[1]));
  }
  if (const engine::GlobalTransform* rg = root.is_null() ? nullptr : world.get<engine::GlobalTransform>(root)) {
    const glm::mat3 to_root = glm::inverse(glm::mat3(rg->matrix));
    right = glm::normalize(to_root * right);
    up = glm::normalize(to_root * up);
  }

  DrawState& state = world.local<DrawState>();
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "draw_effect_batches");
  // Each batch lays this frame over the lists it drew last frame, taken back from its mesh.
  for (Bucket& b : state.buckets) {
    b.geometry.restart();
    Slot* slot = ctx ? live_slot(state, scene, b.name) : nullptr;
    if (slot == nullptr || !slot->used) continue;
    if (engine::Mesh* mesh = ctx->meshes.get_mut_untracked(slot->mesh.id())) b.geometry.take_back(*mesh);
  }
  BonePoses& poses = state.poses;  // this frame's; the table's memory is kept
  poses.clear();
  AnchorMemo memo;  // no entity is added or removed while the records are laid

  // 3, 4. Sprites.
  for (Sprite& s : scene.sprites) {
    s.drawn = true;
    if (!s.tex_size) {
      if (const std::optional<glm::vec2> size = texture_size(state, ctx ? &*ctx : nullptr, s.texture))
        s.tex_size = std::array<float, 2>{size->x, size->y};
    }
    const auto offset = anchor_point_with(world, s.anchor, poses, memo);
    if (!offset) continue;
    push_sprite_quad(bucket(state, s.texture, s.blend).geometry, s, *offset + s.pos - origin, right, up);
  }

  // 5. Ribbons.
  const engine::Time* time = world.get_resource<engine::Time>();
  const float scroll_t = scroll_phase(time ? time->elapsed_secs_f64 : 0.0);
  for (Joint& j : scene.joints) {
    j.drawn = true;
    if (j.tail.size() < 2) continue;
    const auto offset = anchor_point_with(world, j.anchor, poses, memo);
    if (!offset) continue;
    push_ribbon(bucket(state, j.texture, j.colour_mode).geometry, j, *offset - origin, scroll_t);
  }

  // 6, 7. The tick's rings and bands.
  const std::span<const float> heights = map ? std::span<const float>(map->terrain.heights) : std::span<const float>();
  for (const GroundRing& r : scene.rings) {
    if (r.tick == tick) push_ground_ring(bucket(state, r.texture, 0).geometry, r, heights, origin);
  }
  for (const Band& b : scene.bands) {
    if (b.tick == tick) push_band(bucket(state, b.texture, 0).geometry, b, origin);
  }

  // 8. The weapons' motion-blur bands.
  for (auto [e, blur] : world.query<const Blur>()) {
    if (blur.points.size() >= 2) push_blur_trail(bucket(state, blur.texture, 0).geometry, blur, origin);
  }

  // 9, 10. The meshes: batches with geometry hand this frame's lists to their meshes; those that
  // drew last time and have nothing now are emptied.
  if (!ctx) return;
  auto cmd = world.commands();
  for (Bucket& b : state.buckets) {
    Slot* slot = live_slot(state, scene, b.name);
    if (b.geometry.empty()) {
      if (slot != nullptr && slot->used) {
        if (engine::Mesh* mesh = ctx->meshes.get_mut(slot->mesh)) *mesh = empty_batch_mesh();
        slot->used = false;
      }
      continue;
    }
    if (slot == nullptr) {
      Slot made;
      made.mesh = ctx->meshes.add(empty_batch_mesh());
      const auto material = sprite_batch_material(*ctx, b.key.texture, b.key.mode);
      auto spawned = cmd.spawn(engine::Mesh3d{made.mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{material},
                               engine::Transform::from_translation(origin), engine::Visibility::Inherited,
                               engine::NoFrustumCulling{}, Batch{});
      if (!root.is_null()) spawned.insert(engine::ChildOf{root});
      made.entity = spawned.id();
      scene.batches[b.name] = made.entity;
      slot = &state.slots.emplace(b.name, made).first->second;
    }
    slot->used = true;
    if (engine::Mesh* mesh = ctx->meshes.get_mut(slot->mesh)) b.geometry.hand_to(*mesh);
  }
  for (auto& [name, slot] : state.slots) {
    const engine::Transform* tf = world.get<engine::Transform>(slot.entity);
    if (tf != nullptr && tf->translation != origin) world.get_mut<engine::Transform>(slot.entity)->translation = origin;
  }
}

}  // namespace orv::effects
