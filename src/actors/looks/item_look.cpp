/*
 * Answers how an item kind's model glows by binary search in a compile-time table of rows. The
 * small editing functions each take a look by value, change a few fields and return it, so edits
 * can nest around the default look. Row order is checked at compile time because the search
 * depends on it. The assets code receives a function pointer to the same lookup, not the table
 * itself.
 */
#include "actors/looks/item_look.hpp"

#include "assets/items/item_looks.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace orv::actors {
namespace {

constexpr ItemLook base() {
  ItemLook look;
  look.level_meshes = MeshChoice{};
  look.bright_meshes = MeshChoice{};
  look.level_colour = {1.0f, 0.5f, 0.0f};
  look.bright_colour = {1.0f, 1.0f, 1.0f};
  look.ancient_colour = {0.1f, 0.6f, 1.0f};
  look.glow_mode = GlowLevelMode::ItemLevel;
  look.excellent_glow = true;
  return look;
}

// Small constexpr edits of a look, so each row reads as the fields that differ from the default.
constexpr ItemLook named(std::string_view name, ItemLook look = base()) {
  look.look_id = name;
  return look;
}
constexpr ItemLook kind(std::string_view word, ItemLook look = base()) {
  look.kind_word = word;
  return look;
}
constexpr ItemLook every_mesh_but(std::uint8_t mesh, ItemLook look) {
  look.level_meshes = MeshChoice{MeshChoice::Form::AllBut, {}, mesh};
  look.bright_meshes = look.level_meshes;
  return look;
}
constexpr ItemLook only_meshes(std::span<const std::uint8_t> meshes, ItemLook look) {
  look.level_meshes = MeshChoice{MeshChoice::Form::OneOf, meshes, 0};
  look.bright_meshes = look.level_meshes;
  return look;
}
constexpr ItemLook colour_a(Rgb colour, ItemLook look) {
  look.level_colour = colour;
  return look;
}
constexpr ItemLook plain(std::span<const std::uint8_t> meshes, ItemLook look = base()) {
  look.no_plain_shine = meshes;
  return look;
}
constexpr ItemLook fixed_level(std::uint8_t level, ItemLook look = base()) {
  look.glow_mode = GlowLevelMode::Fixed;
  look.fixed_level = level;
  return look;
}
constexpr ItemLook level_table(std::array<std::uint8_t, 16> table, ItemLook look) {
  look.glow_mode = GlowLevelMode::Table;
  look.level_table = table;
  return look;
}
constexpr ItemLook no_highlight(ItemLook look = base()) {
  look.excellent_glow = false;
  return look;
}

// Static storage keeps a span over one of these arrays valid for the whole run of the program.
constexpr std::uint8_t kMesh0[] = {0};
constexpr std::uint8_t kMesh1[] = {1};
constexpr std::uint8_t kMesh2[] = {2};

#include "actors/looks/item_look_rows.inc"

// Equal neighbours fail as well, so passing also proves that no kind has two rows.
constexpr bool sorted_and_unique() {
  for (std::size_t i = 1; i < std::size(kRows); ++i) {
    const auto& a = kRows[i - 1];
    const auto& b = kRows[i];
    if (a.group > b.group || (a.group == b.group && a.index >= b.index)) return false;
  }
  return true;
}
static_assert(sorted_and_unique(), "item look rows must be sorted by group and index, each kind once");

// Never empty: a kind with no row comes back as the default look.
std::optional<LookRule> look_for_assets(std::uint8_t group, std::uint16_t index) { return item_look(group, index); }

}  // namespace

ItemLook default_item_look() { return base(); }

std::span<const ItemLookRow> item_look_rows() { return kRows; }

ItemLook item_look(std::uint8_t group, std::uint16_t index) {
  if (group > 15) return base();
  const auto* it = std::lower_bound(std::begin(kRows), std::end(kRows), std::pair{group, index},
                                    [](const ItemLookRow& row, const std::pair<std::uint8_t, std::uint16_t>& key) {
                                      return row.group < key.first || (row.group == key.first && row.index < key.second);
                                    });
  // The search yields the first row not below the key, which may belong to another kind: with rows
  // (2, 5) and (2, 9), key (2, 7) lands on (2, 9) and must get the default.
  if (it == std::end(kRows) || it->group != group || it->index != index) return base();
  return it->look;
}

void install_item_looks() { assets::set_item_look_source(&look_for_assets); }

}  // namespace orv::actors
