#pragma once
// The glows of the shining wing looks: for a look id and a time, the glows that sit on bones of
// the wing model and the ribbons strung between its bones. A pure table; the callers pose the
// wing, place each glow on its bone and build the meshes. Also the wing drawn still (a wing model
// shown without a bearer) that keeps its posed bones and its glow meshes.
#include "effects/machinery/scene.hpp"
#include "engine/asset/handle.hpp"
#include "engine/render/scene/mesh.hpp"
#include "orv/models/look_spec.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv::effects {

// One glow of a layout: a sprite template standing on a bone's own point (anchor world, life 2;
// the consumer places it).
struct WingGlow {
  std::uint64_t bone = 0;
  Sprite sprite;
};

// One ribbon from bone to bone.
struct WingRibbon {
  std::string_view texture;
  std::uint64_t from_bone = 0;
  std::uint64_t to_bone = 0;
  float width = 0.0f;         // full width, world units
  glm::vec3 colour{1.0f};     // clamped to 0..1 when drawn
  bool scroll = false;        // the texture runs along the ribbon with time
};

struct WingGlowLayout {
  std::vector<WingGlow> glows;
  std::vector<WingRibbon> ribbons;
};

// The layout of a look id at time t (ms). The id is compared whole and case-sensitive; an id
// that is not one of the five shining looks gives two empty lists.
WingGlowLayout wing_glow_layout(std::string_view look_id, float t);
// The same into a caller's lists (emptied first), so per-frame callers reuse their memory.
void wing_glow_layout_into(WingGlowLayout& out, std::string_view look_id, float t);

// The six pulsing glows of "wingOfDecay", one per bone in the given order, for the pulse
// x = |sin(0.003 t)|: "Effect/flare01.OZJ", life 2, size 1.5 + 0.2 x, colour
// (0.7 + 0.3 x, 0.5 + 0.3 x, 0.8 + 0.3 x), every other field as for every wing glow.
std::array<WingGlow, 6> ruin_wing_glows(const std::array<std::uint64_t, 6>& bones, float x);

// A batch key of a wing's meshes: (texture, blend mode). The texture is static text.
struct WingBatchKey {
  std::string_view texture;
  std::uint8_t mode = 0;
  friend bool operator==(const WingBatchKey&, const WingBatchKey&) = default;
};
struct WingBatchKeyHash {
  std::size_t operator()(const WingBatchKey& k) const {
    return std::hash<std::string_view>{}(k.texture) * 31u + k.mode;
  }
};

// A wing model drawn still: its posed bones (wing model space), its look id, and its glow meshes
// by batch key (filled by build_wing_glow_meshes).
struct StillWing {
  std::vector<glm::mat4> bones;
  std::string look_id;
  std::unordered_map<WingBatchKey, engine::Handle<engine::Mesh>, WingBatchKeyHash> meshes;
};

// The still wing of an item look when that look shines: the look must belong to an item (its
// group byte present), and its look id begin with "wing" and have a glow layout. The bones are
// taken over; nothing when the look does not shine.
std::optional<StillWing> still_wing_for(const LookSpec& look, std::vector<glm::mat4> bones);

}  // namespace orv::effects
