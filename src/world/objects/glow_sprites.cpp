/*
 * Holds the table of glow sprites by folder and object type and answers lookups on it. The compact
 * rows are expanded once, on first use, into one definition per listed bone, and glow_sprites_for
 * returns a slice of that list. A caller then asks glow_needs_model whether bone matrices are
 * required, and passes them with a definition to glow_sprite_position. Since the expanded list is
 * static and is not changed after it is built, slices and pointers into it stay valid while the
 * program runs normally.
 */
#include "world/objects/glow_sprites.hpp"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <array>
#include <initializer_list>
#include <vector>

namespace orv::world {
namespace {

// Up to ten bones per row, kept by value (the rows are built through helper functions).
struct Bones {
  std::array<std::int16_t, 10> list{};
  // Unused slots of the list hold 0, which is also a real bone index, so the count alone tells
  // which entries are meant.
  std::size_t count = 0;
  // Entries past the tenth are dropped silently; the longest list in the table has exactly ten.
  Bones(std::initializer_list<std::int16_t> bones) {
    for (std::int16_t b : bones)
      if (count < list.size()) list[count++] = b;
  }
};

// The texture is a view and not a copy, so a row must be given text that outlives the table, as
// the string literals below do. A texture name has no extension and is relative to the Effect
// folder.
struct GlowRow {
  std::uint32_t folder;
  std::uint16_t type;
  std::string_view texture;
  float gain, base;
  std::uint32_t mode;
  float p1, p2, p3, p4;
  glm::vec3 offset, colour;
  float spin;
  Bones bones;  // one sprite per bone; {-1}: none
  bool alpha;
};

constexpr glm::vec3 kZero{0.0f};
constexpr glm::vec3 kWhite{1.0f};
// Bone indices are signed to leave room for this marker. A row without a bone still lists it once,
// because an empty list would expand to no sprite.
constexpr std::int16_t kNone = -1;

// Flare and lightning rows share most numbers: mode 2 between 0.7 and 0.99, alpha following.
GlowRow rnd(std::uint32_t folder, std::uint16_t type, std::string_view tex, float gain, float base, glm::vec3 offset,
            glm::vec3 colour, float spin, Bones bones) {
  return {folder, type, tex, gain, base, 2, 0.7f, 0.99f, 0, 0, offset, colour, spin, bones, true};
}
// Uses mode 0 with gain 0, leaving base as the number that differs between such rows, and turns
// alpha off.
GlowRow still(std::uint32_t folder, std::uint16_t type, std::string_view tex, float base, glm::vec3 offset,
              glm::vec3 colour, float spin, Bones bones) {
  return {folder, type, tex, 0, base, 0, 1, 0, 0, 0, offset, colour, spin, bones, false};
}
// Uses mode 1 and takes the four parameters from the row, since they differ between objects. Spin
// is fixed at 0 here, so a turning sprite needs one of the other helpers.
GlowRow wave(std::uint32_t folder, std::uint16_t type, std::string_view tex, float gain, float base, float p1, float p2,
             float p3, float p4, glm::vec3 offset, glm::vec3 colour, Bones bones, bool alpha) {
  return {folder, type, tex, gain, base, 1, p1, p2, p3, p4, offset, colour, 0, bones, alpha};
}

// Rows with the same folder and type must stand next to each other. expanded() opens a new range
// whenever the pair changes and the lookup returns the first match, so a row placed apart from its
// group would not be found.
const std::vector<GlowRow>& rows() {
  static const glm::vec3 amber{0.6f, 0.3f, 0.1f}, ice{0.4f, 0.7f, 1.0f}, bolt{0.4f, 0.8f, 1.0f},
      ember{1.0f, 0.2f, 0.0f}, dusk{0.1f, 0.1f, 0.3f}, cold{0.3f, 0.5f, 1.0f};
  // Two rows that differ just in the sign of the spin, such as 100 and -100, lay two sprites on
  // the same point with opposite spin. Several rows for one object add up; a later one does not
  // replace an earlier one.
  static const std::vector<GlowRow> table = {
      rnd(1, 56, "flare01", 5, 0, kZero, amber, 0, {48, 57}),
      rnd(3, 100, "lightning2", 0, 2.5f, {0, 0, 150}, kWhite, 100, {0}),
      rnd(3, 100, "lightning2", 0, 2.5f, {0, 0, 150}, kWhite, -100, {0}),
      rnd(4, 1, "flare01", 0, 0.5f, kZero, ice, 0, {2, 4, 6}),
      rnd(4, 9, "flare01", 0, 1.5f, kZero, ice, 0, {1}),
      rnd(4, 17, "flare01", 0, 1, kZero, ice, 0, {4, 7, 10, 13}),
      rnd(4, 35, "flare01", 0, 1.5f, kZero, ice, 0, {3}),
      rnd(4, 39, "lightning2", 0, 1, kZero, bolt, 100, {57}),
      rnd(4, 39, "lightning2", 0, 1, kZero, bolt, -100, {57}),
      still(4, 39, "flare01", 1, kZero, kWhite, 0, {61, 62, 63, 64, 65}),
      rnd(5, 9, "flare01", 5, 0, kZero, amber, 0, {1}),
      rnd(5, 19, "Magic_Ground2", 0, 0.3f, kZero, ember, 100, {15}),
      rnd(5, 19, "Magic_Ground2", 0, 0.3f, kZero, ember, -100, {15}),
      rnd(5, 19, "Magic_Ground2", 0, 0.3f, kZero, ember, 100, {19}),
      rnd(5, 19, "Magic_Ground2", 0, 0.3f, kZero, ember, -100, {19}),
      rnd(5, 19, "Magic_Ground2", 0, 1.5f, kZero, ember, 100, {21}),
      rnd(5, 19, "Magic_Ground2", 0, 1.5f, kZero, ember, -100, {21}),
      rnd(5, 20, "lightning2", 0, 0.3f, kZero, bolt, 100, {15}),
      rnd(5, 20, "lightning2", 0, 0.3f, kZero, bolt, -100, {15}),
      rnd(5, 20, "lightning2", 0, 0.3f, kZero, bolt, 100, {19}),
      rnd(5, 20, "lightning2", 0, 0.3f, kZero, bolt, -100, {19}),
      rnd(5, 20, "lightning2", 0, 1.5f, kZero, bolt, 100, {21}),
      rnd(5, 20, "lightning2", 0, 1.5f, kZero, bolt, -100, {21}),
      rnd(5, 40, "lightning2", 0, 2.5f, {0, 0, 260}, kWhite, 100, {kNone}),
      rnd(5, 40, "lightning2", 0, 2.5f, {0, 0, 260}, kWhite, -100, {kNone}),
      rnd(7, 9, "flare01", 5, 0, kZero, amber, 0, {1}),
      wave(9, 63, "../Object9/Impack03", 1.5f, 0, 0.002f, 0.3f, 0.7f, 5, kZero, {0.588235f, 1, 1}, {2}, true),
      wave(9, 64, "../Object9/Impack03", 1.5f, 0, 0.002f, 0.3f, 0.7f, 5, kZero, {1, 0.32f, 0.32f}, {2}, true),
      wave(12, 13, "Flare", 1, 0.5f, 0.001f, 0.3f, 0.7f, 0, kZero, kWhite, {3}, true),
      wave(25, 12, "flare01", 1, 0.2f, 0.001f, 0.3f, 0.7f, 0, kZero, {0.6f, 0.6f, 1}, {5}, false),
      wave(25, 32, "flare01", 1, 0.2f, 0.001f, 0.3f, 0.7f, 0, kZero, {0.6f, 0.6f, 1}, {5}, false),
      wave(32, 49, "flare01", 1.2f, 0.3f, 0.002f, 0.35f, 0.65f, 0, {0, -10, 0}, {1, 0, 0}, {3}, false),
      still(32, 49, "flare01", 0.5f, {0, -10, 0}, {1, 0, 0}, 0, {3}),
      still(34, 30, "Spark03", 5.5f, {0, -3, 1}, dusk, 0, {6}),
      still(34, 30, "Spark03", 4.5f, {0, -3, 0}, dusk, 0, {7}),
      still(34, 30, "Spark03", 4, {0, -3, 0}, dusk, 0, {8}),
      still(34, 30, "Spark03", 4.5f, {-3, -1, 0}, dusk, 0, {12}),
      still(34, 30, "Spark03", 4, {-3, -3, 0}, dusk, 0, {13}),
      still(34, 30, "Spark03", 4, {0, 2, -8}, dusk, 0, {17}),
      still(34, 71, "Spark03", 6, {0, -3, 1}, {0.5f, 0, 0}, 0, {6}),
      still(34, 71, "Spark03", 5.5f, {0, -3, 0}, {0.25f, 0, 0}, 0, {7}),
      still(34, 71, "Spark03", 5, {0, -3, 0}, {0.25f, 0, 0}, 0, {8}),
      still(34, 71, "Spark03", 5.5f, {-3, -1, 0}, {0.25f, 0, 0}, 0, {12}),
      still(34, 71, "Spark03", 5, {-3, -3, 0}, {0.25f, 0, 0}, 0, {13}),
      still(34, 71, "Spark03", 5, {0, 2, -8}, {0.25f, 0, 0}, 0, {17}),
      still(34, 75, "Flare", 3, kZero, kWhite, 100, {4}),
      still(35, 41, "Flare", 1.3f, {0, 0, 360}, kWhite, 0, {kNone}),
      still(35, 41, "Flare", 1.3f, {0, 0, 360}, kWhite, 25, {kNone}),
      wave(38, 70, "Spark03", 7, 0, 0.002f, 1, 1.8f, 0, kZero, {0.8f, 0.4f, 0.2f}, {6}, false),
      wave(38, 70, "Spark03", 4, 0, 0.002f, 1, 1.8f, 0, kZero, {0.65f, 0.65f, 0.65f}, {6}, false),
      still(38, 110, "flare01", 1.1f, kZero, {0.6f, 1, 0.8f}, 0, {1}),
      wave(39, 4, "flare01", 0.3125f, 0, 0.002f, 0.5f, 1, 0, {-1, 0, 0}, cold, {1}, true),
      wave(39, 4, "../Object39/k_effect_01", 0.3125f, 0, 0.002f, 0.5f, 1, 0, {-1, 0, 0}, cold, {1, 1}, true),
      wave(39, 8, "Spark03", 0, 10, 0.001f, 0.5f, 0.5f, 0, kZero, kWhite, {4}, true),
      still(39, 76, "Spark03", 7.5f, kZero, dusk, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
      wave(40, 5, "flare01", 0.416667f, 0, 0.002f, 0.5f, 1, 0, {-1, 0, 0}, cold, {1}, true),
      still(65, 36, "flare01", 2, kZero, ember, 0, {kNone}),
  };
  return table;
}

// Ranges store indices and not pointers, because the definitions vector may reallocate while it is
// being filled.
struct Expanded {
  std::vector<GlowSpriteDef> defs;
  struct Range {
    std::uint32_t folder;
    std::uint16_t type;
    std::size_t first, count;
  };
  std::vector<Range> ranges;
};

// The first row, folder 1 type 56 with bones 48 and 57, fills definitions 0 and 1 and gets the
// range first 0, count 2. The next row, folder 3 type 100, opens a range at 2, and the row after
// it has the same key, so it extends that range to count 2.
const Expanded& expanded() {
  static const Expanded ex = [] {
    Expanded e;
    for (const GlowRow& r : rows()) {
      // Comparing with the last range is enough because rows of a group are adjacent. The empty
      // test comes first, as back() on an empty vector is undefined.
      if (e.ranges.empty() || e.ranges.back().folder != r.folder || e.ranges.back().type != r.type)
        e.ranges.push_back({r.folder, r.type, e.defs.size(), 0});
      // Repeated bones are kept: a list of {1, 1} yields two definitions at the same place.
      for (std::size_t b = 0; b < r.bones.count; ++b) {
        const std::int16_t bone = r.bones.list[b];
        // The plain mode number is cast unchecked, so the numbers in the three row helpers have to
        // agree with the values of GlowMode.
        e.defs.push_back({r.texture, r.gain, r.base, static_cast<GlowMode>(r.mode), r.p1, r.p2, r.p3, r.p4, r.offset,
                          r.colour, r.spin, bone, r.alpha});
        ++e.ranges.back().count;
      }
    }
    return e;
  }();
  return ex;
}

}  // namespace

// The search is linear over the groups. An unknown pair gives an empty span, which callers can
// take as an object without glow.
std::span<const GlowSpriteDef> glow_sprites_for(std::uint32_t folder, std::uint16_t type) {
  const Expanded& e = expanded();
  for (const auto& r : e.ranges)
    if (r.folder == folder && r.type == type) return std::span<const GlowSpriteDef>(e.defs).subspan(r.first, r.count);
  return {};
}

// One definition with a bone is enough to need the model. An empty span gives false.
bool glow_needs_model(std::span<const GlowSpriteDef> defs) {
  for (const GlowSpriteDef& d : defs)
    if (d.bone != -1) return true;
  return false;
}

std::optional<std::filesystem::path> glow_texture_path(const GlowSpriteDef& def) {
  // Normalising resolves the parent steps in some names: "../Object9/Impack03" becomes
  // Object9/Impack03.OZJ, while "flare01" becomes Effect/flare01.OZJ. This works on the text alone
  // and does not touch the disk.
  const std::filesystem::path path = std::filesystem::path(fmt::format("Effect/{}.OZJ", def.texture)).lexically_normal();
  // A path that still starts with a parent step would leave the data folder it is later joined to,
  // so it is refused, as is an absolute one, which would replace that folder when joined.
  if (path.empty() || path.is_absolute() || *path.begin() == "..") return std::nullopt;
  return path;
}

glm::vec3 glow_sprite_position(const GlowSpriteDef& def, const PlacedObject& object,
                               std::span<const glm::mat4> bone_matrices) {
  // Without a usable bone the offset is added along the world axes, neither rotated nor scaled:
  // {0, 0, 260} lies 260 units along z from the object whatever its size. A bone index beyond the
  // matrices ends up here as well.
  if (def.bone < 0 || static_cast<std::size_t>(def.bone) >= bone_matrices.size()) return object.position + def.offset;
  // The offset is in the bone's own space, and the fourth component of 1 lets the matrix apply its
  // translation. With 0 the sprite would lose the bone's position.
  const glm::vec3 in_model = glm::vec3(bone_matrices[static_cast<std::size_t>(def.bone)] * glm::vec4(def.offset, 1.0f));
  return object.position + placement_rotation(object.angles) * (in_model * object.scale);
}

}  // namespace orv::world
