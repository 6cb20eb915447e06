#pragma once
// Glowing sprites on map objects (torches, lamps, crystals, magic circles): the built-in sprite
// definitions by folder and object type, and where each sprite of an object goes.
#include "world/objects/placement.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace orv::world {

enum class GlowMode : std::uint32_t { steady = 0, sine = 1, random = 2, flicker = 3 };

struct GlowSpriteDef {
  std::string_view texture;  // stem of "Effect/{}.OZJ"; may climb out of the folder
  float size_gain = 0.0f;    // size factor = brightness x gain + base, in units of the sprite's size
  float size_base = 0.0f;
  GlowMode mode = GlowMode::steady;
  float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f, p4 = 0.0f;
  glm::vec3 offset{0.0f};  // bone space, or relative to the object without a bone
  glm::vec3 colour{1.0f};
  float spin = 0.0f;        // degrees per second about the view axis
  std::int16_t bone = -1;   // -1: none
  bool alpha_follows = false;
};

// The definitions of a (folder, type), one per sprite, in table order; empty for other pairs.
std::span<const GlowSpriteDef> glow_sprites_for(std::uint32_t folder, std::uint16_t type);

// Whether every definition goes without a bone (the object's model is then not needed).
bool glow_needs_model(std::span<const GlowSpriteDef> defs);

// The texture's path relative to the game-data folder, "Effect/{texture}.OZJ" with any climb
// resolved; nothing when it would leave the game-data folder.
std::optional<std::filesystem::path> glow_texture_path(const GlowSpriteDef& def);

// The sprite's seed: the object's index in the map's list x 0x9E3779B1, wrapping.
constexpr std::uint32_t glow_seed(std::uint32_t object_index) { return object_index * 0x9E3779B1u; }

// Where a sprite stands: without a usable bone (bone -1 or not below the bone count) the object's
// position plus the offset, unturned; else the bone's matrix applied to the offset, then the
// object's placement (rotation, uniform scale, position).
glm::vec3 glow_sprite_position(const GlowSpriteDef& def, const PlacedObject& object,
                               std::span<const glm::mat4> bone_matrices);

}  // namespace orv::world
