/*
 * Decides how an item looks and answers questions about its single meshes. item_look_spec takes
 * the kind's rule, turns the item level into a glow level and picks a recipe with it;
 * loose_item_look then adjusts a copy of that spec for an item shown alone. The per-mesh functions
 * work from the finished spec and change nothing. The one piece of mutable shared state is the
 * installed lookup function; the other tables here are constant, so spans into them stay valid in
 * the specs handed out.
 */
#include "assets/items/item_looks.hpp"

#include "assets/content/content_tables.hpp"
#include "assets/models/mesh_list.hpp"
#include "assets/shading/texture_names.hpp"

#include <algorithm>
#include <atomic>

namespace orv::assets {

namespace {

std::atomic<ItemLookSource> g_item_look{nullptr};

// Glow level by item level for kind (14, 11). It does not rise with the level: level 3 glows as 9,
// level 8 as 1.
constexpr std::array<std::uint8_t, 16> kJewelGlow{0, 0, 0, 9, 4, 0, 8, 7, 1, 3, 5, 7, 9, 13, 0, 0};

// Later steps override earlier ones: first the rule's mode, then the potion case, then the two
// item kinds, which apply with or without a rule.
std::uint8_t glow_level_of(const std::optional<LookRule>& rule, std::uint8_t group, std::uint16_t index,
                           std::uint8_t level) {
  std::uint8_t glow = level;
  if (rule) {
    switch (rule->glow_mode) {
      case GlowLevelMode::ItemLevel: break;
      case GlowLevelMode::Fixed: glow = rule->fixed_level; break;
      // Levels above 15 use entry 15.
      case GlowLevelMode::Table: glow = rule->level_table[std::min<std::uint8_t>(level, 15)]; break;
    }
    // Works on the glow level already resolved, not on the item level: a potion at level 3 in
    // ItemLevel mode glows as 7, while a resolved 0 stays 0.
    if (rule->kind_word == "potion" && glow != 0) glow = 7;
  }
  // Levels 1, 2 and 3 become 8, 9 and 10; at other levels the result from above stands.
  if (group == 13 && index == 20 && level >= 1 && level <= 3) glow = static_cast<std::uint8_t>(level + 7);
  if (group == 14 && index == 11) glow = kJewelGlow[std::min<std::uint8_t>(level, 15)];
  return glow;
}

// A look id wins over the kind word. Without one, just these two kind words lead to a recipe; a
// rule with any other word gets none.
std::optional<std::string_view> recipe_key(const LookRule& rule) {
  if (rule.look_id) return rule.look_id;
  if (rule.kind_word == "fruits" || rule.kind_word == "fiendsEye") return rule.kind_word;
  return std::nullopt;
}

// Loose-item rows: the look id, the item kind, and what it gets.
struct LooseRow {
  std::string_view look_id;
  ItemKind item;
  std::span<const TextureOverride> texture;  // one entry, or empty
  std::span<const std::uint8_t> drawn;       // when no texture
};

// Makes a one-entry array with mesh number 0, so that a row can refer to it as a span.
#define ORV_OVERRIDE(name, path) constexpr TextureOverride name[] = {{0, path}};
// The digits in the first eight names are group and index, as in 865 for (8, 65). Those in the
// kArmor and kPants names follow the texture file and are one above the item index: (8, 39) takes
// kArmor40.
ORV_OVERRIDE(kLucky865, "Player/LuckyItem/65/InvenArmorMale40_luck.OZT")
ORV_OVERRIDE(kLucky870, "Player/LuckyItem/70/InvenArmorMale41_luck.OZT")
ORV_OVERRIDE(kLucky965, "Player/LuckyItem/65/InvenPantsMale40_luck.OZT")
ORV_OVERRIDE(kLucky970, "Player/LuckyItem/70/InvenPantsMale41_luck.OZT")
ORV_OVERRIDE(kSacred850, "Player/Item312_Armoritem.OZT")
ORV_OVERRIDE(kSacred853, "Player/SkinClass706_upperitem.OZT")
ORV_OVERRIDE(kSacred950, "Player/Item312_Pantitem.OZT")
ORV_OVERRIDE(kSacred953, "Player/SkinClass706_loweritem.OZT")
ORV_OVERRIDE(kArmor40, "Player/InvenArmorMale40.OZT")
ORV_OVERRIDE(kArmor41, "Player/InvenArmorMale41.OZT")
ORV_OVERRIDE(kArmor42, "Player/InvenArmorMale42.OZT")
ORV_OVERRIDE(kArmor43, "Player/InvenArmorMale43.OZT")
ORV_OVERRIDE(kArmor44, "Player/InvenArmorMale44.OZT")
ORV_OVERRIDE(kArmor45, "Player/InvenArmorMale45.OZT")
ORV_OVERRIDE(kPants40, "Player/InvenPantsMale40.OZT")
ORV_OVERRIDE(kPants41, "Player/InvenPantsMale41.OZT")
ORV_OVERRIDE(kPants42, "Player/InvenPantsMale42.OZT")
ORV_OVERRIDE(kPants43, "Player/InvenPantsMale43.OZT")
ORV_OVERRIDE(kPants44, "Player/InvenPantsMale44.OZT")
ORV_OVERRIDE(kPants45, "Player/InvenPantsMale45.OZT")
#undef ORV_OVERRIDE

constexpr std::uint8_t kDrawn0[] = {0};
constexpr std::uint8_t kDrawn1[] = {1};
constexpr std::uint8_t kDrawn2[] = {2};
constexpr std::uint8_t kDrawn01[] = {0, 1};

// A row needs both its look id and its item kind to match. No pair occurs twice, so the order of
// the rows does not matter.
constexpr LooseRow kLooseRows[] = {
    {"luckyItem", {8, 65}, kLucky865, {}},
    {"luckyItem", {8, 70}, kLucky870, {}},
    {"luckyItem", {9, 65}, kLucky965, {}},
    {"luckyItem", {9, 70}, kLucky970, {}},
    {"sacredAndTemptressSkin", {8, 50}, kSacred850, {}},
    {"sacredAndTemptressSkin", {8, 53}, kSacred853, {}},
    {"sacredAndTemptressSkin", {9, 50}, kSacred950, {}},
    {"sacredAndTemptressSkin", {9, 53}, kSacred953, {}},
    {"galeFuryToEternalWingArmor", {8, 39}, kArmor40, {}},
    {"galeFuryToEternalWingArmor", {8, 40}, kArmor41, {}},
    {"galeFuryToEternalWingArmor", {8, 41}, kArmor42, {}},
    {"galeFuryToEternalWingArmor", {8, 42}, kArmor43, {}},
    {"galeFuryToEternalWingArmor", {8, 43}, kArmor44, {}},
    {"galeFuryToEternalWingArmor", {8, 44}, kArmor45, {}},
    {"galeFuryToEternalWingPants", {9, 39}, kPants40, {}},
    {"galeFuryToEternalWingPants", {9, 40}, kPants41, {}},
    {"galeFuryToEternalWingPants", {9, 41}, kPants42, {}},
    {"galeFuryToEternalWingPants", {9, 42}, kPants43, {}},
    {"galeFuryToEternalWingPants", {9, 43}, kPants44, {}},
    {"galeFuryToEternalWingPants", {9, 44}, kPants45, {}},
    {"galeFuryToEternalWingHelm", {7, 39}, {}, kDrawn2},
    {"galeFuryToEternalWingHelm", {7, 40}, {}, kDrawn1},
    {"galeFuryToEternalWingHelm", {7, 41}, {}, kDrawn0},
    {"galeFuryToEternalWingHelm", {7, 42}, {}, kDrawn2},
    {"galeFuryToEternalWingHelm", {7, 43}, {}, kDrawn1},
    {"galeFuryToEternalWingHelm", {7, 44}, {}, kDrawn2},
};

// Render rules that draw the same meshes for every item.
struct DrawnRule {
  std::string_view look_id;
  std::span<const std::uint8_t> drawn;
};
// Consulted only when no loose row matched. The ids must stay distinct, because the search does
// not stop at the first match and a later one would win.
constexpr DrawnRule kDrawnRules[] = {
    {"onlyMesh0WithoutSkin", kDrawn0},
    {"onlyMesh1WithoutSkin", kDrawn1},
    {"onlyMesh2WithoutSkin", kDrawn2},
    {"zephyrRay", kDrawn01},
};

}  // namespace

void set_item_look_source(ItemLookSource source) { g_item_look.store(source); }

std::optional<LookRule> item_look(std::uint8_t group, std::uint16_t index) {
  // Loaded once, so the pointer that is tested is also the one called, even if another thread
  // installs a new source in between.
  const ItemLookSource source = g_item_look.load();
  return source ? source(group, index) : std::nullopt;
}

LookSpec item_look_spec(std::uint8_t group, std::uint16_t index, std::uint8_t level, bool excellent, bool ancient) {
  return item_look_spec(item_look(group, index), group, index, level, excellent, ancient);
}

// Works without a rule too: the level still sets the glow, but there is then no excellent shine,
// and no recipe except the fixed one below.
LookSpec item_look_spec(const std::optional<LookRule>& rule, std::uint8_t group, std::uint16_t index,
                        std::uint8_t level, bool excellent, bool ancient) {
  LookSpec spec;
  spec.rule = rule;
  spec.item = ItemKind{group, index};
  // Must come before the glow level is worked out, since the table would give this level a glow of
  // 13.
  if (group == 14 && index == 11 && level == 13) {
    spec.recipe = &content::fixed_recipe_14_11();
    return spec;  // glow level 0, no excellent or ancient shine
  }
  spec.glow_level = glow_level_of(rule, group, index, level);
  if (rule) {
    // Matches on the glow level, not the item level, so the glow level has to be set first. A rule
    // fixed at 5 on a level 11 item finds the rows that cover 5.
    if (const auto key = recipe_key(*rule)) spec.recipe = look_recipe(*key, spec.glow_level, ItemKind{group, index});
  }
  // Needs both the item's excellent flag and the rule's consent; the ancient flag is taken as
  // given.
  spec.excellent_glow = excellent && rule && rule->excellent_glow;
  spec.ancient = ancient;
  return spec;
}

// The first matching row wins, so the order of the recipe table matters. Both level bounds are
// inclusive, and a row without an item fits every kind. The result points into that table and is
// not the caller's to free.
const LookRecipe* look_recipe(std::string_view key, std::uint8_t glow_level, ItemKind item) {
  for (const content::RecipeRow& row : content::recipe_rows()) {
    if (row.key != key) continue;
    if (glow_level < row.when.min_level || glow_level > row.when.max_level) continue;
    if (row.when.item && *row.when.item != item) continue;
    return &row.recipe;
  }
  return nullptr;
}

// A look without a rule, look id or item comes back unchanged, with no limit on its meshes.
LooseLook loose_item_look(const LookSpec& spec) {
  LooseLook loose{spec, {}, std::nullopt};
  if (!spec.rule || !spec.rule->look_id || !spec.item) return loose;
  const std::string_view id = *spec.rule->look_id;
  for (const LooseRow& row : kLooseRows) {
    if (row.look_id != id || row.item != *spec.item) continue;
    if (!row.texture.empty()) {
      // Replaces any overrides the given spec had; drawn_meshes stays unset, so a texture row does
      // not restrict the meshes.
      loose.spec.texture_overrides = row.texture;
      loose.inventory_textures = row.texture;
    } else {
      loose.drawn_meshes = row.drawn;
    }
    // A matching row ends the search, so the general rules below cannot add a mesh list to it.
    return loose;
  }
  for (const DrawnRule& rule : kDrawnRules)
    if (rule.look_id == id) loose.drawn_meshes = rule.drawn;
  return loose;
}

// Each test can only exclude a mesh, and all of them must pass. No mesh list means no restriction,
// not an empty drawing.
bool mesh_drawn_as_item(std::optional<std::span<const std::uint8_t>> drawn_meshes, const LookSpec& spec,
                        std::size_t mesh, std::string_view texture_name) {
  if (drawn_meshes && !mesh_listed(*drawn_meshes, mesh)) return false;
  // With an override the stored texture name no longer decides, so its prefix does not exclude the
  // mesh.
  const bool overridden = std::any_of(spec.texture_overrides.begin(), spec.texture_overrides.end(),
                                      [&](const TextureOverride& o) { return selects_mesh(o.mesh, mesh); });
  if (!overridden && texture_name_flags(texture_name).special_prefix) return false;
  if (spec.item && spec.item->group == 9 && spec.item->index == 18 && mesh == 2) return false;
  return true;
}

// The first test that applies decides, so the order is the precedence: hiding, then the recipe,
// then only_mesh, then the name suffix, and last the item kind's glow table.
TextureRule item_texture_rule(const LookSpec& spec, std::size_t mesh, std::string_view texture_name) {
  const TexNameFlags f = texture_name_flags(texture_name);
  if (f.hidden) return TextureRule::Hidden;
  // A mesh picked by the filter is still drawn when it has an own-light entry.
  if (spec.mesh_filter && selects_mesh(*spec.mesh_filter, mesh) && !mesh_entry(spec, mesh)) return TextureRule::Hidden;
  if (spec.recipe) {
    if (mesh_listed(spec.recipe->hidden_meshes, mesh)) return TextureRule::Hidden;
    if (mesh_listed(spec.recipe->shiny_meshes, mesh)) return TextureRule::Shiny;
    // A mesh the recipe makes translucent stays plain, even if its name suffix or the glow table
    // would make it glow.
    if (recipe_mesh_alpha(spec, mesh) < 1.0f) return TextureRule::Plain;
  }
  // Settles the matter either way: once only_mesh is set, the glow table is not asked.
  if (spec.only_mesh)
    return f.suffix_r || selects_mesh(*spec.only_mesh, mesh) ? TextureRule::Glow : TextureRule::Plain;
  if (f.suffix_r) return TextureRule::Glow;
  if (!spec.item) return TextureRule::Plain;
  const GlowMesh glow = glow_mesh_of_item(spec.item->group, spec.item->index);
  switch (glow.kind) {
    case GlowMesh::Kind::None: return TextureRule::Plain;
    case GlowMesh::Kind::All: return TextureRule::Glow;
    case GlowMesh::Kind::One: return glow.mesh == mesh ? TextureRule::Glow : TextureRule::Plain;
  }
  return TextureRule::Plain;
}

// Kinds not listed fall through to the default, which is no glow. In group 5, index 6 glows on all
// meshes, index 7 on mesh 1 and index 1 on none.
GlowMesh glow_mesh_of_item(std::uint8_t group, std::uint16_t index) {
  constexpr GlowMesh kAll{GlowMesh::Kind::All, 0};
  auto one = [](std::uint8_t m) { return GlowMesh{GlowMesh::Kind::One, m}; };
  switch (group) {
    case 0:
      if (index == 5 || index == 10 || index == 13 || index == 14) return one(1);
      break;
    case 2:
      if (index == 4 || index == 6) return one(1);
      if (index == 5) return one(0);
      break;
    case 3:
    case 13:
      if (index == 0) return one(1);
      break;
    case 4:
      if (index == 6 || index == 13 || index == 14 || index == 16) return kAll;
      break;
    case 5:
      if (index == 0 || index == 5 || index == 11) return one(2);
      if (index == 7 || index == 9) return one(1);
      if (index == 6 || index == 8) return kAll;
      break;
    case 6:
      if (index >= 11 && index <= 14) return one(1);
      break;
    case 12:
      if (index == 0 || index == 3 || (index >= 8 && index <= 11) || index == 20 || index == 132) return one(0);
      break;
    default: break;
  }
  return {};
}

const MeshLight* mesh_entry(const LookSpec& spec, std::size_t mesh) {
  for (const MeshLight& e : spec.mesh_entries)
    if (e.mesh == mesh) return &e;
  return nullptr;
}

// The order of the entries matters: if one for every mesh at 0.5 comes before one for mesh 2 at
// 0.8, mesh 2 gets 0.5.
float recipe_mesh_alpha(const LookSpec& spec, std::size_t mesh) {
  if (!spec.recipe) return 1.0f;
  for (const MeshAlpha& a : spec.recipe->mesh_alpha)
    if (selects_mesh(a.mesh, mesh)) return a.alpha;
  return 1.0f;
}

}  // namespace orv::assets
