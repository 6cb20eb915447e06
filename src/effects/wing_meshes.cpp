/*
 * Turns a still wing's layout at one time into meshes in the wing model's own space.
 * build_wing_glow_meshes fetches the layout, gathers glows and ribbons into one geometry list per
 * texture and blend mode, then moves those lists into the meshes the wing keeps under the same
 * keys. Texture sizes for the glow quads come from a process-wide cache behind a mutex. The bones
 * must be posed beforehand, since this code only reads their positions.
 */
#include "effects/wing_meshes.hpp"

#include "assets/asset_context.hpp"
#include "assets/textures.hpp"
#include "effects/draw_batches.hpp"
#include "effects/draw_geometry.hpp"
#include "effects/records.hpp"
#include "paths/folders.hpp"

#include <cmath>
#include <mutex>
#include <string>

namespace orv::effects {
namespace {

// Sizes by full path: the few wing textures, each read once.
struct WingSizeCache {
  std::mutex lock;
  std::unordered_map<std::string, glm::vec2> sizes;
};
WingSizeCache& wing_size_cache() {
  static WingSizeCache cache;
  return cache;
}

// A straight ribbon of nine points from a to b, as the scene's ribbons are drawn.
Joint wing_ribbon_joint(const WingRibbon& r, glm::vec3 a, glm::vec3 b) {
  Joint j;
  j.texture = r.texture;
  j.max_points = 9;
  j.width = r.width;
  j.colour = r.colour;
  j.scroll = r.scroll ? 1 : 0;
  // Left at full length, so k / 8 of it gives nine evenly spaced points: k = 0 is a, k = 4 the
  // midpoint and k = 8 is b.
  const glm::vec3 direction = b - a;
  for (int k = 0; k <= 8; ++k) {
    const glm::vec3 p = a + direction * (static_cast<float>(k) / 8.0f);
    j.tail.push_back(standard_tail_point(p, direction, r.width));
  }
  return j;
}

}  // namespace

void push_wing_glow(BatchGeometry& out, const WingGlow& glow, glm::vec3 point, glm::vec3 right, glm::vec3 up,
                    glm::vec2 tex_size) {
  Sprite s = glow.sprite;
  s.life = 1;
  s.fade_out = 0.0f;
  s.fade_in = 0;
  s.float_up = false;
  s.tex_size = std::array<float, 2>{tex_size.x, tex_size.y};
  push_sprite_quad(out, s, point, right, up);
}

void push_wing_ribbon(BatchGeometry& out, const WingRibbon& ribbon, glm::vec3 a, glm::vec3 b, float scroll_t) {
  push_ribbon(out, wing_ribbon_joint(ribbon, a, b), glm::vec3(0.0f), scroll_t);
}

glm::vec2 wing_texture_size(assets::AssetContext& ctx, std::string_view texture) {
  WingSizeCache& cache = wing_size_cache();
  // Held through the load too, so two threads asking for the same new path cannot both read the
  // file.
  std::lock_guard guard(cache.lock);
  const std::filesystem::path path = paths::data_dir() / std::string(texture);
  const std::string key = path.string();
  if (auto it = cache.sizes.find(key); it != cache.sizes.end()) return it->second;
  // Kept when the load fails, and cached like a real size, so a missing file is not tried again.
  glm::vec2 size(64.0f);
  if (auto loaded = assets::load_texture(ctx, path, false)) {
    size = glm::vec2(static_cast<float>(loaded->width), static_cast<float>(loaded->height));
  }
  cache.sizes.emplace(key, size);
  return size;
}

void build_wing_glow_meshes(StillWing& wing, assets::AssetContext& ctx, glm::quat view, float t) {
  const WingGlowLayout layout = wing_glow_layout(wing.look_id, t);
  const glm::vec3 right = view * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 up = view * glm::vec3(0.0f, 1.0f, 0.0f);
  const std::size_t bone_count = wing.bones.size();

  std::vector<std::pair<WingBatchKey, BatchGeometry>> lists;
  auto list_for = [&](std::string_view texture, std::uint8_t mode) -> BatchGeometry& {
    const WingBatchKey key{texture, mode};
    for (auto& [k, g] : lists) {
      if (k == key) return g;
    }
    // May move the lists already there, so a returned reference is good only until the next
    // list_for call; the callers below use it at once.
    return lists.emplace_back(key, BatchGeometry{}).second;
  };

  for (const WingGlow& glow : layout.glows) {
    // Tested before the bone is indexed and before list_for, so a skipped glow neither reads past
    // the bones nor creates a list.
    if (glow.bone >= bone_count) continue;
    const glm::vec3 point(wing.bones[glow.bone][3]);
    push_wing_glow(list_for(glow.sprite.texture, glow.sprite.blend), glow, point, right, up,
                   wing_texture_size(ctx, glow.sprite.texture));
  }

  // Wraps once a second: t = 2500 gives 0.5.
  const float scroll_t = std::fmod(t, 1000.0f) / 1000.0f;
  for (const WingRibbon& r : layout.ribbons) {
    if (r.from_bone >= bone_count || r.to_bone >= bone_count) continue;
    push_wing_ribbon(list_for(r.texture, 0), r, glm::vec3(wing.bones[r.from_bone][3]),
                     glm::vec3(wing.bones[r.to_bone][3]), scroll_t);
  }

  for (auto& [key, geometry] : lists) {
    if (geometry.empty()) continue;
    auto it = wing.meshes.find(key);
    // The mesh is added once per key and its handle kept, so entities showing it see later
    // rebuilds without being touched.
    if (it == wing.meshes.end()) it = wing.meshes.emplace(key, ctx.meshes.add(empty_batch_mesh())).first;
    if (engine::Mesh* mesh = ctx.meshes.get_mut(it->second)) {
      mesh->positions = std::move(geometry.positions);
      mesh->uv0 = std::move(geometry.uvs);
      mesh->colors = std::move(geometry.colours);
      mesh->indices = std::move(geometry.indices);
      // Emptied so that no per-vertex data of another length stays beside the new positions.
      mesh->normals.clear();
      mesh->uv1.clear();
    }
  }
}

}  // namespace orv::effects
