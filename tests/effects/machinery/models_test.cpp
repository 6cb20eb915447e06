// Effect models: the shared mesh cache, the material of each mesh by the caller's look (bright,
// plain, dark, hidden), the shaded arrow set, and animated and item models as effects.
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "assets/shading/textures.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/model_looks.hpp"
#include "effects/machinery/models.hpp"
#include "effects/model_files.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "items/item_models.hpp"

#include <gtest/gtest.h>

#include <mutex>

namespace orv::effects {
namespace {

using effects_test::model_of;
using effects_test::square;
using OwnMaterial = engine::MeshMaterial3d<engine::StandardMaterial>;

// Spawns effect models from small files written for each test and reads back their child meshes,
// materials and components. A spawn reads the model, takes its meshes from the cache in the Scene
// or builds them, and gives each shown mesh a material chosen by the look. The handles of those
// materials are kept in the root's Still, split into plain and bright, unless the model is
// animated. Later tests cover the path rules for shading, the item scales, and animated and item
// models.
struct Part {
  engine::Handle<engine::Mesh> mesh;
  // Borrowed from the material store, not owned.
  const engine::StandardMaterial* material = nullptr;
};

struct LogLines {
  // Guards lines, which the log layer writes and count reads, in case a message comes from another
  // thread.
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;
  // The layer captures this object's address, so the object must stay in place until the
  // destructor removes the layer. Create it before the spawn whose messages are to be counted.
  LogLines() {
    engine::log::init({});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target != "orv_client::effects") return;
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  // The layer goes first, while the mutex and the lines it writes to still exist.
  ~LogLines() { engine::log::remove_layer(id); }
  std::size_t count(std::string_view part) {
    std::lock_guard lock(mutex);
    std::size_t n = 0;
    // Adds one for each line that contains the text, however often the text occurs in it.
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

class EffectModels : public ::testing::Test {
 protected:
  effects_test::DataFolder files;
  effects_test::Stores stores;
  engine::World world;

  EffectModels() {
    // A new Scene for each test means an empty mesh cache, so the cache counts start from nothing.
    world.insert_resource(Scene{});
    // Three squares: a plain texture, a bright-named one ("_R") and a hidden one.
    files.model("Skill/Three.bmd", model_of({square("stone.jpg", {-40, 0, 0}, 20), square("glow_R.jpg", {0, 0, 0}, 20),
                                             square("plain2.jpg", {40, 0, 0}, 20)}));
    files.texture("Skill/stone.OZJ", 200, 100, 50);
    files.texture("Skill/glow_R.OZJ", 50, 100, 200);
    files.texture("Skill/plain2.OZJ", 10, 20, 30);
  }

  // The flush applies the queued spawns, so the caller can read the components of the returned
  // root at once. A model that cannot be read gives an empty optional.
  std::optional<engine::Entity> spawn(std::string_view path, const ModelLook& look = {},
                                      glm::vec3 at = {100.0f, 100.0f, 0.0f}) {
    FxContext ctx = fx_context(world, &stores.assets);
    auto e = spawn_effect_model(ctx, path, engine::Transform::from_translation(at), look);
    world.flush();
    return e;
  }
  // Walks the root's direct children and checks that each carries a mesh, a material and
  // NoFrustumCulling. A root without children gives an empty list, so callers check the size
  // before indexing where that matters.
  std::vector<Part> parts(engine::Entity root) {
    std::vector<Part> out;
    const engine::Children* children = world.get<engine::Children>(root);
    if (children == nullptr) return out;
    for (engine::Entity child : *children) {
      const auto* mesh = world.get<engine::Mesh3d>(child);
      const auto* material = world.get<OwnMaterial>(child);
      EXPECT_TRUE(mesh && material);
      EXPECT_NE(world.get<engine::NoFrustumCulling>(child), nullptr);
      if (mesh && material) out.push_back({mesh->mesh, stores.materials.get(material->material)});
    }
    return out;
  }
  const Scene& scene() { return world.resource<Scene>(); }
};

void expect_colour(const engine::Color& got, float r, float g, float b, float a) {
  EXPECT_NEAR(got.r, r, 1e-5f);
  EXPECT_NEAR(got.g, g, 1e-5f);
  EXPECT_NEAR(got.b, b, 1e-5f);
  EXPECT_NEAR(got.a, a, 1e-5f);
}

TEST_F(EffectModels, AMissingModelSpawnsNothing) {
  const std::size_t before = world.entity_count();
  EXPECT_FALSE(spawn("Skill/Nothing.bmd"));
  // An unchanged count shows that not even an empty root is left behind.
  EXPECT_EQ(world.entity_count(), before);
  // This model file exists, so the empty result comes from the context having no asset stores.
  FxContext ctx = fx_context(world, nullptr);
  EXPECT_FALSE(spawn_effect_model(ctx, "Skill/Three.bmd", engine::Transform{}, {}));
}

TEST_F(EffectModels, MeshesAreBuiltOnceAndSharedByLaterSpawns) {
  LogLines log;
  // The model's own folder lacks this texture: it is found in the Effect folder.
  files.model("Skill/Lone.bmd", model_of({square("far.jpg", {0, 0, 0}, 10)}));
  files.texture("Effect/far.OZJ", 1, 2, 3);
  const auto first = spawn("Skill/Lone.bmd");
  ASSERT_TRUE(first);
  // Taken between the two spawns: equal counts before and after the second show that it built no
  // mesh of its own.
  const std::size_t meshes = stores.meshes.size();
  const auto second = spawn("Skill/Lone.bmd");
  ASSERT_TRUE(second);
  EXPECT_EQ(stores.meshes.size(), meshes);
  ASSERT_EQ(scene().mesh_cache.size(), 1u);
  // The cache key is the full path on disk, not the short path passed to the spawner.
  EXPECT_EQ(scene().mesh_cache.begin()->first, (files.data() / "Skill/Lone.bmd").string());
  ASSERT_EQ(parts(*first).size(), 1u);
  EXPECT_EQ(parts(*first)[0].mesh, parts(*second)[0].mesh);
  EXPECT_NE(world.get<FxModel>(*first), nullptr);
  // Two spawns but one message: the texture search is reported only the first time.
  EXPECT_EQ(log.count("effects: Skill/Lone.bmd skin found at"), 1u);
  ASSERT_TRUE(parts(*second)[0].material->base_color_texture);
}

// A hidden mesh is looked for like any other before it is left out, so a missing one is reported.
TEST_F(EffectModels, ATextureFoundNowhereLeavesThePartShownUntextured) {
  LogLines log;
  files.model("Skill/Bare.bmd", model_of({square("nowhere.jpg", {0, 0, 0}, 10), square("hidgone.jpg", {0, 0, 0}, 10)}));
  const auto root = spawn("Skill/Bare.bmd");
  ASSERT_TRUE(root);
  const auto shown = parts(*root);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].material->base_color_texture);
  // The message names the place in the model's own folder, with the .jpg from the model turned
  // into .OZJ.
  EXPECT_EQ(log.count("effects: missing model texture " + (files.data() / "Skill/nowhere.OZJ").string()), 1u);
  EXPECT_EQ(log.count("effects: missing model texture " + (files.data() / "Skill/hidgone.OZJ").string()), 1u);
}

TEST_F(EffectModels, GlowFlagsChooseTheBrightMeshes) {
  files.model("Skill/Hid.bmd", model_of({square("a.jpg", {0, 0, 0}, 10), square("hide.jpg", {0, 0, 0}, 10),
                                         square("a.jpg", {0, 0, 0}, 10)}));
  files.texture("Skill/a.OZJ", 9, 9, 9);
  struct Case {
    const char* model;
    ModelLook look;
    std::size_t plain;
    std::size_t bright;
  };
  // Worked through for the skipped case: mesh 0 would glow by its index but is left out, mesh 1
  // glows by its name and mesh 2 stays plain, giving one of each.
  const Case cases[] = {
      {"Skill/Three.bmd", {}, 2, 1},                                   // only the "_R" texture
      {"Skill/Three.bmd", {.glow = 1, .glow_mesh = kEveryMesh}, 0, 3},  // every mesh
      {"Skill/Three.bmd", {.glow = 1, .glow_mesh = 2}, 1, 2},          // mesh 2 and the "_R" one
      {"Skill/Three.bmd", {.glow = 0, .glow_mesh = 2}, 2, 1},          // glow off: the index means nothing
      {"Skill/Three.bmd", {.glow = 1, .glow_mesh = 0, .skip_first = true}, 1, 1},  // mesh 0 bright but skipped
      {"Skill/Hid.bmd", {.glow = 1, .glow_mesh = kEveryMesh}, 0, 2},   // a hidden texture has no part
  };
  for (const Case& c : cases) {
    const auto root = spawn(c.model, c.look);
    ASSERT_TRUE(root);
    const Still* still = world.get<Still>(*root);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->plain.size(), c.plain) << c.model << " glow " << int(c.look.glow) << "/" << int(c.look.glow_mesh);
    EXPECT_EQ(still->bright.size(), c.bright) << c.model << " glow " << int(c.look.glow) << "/" << int(c.look.glow_mesh);
    // Hidden and skipped meshes must leave no child entity, so the children number exactly the
    // plain and bright materials together.
    EXPECT_EQ(parts(*root).size(), c.plain + c.bright);
    for (const auto& h : still->bright) EXPECT_EQ(stores.materials.get(h)->alpha_mode, engine::AlphaMode::Add);
  }
}

TEST_F(EffectModels, ColoursAlphaAndTheStillRecord) {
  ModelLook look;
  look.light = LightOption::fixed({0.5f, 0.25f, 2.0f});
  // With this alpha the bright channels come to 1.5, 0.75 and 6, so the first and last are capped
  // at 1. The plain colour does not use alpha.
  look.alpha = 3.0f;
  auto root = spawn("Skill/Three.bmd", look);
  ASSERT_TRUE(root);
  const Still* still = world.get<Still>(*root);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->follows_light, 0u);
  EXPECT_FLOAT_EQ(still->alpha, 3.0f);
  // Bright: each channel times alpha, capped at 1. Plain: the colour capped at 1.
  expect_colour(stores.materials.get(still->bright[0])->base_color, 1.0f, 0.75f, 1.0f, 1.0f);
  expect_colour(stores.materials.get(still->plain[0])->base_color, 0.5f, 0.25f, 1.0f, 1.0f);

  // A negative alpha is stored as 0, which turns the added light black, while 3.0 above was stored
  // as given. Only the lower end is limited.
  look.alpha = -2.0f;
  root = spawn("Skill/Three.bmd", look);
  still = world.get<Still>(*root);
  EXPECT_FLOAT_EQ(still->alpha, 0.0f);
  expect_colour(stores.materials.get(still->bright[0])->base_color, 0.0f, 0.0f, 0.0f, 1.0f);

  // Sampled light without a map is white, plus the offset.
  look = {};
  // White less the offset gives 0.5 in red. Sampled light also sets follows_light, which a fixed
  // light leaves at 0.
  look.colour_offset = {-0.5f, 0.0f, 0.0f};
  root = spawn("Skill/Three.bmd", look);
  still = world.get<Still>(*root);
  EXPECT_EQ(still->follows_light, 1u);
  expect_colour(stores.materials.get(still->plain[0])->base_color, 0.5f, 1.0f, 1.0f, 1.0f);
}

TEST_F(EffectModels, TheDarkFlagDarkensEveryMeshThroughTheInvertedTexture) {
  ModelLook look;
  look.dark = true;
  look.alpha = 0.4f;
  const auto root = spawn("Skill/Three.bmd", look);
  ASSERT_TRUE(root);
  const Still* still = world.get<Still>(*root);
  // The dark flag overrides the usual choice: meshes that would be plain are counted as bright
  // too.
  ASSERT_EQ(still->bright.size(), 3u);
  EXPECT_TRUE(still->plain.empty());
  EXPECT_TRUE(still->dark);
  // Loading the same variant again gives the same image handle, so the material's texture can be
  // compared with it directly.
  const auto inverted = assets::load_texture_variant_inv(stores.assets, files.data() / "Skill/stone.OZJ");
  ASSERT_TRUE(inverted);
  const engine::StandardMaterial* m = stores.materials.get(still->bright[0]);
  EXPECT_EQ(m->alpha_mode, engine::AlphaMode::Multiply);
  EXPECT_EQ(m->base_color_texture, std::optional(inverted->image));
  // Alpha goes into the fourth channel here and the colour stays white, unlike the additive case,
  // where alpha scales the colour.
  expect_colour(m->base_color, 1.0f, 1.0f, 1.0f, 0.4f);
}

TEST_F(EffectModels, SnowAndArrowsUseTheShadedSetUnlessFlatShadeIsSet) {
  files.model("Skill/Snow02.bmd", model_of({square("snow.jpg", {0, 0, 0}, 10)}));
  files.texture("Skill/snow.OZJ", 255, 255, 255);
  const std::string key = (files.data() / "Skill/Snow02.bmd").string();
  // The shaded set has its own key next to the flat one, so both versions of a model can be cached
  // at once.
  const std::string shade_key = key + '\x01' + "shade";

  setenv("ORV_FLAT_SHADE", "", 1);
  auto root = spawn("Skill/Snow02.bmd");
  // Cleared before the assertions, so a failing one cannot leave the variable set for later tests.
  // The next spawn shades again, so the variable is read on each spawn and not just once.
  unsetenv("ORV_FLAT_SHADE");
  ASSERT_TRUE(root);
  EXPECT_FALSE(scene().mesh_cache.contains(shade_key));
  EXPECT_EQ(parts(*root)[0].mesh, scene().mesh_cache.at(key)[0]);

  root = spawn("Skill/Snow02.bmd");
  ASSERT_TRUE(scene().mesh_cache.contains(shade_key));
  const auto shaded = scene().mesh_cache.at(shade_key)[0];
  EXPECT_EQ(parts(*root)[0].mesh, shaded);
  // Corners facing away from the light are darker than white.
  const engine::Mesh* mesh = stores.meshes.get(shaded);
  ASSERT_NE(mesh, nullptr);
  ASSERT_FALSE(mesh->colors.empty());
  EXPECT_LT(mesh->colors[0].r, 1.0f);
  EXPECT_GT(mesh->colors[0].r, 0.4f);
  // Built once, whatever the next colour.
  ModelLook look;
  // The light colour belongs to the material and the shading to the mesh's vertex colours, so a
  // dim light must not lead to a second mesh.
  look.light = LightOption::fixed({0.1f, 0.1f, 0.1f});
  root = spawn("Skill/Snow02.bmd", look);
  EXPECT_EQ(parts(*root)[0].mesh, shaded);
}

TEST(ArrowModels, PathsByExactBytes) {
  // Matching is case sensitive. A path that begins with Skill/Arrow counts whatever follows, while
  // Carow needs its .bmd ending.
  const std::pair<std::string_view, bool> cases[] = {
      {"Skill/ArrowSteel01.bmd", true}, {"Skill/Arrow", true},        {"Skill/arrow01.bmd", false},
      {"Skill/Carow.bmd", true},        {"Skill/Carow.bmp", false},   {"Skill/Arro", false},
      {"Skill/kcross.bmd", true},       {"Skill/LaceArrow.bmd", true}, {"Skill/CW_Bow_Skill.bmd", true},
      {"Skill/Snow01.bmd", false},
  };
  for (const auto& [path, arrow] : cases) EXPECT_EQ(is_arrow_model(path), arrow) << path;
  // The second argument asks for flat shading and wins over the name. Snow03 is shaded by its
  // name, Snow04 is not.
  EXPECT_TRUE(shaded_effect_model("Skill/Snow03.bmd", false));
  EXPECT_FALSE(shaded_effect_model("Skill/Snow03.bmd", true));
  EXPECT_FALSE(shaded_effect_model("Skill/Snow04.bmd", false));
}

TEST(ItemEffectScale, ByGroupAndIndex) {
  struct Case {
    std::uint8_t group;
    std::uint16_t index;
    float scale;
  };
  // The pairs sit on both sides of the exceptions: in group 5, index 13 gives 0.7 and 14 gives
  // 0.8; in group 14, index 1 gives 1.0 and 2 gives 0.8.
  const Case cases[] = {{3, 0, 0.7f},  {4, 9, 0.7f},   {5, 13, 0.7f}, {5, 14, 0.8f}, {12, 3, 0.5f}, {12, 4, 0.8f},
                        {14, 21, 0.5f}, {14, 1, 1.0f}, {14, 2, 0.8f}, {15, 0, 0.7f}, {15, 1, 0.8f}, {0, 0, 0.8f}};
  // The cast makes the group print as a number; a std::uint8_t would print as a character.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(item_effect_scale(c.group, c.index), c.scale) << int(c.group) << "/" << c.index;
}

TEST_F(EffectModels, AnimatedAtSpeedZeroIsAStillModel) {
  FxContext ctx = fx_context(world, &stores.assets);
  const auto still_root = spawn_effect_model_animated(ctx, "Skill/Three.bmd", engine::Transform{}, 1, 2, 1.0f, 0.0f,
                                                      glm::vec3(0.0f), 0);
  const auto moving = spawn_effect_model_animated(ctx, "Skill/Three.bmd", engine::Transform{}, 1, kEveryMesh, 0.5f,
                                                  0.3f, glm::vec3(2.0f), 7);
  world.flush();
  ASSERT_TRUE(still_root);
  ASSERT_TRUE(moving);
  const Still* still = world.get<Still>(*still_root);
  ASSERT_NE(still, nullptr);
  // Mesh 2 glows by its index and the "_R" mesh by its name.
  EXPECT_EQ(still->bright.size(), 2u);
  EXPECT_EQ(world.get<assets::Animated>(*still_root), nullptr);

  const auto* animated = world.get<assets::Animated>(*moving);
  ASSERT_NE(animated, nullptr);
  // Speed is given per effect tick and stored per second: at 40 ms a tick there are 25 in a
  // second, so 0.3 becomes 7.5.
  EXPECT_FLOAT_EQ(animated->speed, 0.3f * 25.0f);
  EXPECT_FLOAT_EQ(animated->part_settings.flag_value, 7.0f);
  EXPECT_EQ(world.get<Still>(*moving), nullptr);
  EXPECT_NE(world.get<FxModel>(*moving), nullptr);
  // Every mesh glowing: the light is not capped.
  const auto* light = world.get<assets::GroundLight>(*moving);
  ASSERT_NE(light, nullptr);
  // White light of 1 plus the offset of 2.
  EXPECT_FLOAT_EQ(light->colour[0], 3.0f);
  const auto* fade = world.get<assets::Fade>(*moving);
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->current, 0.5f);
}

TEST_F(EffectModels, ItemModelsShowAtTheirGroupScaleAndFadeOnlyBelowFullAlpha) {
  const auto row = items::item_model_file(14, 1);
  ASSERT_TRUE(row);
  // The file is written where the item table says this item's model lies. Its texture is not
  // written, since the test does not look at it.
  files.model(std::string(row->path), model_of({square("item.jpg", {0, 0, 0}, 10)}));
  FxContext ctx = fx_context(world, &stores.assets);
  // The item is given as index then group, the reverse of the order in the item_model_file call
  // above.
  const auto outer = spawn_item_model_effect(ctx, {1, 14, 0, false}, engine::Transform{}, 1.0f);
  const auto faded = spawn_item_model_effect(ctx, {1, 14, 0, false}, engine::Transform{}, 0.5f);
  const auto none = spawn_item_model_effect(ctx, {511, 200, 0, false}, engine::Transform{}, 1.0f);
  world.flush();
  ASSERT_TRUE(outer);
  ASSERT_TRUE(faded);
  EXPECT_FALSE(none);
  EXPECT_NE(world.get<FxModel>(*outer), nullptr);
  const engine::Children* children = world.get<engine::Children>(*outer);
  ASSERT_TRUE(children && children->size() == 1);
  const engine::Entity inner = (*children)[0];
  // The scale for group 14, index 1 is put on the child, so the outer entity keeps the transform
  // the caller passed.
  EXPECT_FLOAT_EQ(world.get<engine::Transform>(inner)->scale.x, 1.0f);
  EXPECT_NE(world.get<assets::Animated>(inner), nullptr);
  // An item model stays Animated at speed 0, whereas an effect model asked for at speed 0 becomes
  // a Still.
  EXPECT_FLOAT_EQ(world.get<assets::Animated>(inner)->speed, 0.0f);
  EXPECT_EQ(world.get<assets::Fade>(inner), nullptr);
  const engine::Entity faded_inner = (*world.get<engine::Children>(*faded))[0];
  ASSERT_NE(world.get<assets::Fade>(faded_inner), nullptr);
  EXPECT_FLOAT_EQ(world.get<assets::Fade>(faded_inner)->speed, 1.25f);
}

}  // namespace
}  // namespace orv::effects
