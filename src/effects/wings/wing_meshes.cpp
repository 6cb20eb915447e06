/*
 * Rebuilds a still wing's glow meshes while reusing memory from one call to the next.
 * build_wing_glow_meshes fills a per-thread layout, sorts its glows and ribbons into per-thread
 * geometry lists by texture and blend mode, and hands the filled lists to the wing's meshes.
 * Texture sizes are looked up in a mutex-guarded cache shared by all threads, with a small
 * per-call table in front of it. The working lists carry no results between calls, only their
 * storage.
 */
#include "effects/wings/wing_meshes.hpp"

#include "assets/asset_context.hpp"
#include "assets/shading/textures.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/draw/draw_geometry.hpp"
#include "paths/folders.hpp"

#include <algorithm>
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

float wing_clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The lists of one call, kept between calls so their memory is reused (swapped with the meshes').
struct WingLists {
  std::vector<std::pair<WingBatchKey, BatchGeometry>> lists;
  // Entries before this index belong to the current call; later ones hold old keys and are kept
  // just for their memory.
  std::size_t used = 0;
};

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

void push_wing_ribbon(BatchGeometry& out, const WingRibbon& ribbon, glm::vec3 a, glm::vec3 b, float scroll_t,
                      std::vector<LinkFrame>& scratch) {
  const glm::vec4 c(wing_clamp01(ribbon.colour.r), wing_clamp01(ribbon.colour.g), wing_clamp01(ribbon.colour.b), 1.0f);
  // The pair is u at the first cross-section and the step to the next. Scrolling doubles both and
  // subtracts scroll_t: at 0.5, u runs from 1.75 to -0.25 over the eight steps. A full cycle
  // shifts u by exactly 1, so on a repeating texture the wrap does not show.
  const LinkTexture along = ribbon.scroll ? LinkTexture{2.0f * 9.0f / 8.0f - scroll_t, -2.0f / 8.0f}
                                          : LinkTexture{9.0f / 8.0f, -1.0f / 8.0f};
  push_joint_link(out, a, b, ribbon.width, c, along, scratch);
}

glm::vec2 wing_texture_size(assets::AssetContext& ctx, std::string_view texture) {
  WingSizeCache& cache = wing_size_cache();
  // Covers lookup, load and insert together, so a path is loaded once even when threads ask for it
  // at the same moment.
  std::lock_guard guard(cache.lock);
  const std::filesystem::path path = paths::data_dir() / std::string(texture);
  const std::string key = path.string();
  if (auto it = cache.sizes.find(key); it != cache.sizes.end()) return it->second;
  glm::vec2 size(64.0f);
  if (auto loaded = assets::load_texture(ctx, path, false)) {
    size = glm::vec2(static_cast<float>(loaded->width), static_cast<float>(loaded->height));
  }
  // The 64 x 64 fallback is stored as well, so a failed load is not repeated every frame.
  cache.sizes.emplace(key, size);
  return size;
}

void build_wing_glow_meshes(StillWing& wing, assets::AssetContext& ctx, glm::quat view, float t) {
  // Per thread, so concurrent calls do not share it; wing_glow_layout_into empties it before
  // filling.
  thread_local WingGlowLayout layout;
  wing_glow_layout_into(layout, wing.look_id, t);
  const glm::vec3 right = view * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 up = view * glm::vec3(0.0f, 1.0f, 0.0f);
  const std::size_t bone_count = wing.bones.size();

  thread_local WingLists scratch;
  scratch.used = 0;
  std::array<glm::vec2, 8> sizes{};  // per list, for the glows
  // Gives an index rather than a reference, because emplace_back may move the lists when a new key
  // arrives.
  auto list_for = [&](std::string_view texture, std::uint8_t mode) -> std::size_t {
    const WingBatchKey key{texture, mode};
    for (std::size_t i = 0; i < scratch.used; ++i) {
      if (scratch.lists[i].first == key) return i;
    }
    if (scratch.used == scratch.lists.size()) scratch.lists.emplace_back();
    scratch.lists[scratch.used].first = key;
    scratch.lists[scratch.used].second.restart();
    // A negative width marks the size as not looked up yet for this key.
    if (scratch.used < sizes.size()) sizes[scratch.used] = glm::vec2(-1.0f);
    return scratch.used++;
  };

  for (const WingGlow& glow : layout.glows) {
    if (glow.bone >= bone_count) continue;
    const std::size_t i = list_for(glow.sprite.texture, glow.sprite.blend);
    // Glows in one list share a texture, so the first lookup serves the others. Lists past the
    // eighth have no slot and ask the locked cache for each glow.
    glm::vec2 size = i < sizes.size() ? sizes[i] : glm::vec2(-1.0f);
    if (size.x < 0.0f) {
      size = wing_texture_size(ctx, glow.sprite.texture);
      if (i < sizes.size()) sizes[i] = size;
    }
    push_wing_glow(scratch.lists[i].second, glow, glm::vec3(wing.bones[glow.bone][3]), right, up, size);
  }

  const float scroll_t = std::fmod(t, 1000.0f) / 1000.0f;
  thread_local std::vector<LinkFrame> frames;
  for (const WingRibbon& r : layout.ribbons) {
    if (r.from_bone >= bone_count || r.to_bone >= bone_count) continue;
    push_wing_ribbon(scratch.lists[list_for(r.texture, 0)].second, r, glm::vec3(wing.bones[r.from_bone][3]),
                     glm::vec3(wing.bones[r.to_bone][3]), scroll_t, frames);
  }

  // Stops at used: lists beyond it are left from earlier calls and must not reach this wing.
  for (std::size_t i = 0; i < scratch.used; ++i) {
    auto& [key, geometry] = scratch.lists[i];
    // A key without geometry is passed over, so a mesh it already has keeps its last contents.
    if (geometry.empty()) continue;
    auto it = wing.meshes.find(key);
    if (it == wing.meshes.end()) it = wing.meshes.emplace(key, ctx.meshes.add(empty_batch_mesh())).first;
    // The mesh's old lists come back to be laid over by a later call.
    if (engine::Mesh* mesh = ctx.meshes.get_mut(it->second)) geometry.hand_to(*mesh);
    // After the hand-over the list holds the mesh's old data, so it is reset before another wing
    // uses it.
    geometry.restart();
  }
}

}  // namespace orv::effects
