/*
 * Turns a mesh's look, words and texture name into a drawing rule, and from that into vertex
 * colours and batching keys. texture_alpha_rule comes first: its TextureRule picks the branch in
 * object_vertex_colour and, through takes_moving_look, decides whether batch_key keeps type and
 * variant apart. For shared sets, set_light_vector supplies the light that set_vertex_shade
 * expects. Nothing here keeps state between calls.
 */
#include "world/objects/object_shading.hpp"

#include "assets/shading/texture_names.hpp"
#include "shell/text.hpp"
#include "world/objects/object_classes.hpp"
#include "world/objects/placement.hpp"
#include "world/saturating.hpp"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace orv::world {
namespace {

// The stem of a lower-cased name: after the last '/' or '\', before the last '.'.
std::string_view stem_of(std::string_view name) {
  // The folder part goes first, so a dot in a folder name is not taken for the extension:
  // "a.b/wall" gives "wall".
  if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return name;
}

bool only_hnrs(std::string_view part) {
  return !part.empty() &&
         std::all_of(part.begin(), part.end(), [](char c) { return c == 'h' || c == 'n' || c == 'r' || c == 's'; });
}

// Some part of the stem after an '_' is made only of H, N, R, S and holds an S.
bool unshaded_by_name(std::string_view stem) {
  std::size_t at = stem.find('_');
  while (at != std::string_view::npos) {
    // Text before the first '_' is never tested: "wall_hn_rs" matches through "rs", while "hrs"
    // alone does not.
    const std::size_t next = stem.find('_', at + 1);
    const std::string_view part = stem.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    if (only_hnrs(part) && part.find('s') != std::string_view::npos) return true;
    at = next;
  }
  return false;
}

void mix(std::size_t& seed, std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

std::string object_model_folder(std::uint32_t folder, std::uint16_t type) {
  if (type >= 24000 && type <= 24038) return "Item";
  if (type >= 8000 && type <= 15999) return fmt::format("Object{}", (type - 8000) / 200);
  if (type >= 16000 && type <= 23999) return fmt::format("Object{}", (type - 16000) / 200);
  return fmt::format("Object{}", folder);
}

std::string_view mesh_texture_name(std::uint32_t folder, std::uint16_t type, std::size_t mesh_index,
                                   std::string_view stored_name) {
  if (folder == 31 && type == 12 && mesh_index == 1) return "flag.tga";
  return stored_name;
}

std::optional<TextureRule> texture_alpha_rule(const std::optional<ObjectLook>& look, std::size_t mesh_index,
                                              MeshWords words, std::string_view texture_name) {
  if ((words.draw & 1u) == 0) return std::nullopt;
  // stem is a view into low, so this copy has to outlive it.
  const std::string low = shell::ascii_lower(texture_name);
  const std::string_view stem = stem_of(low);
  if (stem.starts_with("hid")) return std::nullopt;
  TextureRule rule;
  bool name_test = true;
  if (look) {
    const auto& s = look->select;
    // s4 = 1 limits the object to the mesh with index s5; its other meshes are not drawn.
    if (s[4] == 1 && mesh_index != s[5]) return std::nullopt;
    // Read as signed, s1 values 0x80 to 0xfe match any mesh number. 0xff is -1, which is not below
    // -1, so it is compared as the plain number 255.
    rule.flat = s[0] == 1 && (static_cast<std::int8_t>(s[1]) < -1 || words.number == s[1]);
    if (s[2] == 1 && mesh_index == s[3]) {
      rule.unshaded = true;
      name_test = false;
    }
  }
  if (name_test && unshaded_by_name(stem)) rule.unshaded = true;
  // The name can add flat but not remove it: a match from the look stands.
  if (!rule.flat) rule.flat = assets::texture_name_flags(low).suffix_r;
  return rule;
}

// The row for folder 39, type 10 ends in bytes 01 02, so its mesh 2 is the one reported here.
bool mesh_only_in_copies(const std::optional<ObjectLook>& look, std::size_t mesh_index) {
  return look && look->select[6] == 1 && mesh_index == look->select[7];
}

float object_vertex_shade(glm::vec3 n, float scale) {
  return std::max(0.2f, 0.4f + 0.8f * scale * (1.3f * n.x + 2.0f * n.z));
}

// n stays in model space, because set_light_vector has already turned the light by the inverse
// rotation and multiplied in the scale.
float set_vertex_shade(glm::vec3 n, glm::vec3 v) { return std::max(0.2f, 0.4f + 0.8f * glm::dot(n, v)); }

// flat wins when both flags are set. The cap matters because a shade can exceed 1: an upward
// normal at scale 1 gives 0.4 + 1.6 = 2.
glm::vec3 object_vertex_colour(glm::vec3 colour, TextureRule rule, float look_factor, float shade) {
  glm::vec3 c = rule.flat ? colour * look_factor : rule.unshaded ? colour : colour * shade;
  return glm::min(c, glm::vec3(1.0f));
}

glm::vec3 shade_capped(float shade, glm::vec3 colour) { return glm::min(glm::vec3(shade), colour); }

glm::vec3 shade_scaled(float shade, glm::vec3 colour) { return glm::min(glm::vec3(1.0f), shade * colour); }

bool lit_by_ground_per_vertex(std::uint16_t type) { return type >= 24100 && type <= 24105; }

glm::vec3 ground_lit_vertex_colour(glm::vec3 ground_light, float light_add, glm::vec3 tint, float shade) {
  return glm::min(glm::vec3(1.0f), (ground_light + glm::vec3(light_add)) * tint * shade);
}

glm::vec3 set_light_vector(glm::vec3 angles_degrees, float rounded_scale) {
  const glm::quat q = placement_rotation({angles_degrees.x, angles_degrees.y, quarter_turn(angles_degrees.z)});
  return (glm::inverse(q) * glm::vec3(1.3f, 0.0f, 2.0f)) * rounded_scale;
}

// Steps of 1/8 let nearly equal lights share a key: (1.3, 0, 2) becomes (10, 0, 16), and so does
// (1.25, 0, 2).
glm::ivec3 quantised_light(glm::vec3 v) {
  return {static_cast<int>(std::lround(8.0f * v.x)), static_cast<int>(std::lround(8.0f * v.y)),
          static_cast<int>(std::lround(8.0f * v.z))};
}

bool takes_moving_look(const std::optional<ObjectLook>& look, TextureRule rule) {
  if (!look) return false;
  const bool slide = look->kind == LookKind::texture_slide;
  if (rule.flat) return look->pulse != Pulse::steady || slide;
  return rule.unshaded && slide;
}

std::uint8_t look_variant(const ObjectLook& look, glm::vec3 position, float angle_z) {
  // At (100, 200) the sum is 1.3 + 6.2 = 7.5, truncated to 7, and its low two bits give variant 3.
  if (look.pulse == Pulse::random)
    return static_cast<std::uint8_t>(saturating_u32(std::fabs(0.013f * position.x + 0.031f * position.y)) & 3u);
  if (look.pulse == Pulse::sine && look.p4 != 0.0f) {
    // fmod keeps the sign, so -90 needs the added turn: 270 / 45 gives variant 6.
    float a = std::fmod(angle_z, 360.0f);
    if (a < 0.0f) a += 360.0f;
    const float step = a / 45.0f;
    if (!(step > 0.0f)) return 0;  // also a NaN angle
    return static_cast<std::uint8_t>(std::min(step, 255.0f));
  }
  return 0;
}

BatchKey batch_key(std::string texture, bool roof, TextureRule rule, const std::optional<ObjectLook>& look,
                   std::uint16_t type, glm::vec3 position, float angle_z) {
  // Type and variant stay 0 without a moving look, so meshes of different types can share a batch.
  // takes_moving_look is true only when look holds a value, which the dereference below relies on.
  BatchKey key{std::move(texture), roof, rule.flat, false, 0, 0};
  if (takes_moving_look(look, rule)) {
    key.look = true;
    key.type = type;
    key.variant = look_variant(*look, position, angle_z);
  }
  return key;
}

std::optional<glm::vec3> flicker_swing(std::span<const FlickerLight> lights, glm::vec3 position) {
  std::optional<glm::vec3> swing;
  for (const FlickerLight& l : lights) {
    if (l.animated_only) continue;
    const float d = glm::length(glm::vec2(l.position.x - position.x, l.position.y - position.y)) / 100.0f;
    // Passing this test means the radius is above a distance of at least 0, so the division by
    // l.radius below cannot be by zero.
    if (!(l.radius > d)) continue;
    float upper = 0.0f;
    switch (l.kind) {
      case 0: upper = l.a; break;
      case 1: upper = l.c + std::fabs(l.b); break;
      case 2: upper = l.b; break;
      case 3: upper = l.c; break;
      default: break;
    }
    const float amount = std::max(0.0f, upper - baked_strength(l.kind, l.a, l.b, l.c));
    // The first light in reach creates the value, so a zero swing is still distinct from no light
    // at all. With radius 4 and distance 1 the falloff is 0.75.
    swing = swing.value_or(glm::vec3(0.0f)) + amount * l.colour * ((l.radius - d) / l.radius);
  }
  return swing;
}

}  // namespace orv::world

// Must agree with operator==: a field added to the key may be left out here, but nothing outside
// the comparison may be mixed in.
std::size_t std::hash<orv::world::SharedSetKey>::operator()(const orv::world::SharedSetKey& k) const noexcept {
  std::size_t seed = std::hash<float>{}(k.speed);
  orv::world::mix(seed, k.phase);
  orv::world::mix(seed, k.type);
  orv::world::mix(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(k.light.x)));
  orv::world::mix(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(k.light.y)));
  orv::world::mix(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(k.light.z)));
  return seed;
}

std::size_t std::hash<orv::world::BatchKey>::operator()(const orv::world::BatchKey& k) const noexcept {
  std::size_t seed = std::hash<std::string>{}(k.texture);
  orv::world::mix(seed, (k.roof ? 1u : 0u) | (k.as_is ? 2u : 0u) | (k.look ? 4u : 0u));
  orv::world::mix(seed, k.type);
  orv::world::mix(seed, k.variant);
  return seed;
}
