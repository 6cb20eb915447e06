/*
 * Checks how an item's look is decided, from its group, index and level down to a single mesh. A
 * LookRule gives a LookSpec with glow level and recipe, loose_item_look adjusts that spec for an
 * item lying on its own, and item_texture_rule then settles each mesh from the spec and the
 * texture's name. Nearly all of this is calculation on values and fixed tables. The exception is
 * the installed rule source, which is shared by the whole process and must be cleared again by the
 * test that sets it.
 */
#include "assets/content/content_tables.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/shading/texture_names.hpp"
#include "monsters/monster_look.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace orv::assets;
using orv::ColourMode;
using orv::GlowLevelMode;
using orv::ItemKind;
using orv::LookRecipe;
using orv::LookRule;
using orv::LookSpec;
using orv::MeshAlpha;
using orv::RecipeTint;
using orv::Rgb;
using orv::ShineStyle;
using orv::TextureOverride;
using orv::TextureRule;
using orv::UvKind;
using orv::kEveryMesh;

// The other fields keep their defaults, so whatever differs from a plain LookRule in a result is
// due to the id.
LookRule rule_with_id(std::string_view id) {
  LookRule r;
  r.look_id = id;
  return r;
}
// Recipes can be found by kind word as well as by id; "fruits" and "fiendsEye" below have no id at
// all.
LookRule rule_with_kind(std::string_view kind) {
  LookRule r;
  r.kind_word = kind;
  return r;
}

TEST(ItemLookSpec, GlowLevels) {
  LookRule fixed;
  fixed.glow_mode = GlowLevelMode::Fixed;
  fixed.fixed_level = 11;
  LookRule table;
  table.glow_mode = GlowLevelMode::Table;
  // Just entry 15 is filled: the case with level 200 expects 13, which shows that levels above 15
  // use the last entry.
  table.level_table[15] = 13;
  struct Case {
    std::optional<LookRule> rule;
    std::uint8_t group;
    std::uint16_t index;
    std::uint8_t level;
    std::uint8_t glow;
  };
  // Without a rule the item level is the glow level, apart from a few items: 13,20 glows as 9 at
  // level 2 but as 4 at level 4, and 14,11 drops to 0 from level 15 on, with 200 treated alike. A
  // potion at level 5 glows as 7, at level 0 not at all.
  const Case cases[] = {
      {std::nullopt, 0, 1, 9, 9},       {fixed, 0, 1, 3, 11},
      {table, 0, 1, 200, 13},           {rule_with_kind("potion"), 14, 3, 0, 0},
      {rule_with_kind("potion"), 14, 3, 5, 7}, {std::nullopt, 13, 20, 2, 9},
      {std::nullopt, 13, 20, 4, 4},     {std::nullopt, 14, 11, 3, 9},
      {std::nullopt, 14, 11, 15, 0},    {std::nullopt, 14, 11, 200, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(item_look_spec(c.rule, c.group, c.index, c.level, false, false).glow_level, c.glow)
        << int(c.group) << "," << c.index << " at " << int(c.level);
}

TEST(ItemLookSpec, JewelAtThirteenTakesItsFixedRecipeAndNoShine) {
  LookRule shining;
  shining.excellent_glow = true;
  // The rule allows the excellent glow and both flags are passed as true, so the cleared fields
  // below are the doing of this item at this level.
  const LookSpec spec = item_look_spec(shining, 14, 11, 13, true, true);
  EXPECT_EQ(spec.glow_level, 0);
  EXPECT_FALSE(spec.excellent_glow);
  EXPECT_FALSE(spec.ancient);
  ASSERT_NE(spec.recipe, nullptr);
  ASSERT_EQ(spec.recipe->passes.size(), 2u);
  EXPECT_EQ(spec.recipe->passes[0].layer.style, ShineStyle::Color);
  EXPECT_EQ(spec.recipe->passes[1].layer.colour, (Rgb{0.4f, 0.6f, 1.0f}));
  EXPECT_EQ(spec.item, (ItemKind{14, 11}));

  // The excellent glow needs both the flag and a rule that allows it, while the ancient flag on
  // the last line passes through even without a rule.
  EXPECT_TRUE(item_look_spec(shining, 0, 1, 0, true, false).excellent_glow);
  EXPECT_FALSE(item_look_spec(LookRule{}, 0, 1, 0, true, false).excellent_glow) << "the rule must allow it";
  EXPECT_FALSE(item_look_spec(std::nullopt, 0, 1, 0, true, true).excellent_glow);
  EXPECT_TRUE(item_look_spec(std::nullopt, 0, 1, 0, true, true).ancient);
}

TEST(ItemLookSpec, RecipeChoice) {
  // Returns the recipe's address, so equal pointers below mean the same table entry and not merely
  // equal contents.
  auto recipe = [](const LookRule& rule, std::uint8_t level, ItemKind item = {0, 1}) {
    return item_look_spec(rule, item.group, item.index, level, false, false).recipe;
  };
  EXPECT_EQ(recipe(LookRule{}, 5), nullptr);
  EXPECT_EQ(recipe(rule_with_kind("potion"), 5), nullptr);
  EXPECT_EQ(recipe(rule_with_id("noSuchLook"), 5), nullptr);

  const LookRecipe* fruit2 = recipe(rule_with_kind("fruits"), 2);
  ASSERT_NE(fruit2, nullptr);
  EXPECT_EQ(fruit2->tint.kind, RecipeTint::Kind::Colour);
  EXPECT_EQ(fruit2->tint.colour, (Rgb{1.0f, 0.8f, 0.0f}));
  EXPECT_EQ(fruit2->passes[0].layer.texture, "Effect/bab2.OZJ");
  // A level without a colour of its own still gets the fruit recipe, with a white tint.
  EXPECT_EQ(recipe(rule_with_kind("fruits"), 9)->tint.colour, (Rgb{1.0f, 1.0f, 1.0f}));
  EXPECT_NE(recipe(rule_with_kind("fiendsEye"), 0), nullptr);

  // Three tiers share one id: levels 0 and 6 give the first recipe, 7 and 8 the second, 12 and 15
  // the third. Each tier has one pass more than the one before.
  const LookRecipe* dire6 = recipe(rule_with_id("direStaff"), 6);
  const LookRecipe* dire8 = recipe(rule_with_id("direStaff"), 8);
  const LookRecipe* dire12 = recipe(rule_with_id("direStaff"), 12);
  EXPECT_EQ(dire6, recipe(rule_with_id("direStaff"), 0));
  EXPECT_EQ(dire8, recipe(rule_with_id("direStaff"), 7));
  EXPECT_EQ(dire12, recipe(rule_with_id("direStaff"), 15));
  EXPECT_EQ((std::set<const LookRecipe*>{dire6, dire8, dire12}).size(), 3u);
  // Three different pointers could still include one null, so this check has to precede the reads
  // below.
  ASSERT_TRUE(dire6 && dire8 && dire12);
  EXPECT_EQ(dire6->passes.size(), 1u);
  EXPECT_EQ(dire8->passes.size(), 2u);
  EXPECT_EQ(dire12->passes.size(), 3u);

  ASSERT_NE(recipe(rule_with_id("siegePotion"), 1), nullptr);
  EXPECT_EQ(recipe(rule_with_id("siegePotion"), 1)->hidden_meshes[0], 0);
  EXPECT_EQ(recipe(rule_with_id("siegePotion"), 0)->passes[1].layer.mesh, 0);
  // A look may have recipes for some levels only: this one stops after level 1 and harmonyShine
  // after level 2.
  EXPECT_EQ(recipe(rule_with_id("siegePotion"), 2), nullptr);
  EXPECT_NE(recipe(rule_with_id("harmonyShine"), 2), nullptr);
  EXPECT_EQ(recipe(rule_with_id("harmonyShine"), 3), nullptr);

  const LookRecipe* bow_a = recipe(rule_with_id("sylphWindBow"), 0, {0, 22});
  const LookRecipe* bow_b = recipe(rule_with_id("sylphWindBow"), 0, {5, 12});
  const LookRecipe* bow_c = recipe(rule_with_id("sylphWindBow"), 0, {4, 7});
  // One id picks a recipe by item here. With nullptr added to the set, a size of 4 proves the
  // three are distinct and none is null.
  EXPECT_EQ((std::set<const LookRecipe*>{bow_a, bow_b, bow_c, nullptr}).size(), 4u);
}

TEST(ItemLookSpec, RecipeTable) {
  const auto rows = content::recipe_rows();
  std::set<std::string_view> keys;
  std::size_t placeholders = 0;
  for (const auto& row : rows) {
    keys.insert(row.key);
    if (row.placeholder) {
      ++placeholders;
      // A look that has just a placeholder must draw as if it had no recipe, so a placeholder may
      // not add passes, hide meshes or change their alpha.
      EXPECT_TRUE(row.recipe.passes.empty() && row.recipe.hidden_meshes.empty() && row.recipe.mesh_alpha.empty())
          << row.key << ": a placeholder must be neutral";
    }
    EXPECT_LE(row.recipe.passes.size(), 5u) << row.key;
  }
  // 57 rows share 48 keys because a key may have several rows, told apart by level or item. Adding
  // a row, or filling in a placeholder, means updating these totals.
  EXPECT_EQ(rows.size(), 57u);
  EXPECT_EQ(keys.size(), 48u);
  EXPECT_EQ(placeholders, 40u);

  const LookRecipe* tempest = look_recipe("wingOfTempest", 0, {12, 40});
  ASSERT_NE(tempest, nullptr);
  EXPECT_EQ(tempest->passes[1].kind, UvKind::Stepped);
  EXPECT_EQ(tempest->passes[1].motion.period, 40.0f);
  EXPECT_EQ(tempest->passes[1].colour_mode, ColourMode::White);
  const LookRecipe* staff = look_recipe("imperialStaff", 0, {5, 10});
  // An assertion and not an expectation, because passes[3] is read next.
  ASSERT_EQ(staff->passes.size(), 4u);
  EXPECT_TRUE(staff->passes[3].wave.absolute);
  EXPECT_EQ(look_recipe("bloodBone", 0, {}) ->tint.factor, 0.9f);
}

TEST(ItemLookSpec, TheInstalledTableGivesTheRule) {
  // Clears any source set earlier in the process, so the first check really runs without one. The
  // reset at the end does the same for later tests.
  set_item_look_source(nullptr);
  // This overload takes no rule and asks the installed source for one; with no source the spec has
  // none.
  EXPECT_FALSE(item_look_spec(0, 10, 9, false, false).rule);
  set_item_look_source([](std::uint8_t group, std::uint16_t index) -> std::optional<LookRule> {
    if (group == 0 && index == 10) return rule_with_id("direStaff");
    return std::nullopt;
  });
  const LookSpec spec = item_look_spec(0, 10, 8, false, false);
  EXPECT_EQ(spec.rule->look_id, "direStaff");
  EXPECT_EQ(spec.recipe, look_recipe("direStaff", 8, {0, 10}));
  set_item_look_source(nullptr);
}

LookSpec spec_for(std::string_view id, std::uint8_t group, std::uint16_t index) {
  LookSpec s;
  s.rule = rule_with_id(id);
  s.item = ItemKind{group, index};
  return s;
}

// A row can swap in inventory textures, limit which meshes are drawn, or leave either alone. For
// luckyItem the item index, 70, is part of the texture path.
TEST(LooseItemLook, InventoryTexturesAndDrawnMeshes) {
  const LooseLook lucky = loose_item_look(spec_for("luckyItem", 8, 70));
  ASSERT_EQ(lucky.spec.texture_overrides.size(), 1u);
  EXPECT_EQ(lucky.spec.texture_overrides[0].path, "Player/LuckyItem/70/InvenArmorMale41_luck.OZT");
  EXPECT_EQ(lucky.spec.texture_overrides[0].mesh, 0);
  EXPECT_EQ(lucky.inventory_textures.size(), 1u);
  EXPECT_FALSE(lucky.drawn_meshes);

  EXPECT_EQ(loose_item_look(spec_for("galeFuryToEternalWingArmor", 8, 44)).spec.texture_overrides[0].path,
            "Player/InvenArmorMale45.OZT");
  EXPECT_EQ(loose_item_look(spec_for("sacredAndTemptressSkin", 9, 53)).spec.texture_overrides[0].path,
            "Player/SkinClass706_loweritem.OZT");
  const auto helm = loose_item_look(spec_for("galeFuryToEternalWingHelm", 7, 41)).drawn_meshes;
  ASSERT_TRUE(helm);
  // Copied into vectors since spans have no equality operator.
  EXPECT_EQ(std::vector<std::uint8_t>(helm->begin(), helm->end()), std::vector<std::uint8_t>{0});
  // Index 99 gets the same {0, 1} that item 5,7 gets in the builder test, so this list goes with
  // the look id and not with a single item.
  const auto ray = loose_item_look(spec_for("zephyrRay", 5, 99)).drawn_meshes;
  EXPECT_EQ(std::vector<std::uint8_t>(ray->begin(), ray->end()), (std::vector<std::uint8_t>{0, 1}));

  const LooseLook other = loose_item_look(spec_for("luckyItem", 8, 71));  // an item the row does not name
  EXPECT_TRUE(other.spec.texture_overrides.empty());
  EXPECT_TRUE(other.inventory_textures.empty());
  EXPECT_FALSE(other.drawn_meshes);
  EXPECT_FALSE(loose_item_look(LookSpec{}).drawn_meshes);
}

// nullopt means no list and so no limit, whereas a list admits just the meshes it holds: mesh 3 is
// not in {0, 1}.
TEST(LooseItemLook, MeshesDrawnAsAnItem) {
  const LookSpec plain;
  const std::uint8_t list[] = {0, 1};
  EXPECT_TRUE(mesh_drawn_as_item(std::nullopt, plain, 3, "body.jpg"));
  EXPECT_FALSE(mesh_drawn_as_item(std::span<const std::uint8_t>(list), plain, 3, "body.jpg"));
  EXPECT_FALSE(mesh_drawn_as_item(std::nullopt, plain, 0, "Skin_Warrior.tga"));
  // The prefix is looked for after the last backslash, so a folder in front does not hide it.
  EXPECT_FALSE(mesh_drawn_as_item(std::nullopt, plain, 0, "Data\\Player\\hair01.jpg"));
  constexpr TextureOverride every[] = {{kEveryMesh, "Player/x.OZT"}};
  LookSpec swapped;
  swapped.texture_overrides = every;
  // An override replaces the skin texture, so the name in the model no longer counts against the
  // mesh.
  EXPECT_TRUE(mesh_drawn_as_item(std::nullopt, swapped, 0, "skin_warrior.tga"));
  LookSpec pants;
  pants.item = ItemKind{9, 18};
  EXPECT_FALSE(mesh_drawn_as_item(std::nullopt, pants, 2, "pants.jpg"));
  EXPECT_TRUE(mesh_drawn_as_item(std::nullopt, pants, 1, "pants.jpg"));
}

// Pins the order of the tests in item_texture_rule: hidden by name or recipe, then shiny, then
// Plain for alpha below 1, and glow last. The cases use meshes that meet two conditions at once,
// such as mesh 4, which is shiny in the recipe but has a hidden name.
TEST(ItemTextureRule, Order) {
  // A recipe: mesh 2 hidden, mesh 4 shiny, mesh 1 at 0.8, mesh 5 at exactly 1.
  constexpr std::uint8_t hidden[] = {2};
  constexpr std::uint8_t shiny[] = {4};
  constexpr MeshAlpha alpha[] = {{1, 0.8f}, {5, 1.0f}};
  static const LookRecipe recipe{.hidden_meshes = hidden, .shiny_meshes = shiny, .mesh_alpha = alpha};
  LookSpec spec;
  spec.recipe = &recipe;
  spec.item = ItemKind{4, 6};  // every mesh glows
  EXPECT_EQ(item_texture_rule(spec, 4, "hidden.jpg"), TextureRule::Hidden) << "hid wins over the recipe";
  EXPECT_EQ(item_texture_rule(spec, 4, "x_H.jpg"), TextureRule::Hidden);
  EXPECT_EQ(item_texture_rule(spec, 2, "x.jpg"), TextureRule::Hidden);
  EXPECT_EQ(item_texture_rule(spec, 4, "x.jpg"), TextureRule::Shiny);
  EXPECT_EQ(item_texture_rule(spec, 1, "x_R.jpg"), TextureRule::Plain) << "a see-through mesh never glows";
  EXPECT_EQ(item_texture_rule(spec, 5, "x.jpg"), TextureRule::Glow) << "alpha 1 does not force Plain";

  LookSpec single;
  // Names the one mesh that glows; the others stay Plain unless the texture name asks for glow
  // itself, as x_R does for mesh 0.
  single.only_mesh = 1;
  EXPECT_EQ(item_texture_rule(single, 1, "x.jpg"), TextureRule::Glow);
  EXPECT_EQ(item_texture_rule(single, 0, "x.jpg"), TextureRule::Plain);
  EXPECT_EQ(item_texture_rule(single, 0, "x_R.jpg"), TextureRule::Glow);
  single.only_mesh = kEveryMesh;
  EXPECT_EQ(item_texture_rule(single, 7, "x.jpg"), TextureRule::Glow);

  LookSpec item;
  item.item = ItemKind{5, 0};  // only mesh 2 glows
  EXPECT_EQ(item_texture_rule(item, 2, "x.jpg"), TextureRule::Glow);
  EXPECT_EQ(item_texture_rule(item, 0, "x.jpg"), TextureRule::Plain);
  item.item = ItemKind{1, 0};
  EXPECT_EQ(item_texture_rule(item, 0, "x.jpg"), TextureRule::Plain);
  // The R counts anywhere among the suffix letters, so _RS glows on an item whose meshes otherwise
  // do not.
  EXPECT_EQ(item_texture_rule(item, 0, "x_RS.tga"), TextureRule::Glow);
  EXPECT_EQ(item_texture_rule(LookSpec{}, 0, "x.jpg"), TextureRule::Plain);
}

// Figures go through the same function as items, with a spec from monster_look. One look may hide
// a single mesh (0), hide them all whatever their number (106), or light one mesh (18) or all of
// them (63).
TEST(ItemTextureRule, FigureLooksHideAndLightMeshes) {
  using orv::monsters::monster_look;
  EXPECT_NE(item_texture_rule(monster_look(75), 1, "body.jpg"), TextureRule::Hidden) << "its own light wins";
  EXPECT_EQ(item_texture_rule(monster_look(0), 0, "body.jpg"), TextureRule::Hidden);
  EXPECT_NE(item_texture_rule(monster_look(0), 1, "body.jpg"), TextureRule::Hidden);
  for (std::size_t m : {0, 1, 7, 120}) EXPECT_EQ(item_texture_rule(monster_look(106), m, "a.jpg"), TextureRule::Hidden);
  EXPECT_EQ(item_texture_rule(monster_look(63), 5, "a.jpg"), TextureRule::Glow) << "every mesh glows";
  EXPECT_EQ(item_texture_rule(monster_look(18), 0, "a.jpg"), TextureRule::Plain);
  EXPECT_EQ(item_texture_rule(monster_look(18), 1, "a.jpg"), TextureRule::Glow);
}

// Kind decides how the number is read: {One, 0} is mesh 0 alone, {All, 0} is the whole item, and
// {} is no glow mesh. Adjacent indexes differ, as with 2,4 to 2,6, which go 1, 0, 1, so a row must
// not be widened into a range without care.
TEST(GlowMeshOfItem, Table) {
  using K = GlowMesh::Kind;
  struct Case {
    std::uint8_t group;
    std::uint16_t index;
    GlowMesh want;
  };
  const Case cases[] = {
      {0, 5, {K::One, 1}},  {0, 14, {K::One, 1}},  {0, 6, {}},           {2, 3, {}},
      {2, 4, {K::One, 1}},  {2, 5, {K::One, 0}},   {2, 6, {K::One, 1}},  {3, 0, {K::One, 1}},
      {13, 0, {K::One, 1}}, {4, 16, {K::All, 0}},  {4, 15, {}},          {5, 11, {K::One, 2}},
      {5, 9, {K::One, 1}},  {5, 8, {K::All, 0}},   {6, 14, {K::One, 1}}, {6, 15, {}},
      {12, 10, {K::One, 0}}, {12, 132, {K::One, 0}}, {12, 12, {}},        {7, 5, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(glow_mesh_of_item(c.group, c.index), c.want) << int(c.group) << "," << c.index;
}

TEST(TextureNames, FlagsAndPaths) {
  struct Case {
    std::string_view name;
    TexNameFlags want;
  };
  // The flags are, in order, the R suffix, hidden, an N or S suffix, and a skin, hair or level
  // name. A suffix with a digit, with five letters or with none sets nothing. In hidden_R the
  // hidden name suppresses the R, while in Skin_R both flags stand.
  const Case cases[] = {
      {"sword_R.tga", {true, false, false, false}},
      {"Data\\Item\\sword_HR.jpg", {true, true, false, false}},
      {"sword_2R.tga", {}},
      {"sword_RRRRR.tga", {}},
      {"sword_.tga", {}},
      {"blade_ns.jpg", {false, false, true, false}},
      {"hidden_R.tga", {false, true, false, false}},
      {"Skin_R.tga", {true, false, false, true}},
      {"LEVEL_blue.jpg", {false, false, false, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(texture_name_flags(c.name), c.want) << c.name;

  // Folders before the last backslash are dropped and the last extension is replaced: .tga in any
  // case becomes OZT, anything else OZJ. The match is on the whole last extension, so x.tga.bak
  // and pic.tgax both get OZJ, and a name without one has it added.
  const std::filesystem::path folder = "/data/Item";
  EXPECT_EQ(texture_path_for_model(folder, "a\\b\\Sword.TGA"), folder / "Sword.OZT");
  EXPECT_EQ(texture_path_for_model(folder, "x.tga.bak"), folder / "x.tga.OZJ");
  EXPECT_EQ(texture_path_for_model(folder, "noext"), folder / "noext.OZJ");
  EXPECT_EQ(texture_path_for_model(folder, "pic.JPG"), folder / "pic.OZJ");
  EXPECT_EQ(texture_path_for_model(folder, "pic.tgax"), folder / "pic.OZJ");
}

}  // namespace
