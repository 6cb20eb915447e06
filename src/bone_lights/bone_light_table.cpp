/*
 * Maps a monster class number to a constant row of light specs, from which the spawning system
 * makes one sprite per entry. Two helpers fill in the values shared by eye lights and
 * ember-coloured lights; the other rows spell out their specs in field order: texture, bone,
 * amplitude, base, size, offset, colour, spin. The rows are constexpr arrays at namespace scope,
 * so the returned spans, and the texture names copied from them into sprites, stay valid for the
 * whole run.
 */
#include "bone_lights/bone_lights.hpp"

#include <array>

namespace orv::bone_lights {
namespace {

constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kEmber{1.0f, 0.6f, 0.4f};

// Takes only x as offset, so that a pair can be mirrored: eye(22, 1, 5) sits 5 units along +x from
// bone 22 and eye(23, 1, -5) sits 5 units along -x from bone 23.
constexpr BoneLightSpec eye(std::size_t bone, float size, float x) {
  return {"eye01.OZJ", bone, 0.3f, 0.8f, size, {x, 0, 0}, kWhite, 0};
}
// The size is a factor on the texture's pixels: 2.5 with a texture 64 pixels wide is drawn 160
// wide.
constexpr BoneLightSpec ember(std::string_view texture, std::size_t bone, float size, glm::vec3 offset) {
  return {texture, bone, 0.3f, 0.7f, size, offset, kEmber, 0};
}

constexpr std::array kEyes{eye(22, 1, 5), eye(23, 1, -5)};  // 4, 41, 701
constexpr std::array kFlare27{BoneLightSpec{"flare01.OZJ", 7, 0.3f, 0.7f, 1, {0, 0, 0}, {1, 0.4f, 0.2f}, 0}};
constexpr std::array kSpark45{ember("Spark02.OZJ", 9, 4, {0, 0, 5}), ember("Shiny03.OZJ", 9, 3, {0, 0, 5})};
constexpr std::array kHands46{
    ember("lightning2.OZJ", 30, 0.5f, {0, 0, -5}), ember("lightning2.OZJ", 39, 0.5f, {0, 0, -5}),
    ember("Spark02.OZJ", 30, 4, {0, 0, -5}),       ember("Spark02.OZJ", 39, 4, {0, 0, -5}),
    ember("Shiny03.OZJ", 30, 2, {0, 0, -5}),       ember("Shiny03.OZJ", 39, 2, {0, 0, -5})};
constexpr std::array k48{eye(42, 1, 5),
                         eye(43, 1, -5),
                         ember("Spark02.OZJ", 26, 2, {}),
                         ember("Spark02.OZJ", 31, 2, {}),
                         ember("Spark02.OZJ", 36, 2, {}),
                         ember("Spark02.OZJ", 41, 2, {}),
                         ember("Shiny03.OZJ", 26, 1, {}),
                         ember("Shiny03.OZJ", 31, 1, {}),
                         ember("Shiny03.OZJ", 36, 1, {}),
                         ember("Shiny03.OZJ", 41, 1, {})};
constexpr std::array k49{ember("lightning2.OZJ", 63, 1, {0, 0, 20}), ember("Shiny03.OZJ", 63, 4, {0, 0, 20})};
constexpr std::array kEyes71{eye(26, 2, 5), eye(27, 2, -5)};  // 71, 74
constexpr std::array k235{ember("flare01.OZJ", 6, 2.5f, {})};
// The two sprites are alike except for their spin, +20 and -20 degrees per second, so they turn
// against each other at 40 degrees per second.
constexpr std::array k237{BoneLightSpec{"lightning2.OZJ", 20, 0.35f, 0.65f, 0.3f, {3.5f, -12, 10}, kWhite, 20},
                          BoneLightSpec{"lightning2.OZJ", 20, 0.35f, 0.65f, 0.3f, {3.5f, -12, 10}, kWhite, -20}};
constexpr std::array k238{ember("flare01.OZJ", 32, 1.5f, {})};
constexpr glm::vec3 kIce{0.4f, 0.7f, 1.0f};
constexpr std::array k706{BoneLightSpec{"eye01.OZJ", 7, 0.15f, 0.7f, 1.6f, {3.3f, 18.1f, 47.7f}, kIce, 0},
                          BoneLightSpec{"eye01.OZJ", 7, 0.15f, 0.7f, 1.6f, {-7.5f, 19, 47}, kIce, 0},
                          BoneLightSpec{"flare01.OZJ", 7, 0.2f, 0.3f, 3.2f, {-3.6f, -8.1f, 39.9f}, kIce, 0},
                          BoneLightSpec{"flare01.OZJ", 22, 0.15f, 0.3f, 2, {3.3f, 6.1f, -1.2f}, kIce, 0},
                          BoneLightSpec{"flare01.OZJ", 23, 0.15f, 0.3f, 2, {-3.5f, 6.3f, 0.3f}, kIce, 0}};
constexpr glm::vec3 kPale{0.45f, 0.75f, 1.0f};
constexpr std::array k732{BoneLightSpec{"flare01.OZJ", 7, 0.25f, 0.8f, 2.88462f, {}, kPale, 0},
                          BoneLightSpec{"Shiny03.OZJ", 10, 0.3f, 0.75f, 1.61538f, {}, kPale, 0},
                          BoneLightSpec{"flare01.OZJ", 15, 0.3f, 0.65f, 1.61538f, {}, kPale, 0},
                          BoneLightSpec{"flare01.OZJ", 19, 0.3f, 0.65f, 1.61538f, {}, kPale, 0}};

}  // namespace

std::span<const BoneLightSpec> bone_light_specs(std::uint16_t monster_class) {
  switch (monster_class) {
    case 4: case 41: case 701: return kEyes;
    case 27: return kFlare27;
    case 45: case 51: return kSpark45;
    case 46: return kHands46;
    case 48: return k48;
    case 49: return k49;
    case 71: case 74: return kEyes71;
    case 235: return k235;
    case 237: return k237;
    case 238: return k238;
    case 706: return k706;
    case 732: return k732;
    // On an empty span the caller moves on before it makes the shared quad or loads a texture.
    default: return {};
  }
}

}  // namespace orv::bone_lights
