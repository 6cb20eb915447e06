#pragma once
// An item model's look, decided once when it is built: the glow level, the recipe of its look id,
// the excellent and ancient shine (item_look_spec); the inventory textures and drawn meshes of an
// item shown loose (loose_item_look); and per mesh whether and how it is drawn.
#include "orv/models/look_spec.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv::assets {

// The item look table (kept by the actors' tables) as a lookup: an item kind's rule, or nothing.
using ItemLookSource = std::optional<LookRule> (*)(std::uint8_t group, std::uint16_t index);
// Installs the table; until then no item has a rule.
void set_item_look_source(ItemLookSource source);
std::optional<LookRule> item_look(std::uint8_t group, std::uint16_t index);

// The look of an item of a kind at a level. `excellent`: any of the item's six excellent option
// bits is set. The rule comes from the installed item look table.
LookSpec item_look_spec(std::uint8_t group, std::uint16_t index, std::uint8_t level, bool excellent, bool ancient);
// The same with the kind's rule given.
LookSpec item_look_spec(const std::optional<LookRule>& rule, std::uint8_t group, std::uint16_t index,
                        std::uint8_t level, bool excellent, bool ancient);

// The recipe of a look key at a glow level for an item kind, or nothing.
const LookRecipe* look_recipe(std::string_view key, std::uint8_t glow_level, ItemKind item);

struct LooseLook {
  LookSpec spec;
  std::span<const TextureOverride> inventory_textures;  // empty when none
  std::optional<std::span<const std::uint8_t>> drawn_meshes;
};

// The look of an item lying on the ground or shown in a window: some armour pieces take their
// inventory texture, some helms and render rules draw only some meshes.
LooseLook loose_item_look(const LookSpec& spec);

// Whether mesh m is drawn when the item is shown loose.
bool mesh_drawn_as_item(std::optional<std::span<const std::uint8_t>> drawn_meshes, const LookSpec& spec,
                        std::size_t mesh, std::string_view texture_name);

// How mesh m with the stored texture name is drawn under the look.
TextureRule item_texture_rule(const LookSpec& spec, std::size_t mesh, std::string_view texture_name);

// Which meshes of an item kind glow.
struct GlowMesh {
  enum class Kind : std::uint8_t { None, All, One };
  Kind kind = Kind::None;
  std::uint8_t mesh = 0;  // One
  friend bool operator==(const GlowMesh&, const GlowMesh&) = default;
};
GlowMesh glow_mesh_of_item(std::uint8_t group, std::uint16_t index);

// The own-light entry of mesh m (the first one), or null.
const MeshLight* mesh_entry(const LookSpec& spec, std::size_t mesh);
// The alpha of mesh m in the look's recipe: its first entry naming m or every mesh, else 1.
float recipe_mesh_alpha(const LookSpec& spec, std::size_t mesh);

}  // namespace orv::assets
