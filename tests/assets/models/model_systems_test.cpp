// The assets plugin's systems on a world without a GPU: textured shadow pieces, fade blending,
// the multisampling switch, and what the plugin sets up.
#include "assets/assets_plugin.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/edge_shells.hpp"
#include "assets/models/fade_blend.hpp"
#include "assets/shading/materials.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/shadow.hpp"

#include "assets/asset_fixture.hpp"
#include "engine/asset/asset_plugin.hpp"
#include "engine/asset/shader_asset.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/visibility.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/keys.hpp"
#include "model_fixture.hpp"
#include "orv/models/bmd_reader.hpp"

namespace {

using namespace assets_test;
using namespace orv::assets;
using engine::Entity;
using engine::Handle;
using OwnMaterial = engine::MeshMaterial3d<engine::StandardMaterial>;
using BlendedMaterial = engine::MeshMaterial3d<DepthWrittenMaterial>;

// Holds just the stores and the cache the tested systems use, inserted by hand with no plugin, so
// a system runs only when a test calls run_system. The name hides orv::assets::ModelSystems in
// this file, which is why the schedule label further down is written out in full.
class ModelSystems : public ::testing::Test {
 protected:
  void SetUp() override {
    w.insert_resource(engine::Assets<engine::Mesh>{});
    w.insert_resource(engine::Assets<engine::StandardMaterial>{});
    w.insert_resource(engine::Assets<engine::Image>{});
    w.insert_resource(engine::Assets<DepthWrittenMaterial>{});
    w.insert_resource(engine::Assets<OnceDarkMaterial>{});
    w.insert_resource(engine::Assets<Extended<ApplyDark>>{});
    w.insert_resource(Cache{});
    // Runs after the stores are in, because it puts its material into one of them. The shadow
    // tests read the resulting ApplyDarkMaterial resource.
    w.run_system(make_apply_dark_material);
  }
  Handle<engine::Image> image() { return w.resource_mut<engine::Assets<engine::Image>>().add(engine::Image{}); }
  orv::assets::StandardMaterialHandle standard(engine::AlphaMode mode, float bias = 0.0f) {
    engine::StandardMaterial m;
    m.alpha_mode = mode;
    m.depth_bias = bias;
    return w.resource_mut<engine::Assets<engine::StandardMaterial>>().add(m);
  }
  // A model with one mesh entity per material.
  Entity model(const std::vector<orv::assets::StandardMaterialHandle>& mats, std::optional<float> fade) {
    Animated animated;
    for (const auto& m : mats) animated.entities.push_back(w.spawn(OwnMaterial{m}));
    Entity e = w.spawn(std::move(animated));
    // Without a fade value the model gets no Fade component at all, which is not the same as a
    // Fade that has reached 1.
    if (fade) w.insert(e, Fade{*fade, 1.0f, 1.0f});
    return e;
  }
  // Null means either that the mesh has no blended material or that its handle is no longer in the
  // store. The pointer leads into the store, so use it at once and don't keep it.
  const DepthWrittenMaterial* blended_of(Entity mesh) {
    const BlendedMaterial* b = w.get<BlendedMaterial>(mesh);
    return b ? w.resource<engine::Assets<DepthWrittenMaterial>>().get(b->material) : nullptr;
  }
  engine::World w;
};

TEST_F(ModelSystems, AFadingModelBlendsItsOpaqueMeshesAndReturnsWhenTheFadeEnds) {
  // The bias of -5 is there to show that the blended copy shifts the material's own bias instead
  // of replacing it: -5 - 200 = -205.
  const auto opaque = standard(engine::AlphaMode::Opaque, -5.0f);
  const auto cut = standard(kCoverageMode);
  const auto glow = standard(engine::AlphaMode::Add);
  Lines log;
  Entity m = model({opaque, cut, glow}, 0.0f);
  // A copy of the entity list, so the checks below don't depend on the Animated component staying
  // where it is.
  const auto meshes = w.get<Animated>(m)->entities;

  // A fade of exactly 0 already counts as fading.
  w.run_system(blend_fading_models);
  ASSERT_TRUE(blended_of(meshes[0]));
  EXPECT_FALSE(w.has<OwnMaterial>(meshes[0]));
  EXPECT_EQ(blended_of(meshes[0])->base.alpha_mode, engine::AlphaMode::Blend);
  EXPECT_EQ(blended_of(meshes[0])->base.depth_bias, -205.0f);
  EXPECT_TRUE(blended_of(meshes[1])) << "alpha-cut meshes blend too";
  EXPECT_TRUE(w.has<OwnMaterial>(meshes[2])) << "an additive glow keeps its own material";
  // Two, not three: the additive mesh is left out of the count.
  EXPECT_EQ(log.count(fmt::format("assets: 2 meshes of {} blended, depth written", m)), 1u);

  // Still fading and already blended, so this run must change nothing and log nothing; the total
  // of two lines below depends on it.
  w.get_mut<Fade>(m)->current = 0.6f;
  w.run_system(blend_fading_models);
  // Taking the component away ends a fade just as reaching 1 does.
  w.remove<Fade>(m);
  w.run_system(blend_fading_models);
  // Compares handles: the mesh gets back the very material it had, not an equal copy.
  EXPECT_EQ(w.get<OwnMaterial>(meshes[0])->material, opaque);
  EXPECT_EQ(w.get<OwnMaterial>(meshes[1])->material, cut);
  EXPECT_FALSE(w.has<BlendedMaterial>(meshes[0]));
  EXPECT_EQ(log.count(fmt::format("assets: 2 meshes of {} back to their own materials", m)), 1u);
  EXPECT_EQ(log.lines.size(), 2u) << "two lines in all";
  // With nothing left to restore, a further run stays silent.
  w.run_system(blend_fading_models);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(ModelSystems, ModelsSharingAMaterialShareOneBlendedCopy) {
  const auto opaque = standard(engine::AlphaMode::Opaque);
  Entity a = model({opaque}, 0.3f);
  Entity b = model({opaque}, 0.7f);
  w.run_system(blend_fading_models);
  // Fades of 0.3 and 0.7 lead to the same copy, so it is found by the source material alone. One
  // model's fade amount therefore can't be stored in it without showing on the other.
  EXPECT_EQ(w.resource<engine::Assets<DepthWrittenMaterial>>().size(), 1u);
  EXPECT_EQ(w.get<BlendedMaterial>(w.get<Animated>(a)->entities[0])->material,
            w.get<BlendedMaterial>(w.get<Animated>(b)->entities[0])->material);

  // A fade at 1 or more is over: back to the own material.
  w.get_mut<Fade>(b)->current = 1.0f;
  // Only the finished model is switched back. The shared copy has to stay, as the other model
  // still draws with it.
  w.run_system(blend_fading_models);
  EXPECT_TRUE(w.has<OwnMaterial>(w.get<Animated>(b)->entities[0]));
  EXPECT_TRUE(w.has<BlendedMaterial>(w.get<Animated>(a)->entities[0]));
}

TEST_F(ModelSystems, ABlendedMaterialNobodyKnowsStaysBlended) {
  // Added straight to the store and not by the system, so there is no record of an own material to
  // go back to.
  auto stray = w.resource_mut<engine::Assets<DepthWrittenMaterial>>().add(DepthWrittenMaterial{});
  Animated animated;
  animated.entities.push_back(w.spawn(BlendedMaterial{stray}));
  // The fade is already over, so a known material would be swapped back here. With an unknown one
  // the mesh keeps what it has and isn't left without a material.
  Entity m = w.spawn(std::move(animated), Fade{1.0f, 1.0f, 1.0f});
  w.run_system(blend_fading_models);
  EXPECT_TRUE(w.has<BlendedMaterial>(w.get<Animated>(m)->entities[0]));
}

TEST_F(ModelSystems, ShadowsGetASharedMeshAndOnePiecePerDistinctTexture) {
  const auto t1 = image(), t2 = image(), t3 = image();
  Animated animated;
  // Covers a mesh without a texture and a texture used twice. Empty entries are skipped and
  // repeats dropped across both lists, in order of first use: t1, t2, t3.
  animated.texture_keys = {{t1, std::nullopt, t2}, {t1, t3}};
  Entity m = w.spawn(std::move(animated), Shadow{});
  Entity other = w.spawn(Animated{.texture_keys = {{t2}}}, Shadow{});
  // A shadow with no Animated beside it still gets its shared mesh, but has no textures to make
  // pieces from.
  Entity plain = w.spawn(Shadow{});
  Lines log;

  w.run_system(add_textured_shadow_pieces);
  // Used only until the system runs again; after that the Shadow is looked up afresh.
  const Shadow& s = *w.get<Shadow>(m);
  ASSERT_EQ(s.pieces.size(), 3u);
  EXPECT_EQ(*s.pieces[0].texture, t1);
  EXPECT_EQ(*s.pieces[1].texture, t2);
  EXPECT_EQ(*s.pieces[2].texture, t3);
  // The number in the line is a running count, so each new piece logs once, with 1, 2 and 3.
  for (int n : {1, 2, 3}) {
    EXPECT_EQ(log.count(fmt::format("assets: {} casts a feathered shadow through a cut texture ({} so far)", m, n)), 1u);
  }
  EXPECT_TRUE(s.shared_mesh);
  EXPECT_TRUE(w.get<Shadow>(plain)->shared_mesh);
  EXPECT_TRUE(w.get<Shadow>(plain)->pieces.empty());
  ASSERT_EQ(w.get<Shadow>(other)->pieces.size(), 1u);

  // One shared mark for every shadow; one textured mark per texture, shared between models.
  auto& marks = w.resource<engine::Assets<OnceDarkMaterial>>();
  // Seven shadow parts exist (three roots, three pieces here and one on the other model), but they
  // need only four marks: one plain and one for each of t1, t2 and t3.
  EXPECT_EQ(marks.size(), 4u);
  // The cache holds the textured marks only, hence one fewer than the store.
  EXPECT_EQ(w.resource<Cache>().shadow_materials.size(), 3u);
  const auto mark_of = [&](Entity e) { return w.get<engine::MeshMaterial3d<OnceDarkMaterial>>(e)->material; };
  // Both pieces use t2, the second distinct texture of one model and the only one of the other.
  EXPECT_EQ(mark_of(s.pieces[1].entity), mark_of(w.get<Shadow>(other)->pieces[0].entity));
  EXPECT_EQ(mark_of(s.shadow_root), mark_of(w.get<Shadow>(plain)->shadow_root));
  const OnceDarkMaterial* textured = marks.get(mark_of(s.pieces[2].entity));
  EXPECT_EQ(textured->base.base_color_texture, t3);
  // This lies 100000 below the bias of the apply material, tested further down. Changing either
  // one alone changes the distance between the two passes.
  EXPECT_EQ(textured->base.depth_bias, -300000.0f);
  EXPECT_EQ(textured->base.alpha_mode, engine::AlphaMode::Blend);

  // The pair: the mark hidden under the model, the apply pass under it, both unculled.
  const Entity root = s.shadow_root;
  EXPECT_EQ(w.get<engine::ChildOf>(root)->parent, m);
  EXPECT_EQ(*w.get<engine::Visibility>(root), engine::Visibility::Hidden);
  EXPECT_TRUE(w.has<engine::NoFrustumCulling>(root));
  ASSERT_EQ(w.get<engine::Children>(root)->size(), 1u);
  const Entity apply = (*w.get<engine::Children>(root))[0];
  // Inherits from the hidden root, so showing or hiding the root switches both passes together.
  EXPECT_EQ(*w.get<engine::Visibility>(apply), engine::Visibility::Inherited);
  EXPECT_EQ(w.get<engine::Mesh3d>(apply)->mesh, *s.shared_mesh);
  EXPECT_EQ(w.get<engine::MeshMaterial3d<Extended<ApplyDark>>>(apply)->material,
            w.resource<ApplyDarkMaterial>().handle);
  EXPECT_TRUE(w.has<engine::NoFrustumCulling>(apply));

  // Later runs add nothing until a new texture shows up.
  w.run_system(add_textured_shadow_pieces);
  EXPECT_EQ(w.get<Shadow>(m)->pieces.size(), 3u);
  // A texture added to an existing list is picked up on the next run. The three earlier pieces
  // stay and only the fourth is made and logged.
  w.get_mut<Animated>(m)->texture_keys[1].push_back(image());
  w.run_system(add_textured_shadow_pieces);
  EXPECT_EQ(w.get<Shadow>(m)->pieces.size(), 4u);
  EXPECT_EQ(log.count(fmt::format("assets: {} casts a feathered shadow through a cut texture (4 so far)", m)), 1u);
}

TEST_F(ModelSystems, AShadowPartStartsAsThreeCornersAndIsRefilledWhole) {
  auto& meshes = w.resource_mut<engine::Assets<engine::Mesh>>();
  const auto mark = w.resource_mut<engine::Assets<OnceDarkMaterial>>().add(OnceDarkMaterial{});
  const Entity model = w.spawn(engine::Transform{});
  engine::Commands commands = w.commands();
  // The mesh handle is usable at once, but the entity's components are only queued, so the parent
  // can be checked only after the flush.
  const auto [root, handle] = empty_shadow_part(commands, meshes, model, mark, w.resource<ApplyDarkMaterial>().handle);
  w.flush();
  EXPECT_EQ(w.get<engine::ChildOf>(root)->parent, model);
  const engine::Mesh* empty = meshes.get(handle);
  ASSERT_TRUE(empty);
  // A triangle with no area draws nothing, yet the mesh already has vertices before its first
  // refill.
  EXPECT_EQ(empty->positions, std::vector<glm::vec3>(3, glm::vec3(0.0f))) << "three corners at one point";

  const glm::vec3 points[] = {{0, 0, 5}, {100, 0, 5}, {0, 100, 5}};
  const glm::vec2 uvs[] = {{0, 0}, {1, 0}, {0, 1}};
  // The expected alpha is 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_TRUE(refill_shadow_mesh(meshes, handle, points, uvs, {}, 0.5f, 0.5f, 0.8f));
  const engine::Mesh& full = *meshes.get(handle);
  // Three positions, not six: a refill replaces the starting corners and doesn't append to them.
  EXPECT_EQ(full.positions, std::vector<glm::vec3>(std::begin(points), std::end(points)));
  EXPECT_EQ(full.uv0, std::vector<glm::vec2>(std::begin(uvs), std::end(uvs)));
  EXPECT_EQ(full.normals, std::vector<glm::vec3>(3, glm::vec3(0, 0, 1)));
  ASSERT_EQ(full.colors.size(), 3u);
  for (const glm::vec4& c : full.colors) {
    // The factors go into alpha alone; the colour stays white.
    EXPECT_EQ(glm::vec3(c), glm::vec3(1.0f));
    EXPECT_NEAR(c.a, 0.2f, 1e-6f) << "white at the product of the three factors";
  }

  // A mesh gone from the store is left alone.
  meshes.remove(handle);
  // False tells the caller that the mesh is gone; the refill doesn't create it again.
  EXPECT_FALSE(refill_shadow_mesh(meshes, handle, points, uvs, {}, 1.0f, 1.0f, 1.0f));
  EXPECT_FALSE(meshes.get(handle));
}

TEST_F(ModelSystems, TheSharedApplyDarkMaterial) {
  const Extended<ApplyDark>* apply =
      w.resource<engine::Assets<Extended<ApplyDark>>>().get(w.resource<ApplyDarkMaterial>().handle);
  ASSERT_TRUE(apply);
  EXPECT_EQ(apply->base.base_color, engine::colors::white);
  EXPECT_EQ(apply->base.alpha_mode, engine::AlphaMode::Blend);
  EXPECT_EQ(apply->base.depth_bias, -200000.0f);
  EXPECT_TRUE(apply->base.unlit);
  // No cull mode means both sides are drawn, so a triangle shows whichever way it faces once
  // flattened.
  EXPECT_FALSE(apply->base.cull_mode);
}

TEST(Msaa, OnlyExactlyZeroTurnsItOff) {
  EXPECT_TRUE(msaa_switch_off("0"));
  // The text is compared as it stands and not read as a number, so "00" and " 0" don't count as
  // zero.
  for (const char* v : {"00", " 0", "1", ""}) EXPECT_FALSE(msaa_switch_off(v)) << v;
  // Null is what getenv returns for a variable that isn't set.
  EXPECT_FALSE(msaa_switch_off(nullptr));
}

TEST(Msaa, EveryCameraIsSwitchedOffAndTheLineIsWrittenOnce) {
  engine::World w;
  Lines log;
  Entity a = w.spawn(engine::Msaa::Sample4);
  Entity b = w.spawn(engine::Msaa::Off);
  w.run_system(msaa_off);
  EXPECT_EQ(*w.get<engine::Msaa>(a), engine::Msaa::Off);
  EXPECT_EQ(*w.get<engine::Msaa>(b), engine::Msaa::Off);
  // Spawned after the first run: the system must catch new cameras on later runs, but without
  // writing its line again.
  Entity later = w.spawn(engine::Msaa::Sample8);
  w.run_system(msaa_off);
  EXPECT_EQ(*w.get<engine::Msaa>(later), engine::Msaa::Off);
  EXPECT_EQ(log.count("assets: multisampling off (ORV_MSAA=0), as on a phone"), 1u);
}

// Has the shape of a system so that run_system can call it. The name it passes on turns up in the
// log line checked below.
void takes_context(engine::World& world) { EXPECT_FALSE(asset_context(world, "takes_context")); }

TEST(AssetsPlugin, SetsUpCachesMaterialsAndShadersAndTheContextWaitsForIt) {
  Lines log;
  engine::App app;
  app.world().run_system(add_material_shaders);  // no shader store yet: nothing to insert into
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  // With these three stores present, the first thing found missing is one that the plugin itself
  // brings, and the log line names it.
  engine::init_asset<engine::Mesh>(app);
  engine::init_asset<engine::StandardMaterial>(app);
  engine::init_asset<engine::Image>(app);
  app.world().run_system(takes_context);
  EXPECT_EQ(log.count("assets: takes_context::alpha_tested Resource does not exist"), 1u);

  app.add_plugins(orv::assets::AssetsPlugin{});
  // Checked before any update: adding the plugin is enough for the stores and the cache.
  EXPECT_TRUE(app.world().has_resource<Cache>());
  EXPECT_TRUE(app.world().has_resource<engine::Assets<AlphaTestMaterial>>());
  EXPECT_TRUE(app.world().has_resource<engine::Assets<DepthWrittenMaterial>>());
  EXPECT_TRUE(app.world().has_resource<engine::Assets<OnceDarkMaterial>>());
  EXPECT_TRUE(app.world().has_resource<engine::Assets<Extended<ApplyDark>>>());
  EXPECT_TRUE(asset_context(app.world(), "after"));

  app.world().spawn(Shadow{});
  // The shaders and the apply material, in contrast, are looked for only after a frame has run.
  app.update();
  const auto& shaders = app.world().resource<engine::Assets<engine::Shader>>();
  for (engine::AssetId id : {kAlphaTestShader, kOnceDarkShader, kShadowApplyShader}) {
    ASSERT_TRUE(shaders.get(id));
    EXPECT_FALSE(shaders.get(id)->fragment.empty());
  }
  EXPECT_EQ(shaders.get(kOnceDarkShader)->path, "orv_client/once_dark.wgsl");
  EXPECT_TRUE(app.world().has_resource<ApplyDarkMaterial>());
  app.update();
  // The Shadow spawned above gives this loop something to check; with none in the world it would
  // pass without testing anything.
  for (auto [e, s] : app.world().query<const Shadow>()) EXPECT_TRUE(s.shared_mesh) << "the chain ran";
}

}  // namespace

namespace {

// The engine's default plugins without a window, a GPU or sound, and the assets plugin.
void add_headless_assets(engine::App& app) {
  // The switches must be set before the plugins are moved into the app.
  engine::DefaultPlugins defaults;
  defaults.window.headless = true;
  defaults.render.gpu = false;
  defaults.audio.silent = true;
  app.add_plugins(std::move(defaults));
  app.add_plugins(orv::assets::AssetsPlugin{});
}

// A flat map of height 0 under the models.
ModelGroundSource flat_ground() {
  return ModelGroundSource{[](engine::World&) -> std::optional<ModelGround> {
    // Static, so the heights outlive every ModelGround returned from here.
    static const std::vector<float> heights(65536, 0.0f);
    return ModelGround{.heights = heights};
  }};
}

TEST(AssetsPlugin, JoinsTheEnginesDefaultPluginsAndRunsItsFrames) {
  engine::App app;
  add_headless_assets(app);
  ASSERT_TRUE(app.finish()) << (app.errors().empty() ? "" : app.errors().front());
  app.world().spawn(engine::Transform{}, orv::assets::Shadow{});
  app.update();
  app.update();
  EXPECT_TRUE(app.world().resource<engine::Assets<engine::Shader>>().get(orv::assets::kOnceDarkShader));
  for (auto [e, s] : app.world().query<const orv::assets::Shadow>()) EXPECT_TRUE(s.shared_mesh);

  // With a map, the per-frame systems move the models.
  app.world().insert_resource(flat_ground());
  // The third Fade value is large enough for current to get from 0 to 0.5 within two frames.
  // Ending on exactly 0.5 shows that it stops at the second value and doesn't overshoot.
  const Entity model = app.world().spawn(Animated{.model = make_model({{-1, {key({0, 0, 0})}}}, {})},
                                         engine::Transform{}, Fade{0.0f, 0.5f, 1.0e6f});
  app.update();
  app.update();
  EXPECT_EQ(app.world().get<Fade>(model)->current, 0.5f) << "the models are updated";
}

// The hover outline of a walking model is posed at the frame the model is posed at, not the one
// before: the shells come after the posing in the frame, however other plugins order their steps.
TEST(AssetsPlugin, HoverShellsFollowTheFrameTheModelIsPosedAt) {
  engine::App app;
  add_headless_assets(app);
  // A later plugin's step before the model chain: the schedule runs whatever is free first.
  app.add_systems(engine::PostUpdate, engine::named("before the models", [](engine::World&) {}))
      .before(orv::assets::ModelSystems::ShadowPieces);
  ASSERT_TRUE(app.finish()) << (app.errors().empty() ? "" : app.errors().front());
  engine::World& w = app.world();
  // A fixed step makes the walk the same on every run, however long the frames really take.
  w.insert_resource(engine::TimeUpdateStrategy{1.0 / 30.0});
  w.insert_resource(flat_ground());
  // The generated model is written out as file bytes and read back, so the walker comes through
  // the real reader.
  auto read = bmd::read_bmd_bytes(orv::fixtures::bmd_file_plain(orv::fixtures::generated_model(6, 40, 2, 10)),
                                  orv::fixtures::test_chain_cipher());
  ASSERT_TRUE(read);
  const bmd::SharedBmd walker = std::make_shared<const bmd::BmdModel>(std::move(*read.value));
  auto& meshes = w.resource_mut<engine::Assets<engine::Mesh>>();
  ModelPart part;
  part.model = walker;
  // The part needs a mesh of its own for the posing to write to, apart from the shell's.
  part.display.push_back(meshes.add(engine::Mesh{}));
  const MeshHandle shell = meshes.add(engine::Mesh{});
  w.spawn(engine::Camera{}, engine::Camera3d{}, engine::Transform::from_xyz(0, -500, 300));
  // The speed isn't zero, so the pose changes from frame to frame and shells one frame behind
  // would differ. The shell has a null entity because only its mesh is examined.
  w.spawn(Animated{.action = 1, .model = walker, .parts = {part}, .speed = 6.0f, .looping = true},
          engine::Transform{}, Edge{{EdgeShell{shell, Entity::null(), 0, 0, 1.2f}}});
  for (int k = 0; k < 4; ++k) app.update();
  // Must be a copy, since the extra run below writes to the same mesh.
  const std::vector<glm::vec3> shown = w.resource<engine::Assets<engine::Mesh>>().get(shell)->positions;
  // Two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(shown.empty());
  // Run outside the schedule, so the model's frame doesn't advance. Shells posed too early in the
  // last update would still hold the previous pose and move now.
  w.run_system(update_edge_shells);
  EXPECT_TRUE(w.resource<engine::Assets<engine::Mesh>>().get(shell)->positions == shown)
      << "posing the shells again at the model's current frame changes nothing";
}

}  // namespace
