// The select stage drawn on lavapipe from generated textures and figures: the clearing fills the
// lower view with lit ground and trees, the characters stand in their slots, and the top stays
// dark forest. With ORV_SELECT_SHOT naming a PNG file the frame is also saved there; the
// characters built from their gear by the actors' model assembly are saved to
// ORV_SELECT_CHARACTERS_SHOT.
#include "select_fixture.hpp"

#include "assets/assets_plugin.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/looks/gear_look.hpp"
#include "assets/models/model_builder.hpp"
#include "engine/core/app.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/capture_frame.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/window/window.hpp"
#include "login/front/front_state.hpp"
#include "login/parts.hpp"
#include "login/scene/scene_systems.hpp"
#include "login/scene/ship_scene.hpp"
#include "login/select/select_slots.hpp"
#include "login/select/select_stage.hpp"
#include "orv/models/bmd_files.hpp"
#include "select_forest/ambience.hpp"
#include "select_forest/components.hpp"

#include "fixtures/ozt_writer.hpp"
#include "items/item_models.hpp"

#include <fmt/format.h>

#include <cmath>
#include <memory>

namespace {

using namespace select_test;
using namespace orv::login;
using orv::fixtures::FxModel;

// The window's size in physical pixels. The sample points and the pixel sizes named in the tests
// below are worked out for it.
constexpr std::uint32_t kWidth = 800, kHeight = 600;

// Converting a float outside the byte's range is undefined, so the clamp comes first. The cast
// then drops the fraction: 114.9 becomes 114.
std::uint8_t clamp_byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// A w x h texture from a colour function of (x, y); alpha from `alpha` when given.
std::vector<std::uint8_t> paint(std::uint32_t w, std::uint32_t h, auto colour) {
  std::vector<std::uint8_t> rgba;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      // The function gets the position twice: as fractions that start at 0 and stay below 1 (x 64
      // of 128 gives 0.5) and as whole pixels for the noise. It returns channels from 0 to 255,
      // alpha as the fourth.
      const glm::vec4 c = colour(static_cast<float>(x) / w, static_cast<float>(y) / h, x, y);
      rgba.insert(rgba.end(), {clamp_byte(c.r), clamp_byte(c.g), clamp_byte(c.b), clamp_byte(c.a)});
    }
  }
  return rgba;
}

// A hash of the pixel's position, so every run paints the same textures. The unsigned products
// wrap around by definition; the low byte of the result gives one of 256 steps from 0 to 1.
// Position (0, 0) gives exactly 0.
float noise(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFF) / 255.0f;
}

// Value noise with smooth steps between lattice points `cell` pixels apart.
float smooth_noise(std::uint32_t x, std::uint32_t y, float cell) {
  // Example with cell 10: x = 15 gives fx = 1.5, so the value lies halfway between lattice points
  // 1 and 2.
  const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
  const auto ix = static_cast<std::uint32_t>(fx), iy = static_cast<std::uint32_t>(fy);
  // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with a level slope at both ends, so no crease shows where
  // two cells meet. At 0.25 it gives 0.0625 * 2.5 = 0.156.
  auto ease = [](float t) { return t * t * (3.0f - 2.0f * t); };
  const float tx = ease(fx - static_cast<float>(ix)), ty = ease(fy - static_cast<float>(iy));
  const float top = noise(ix, iy) * (1 - tx) + noise(ix + 1, iy) * tx;
  const float bottom = noise(ix, iy + 1) * (1 - tx) + noise(ix + 1, iy + 1) * tx;
  // A weighted mean of four values from 0 to 1, so the result stays in that range and can be
  // compared with a fixed threshold.
  return top * (1 - ty) + bottom * ty;
}


// A standing figure of boxes (legs, body, arms, head) on one bone, about 180 units tall.
FxModel figure() {
  FxModel m;
  m.actions.push_back({1, false, {}});
  orv::fixtures::FxBone bone;
  // A single key without shift or turn, so the boxes stand exactly at the coordinates given below,
  // feet at z 0.
  bone.keys = {{{glm::vec3(0), glm::vec3(0)}}};
  m.bones.push_back(bone);
  struct Box { glm::vec3 lo, hi; const char* texture; };
  const Box boxes[] = {
      {{-16, -9, 0}, {-3, 9, 85}, "cloth.jpg"},   {{3, -9, 0}, {16, 9, 85}, "cloth.jpg"},
      {{-22, -12, 85}, {22, 12, 150}, "mail.jpg"}, {{-32, -8, 90}, {-22, 8, 148}, "mail.jpg"},
      {{22, -8, 90}, {32, 8, 148}, "mail.jpg"},    {{-11, -11, 150}, {11, 11, 178}, "skin.jpg"},
  };
  // Every box becomes a mesh of its own because a mesh names one texture.
  for (const Box& b : boxes) {
    orv::fixtures::FxMesh mesh;
    mesh.texture = b.texture;
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i +
    // 4 stands right above corner i.
    const glm::vec3 c[8] = {{b.lo.x, b.lo.y, b.lo.z}, {b.hi.x, b.lo.y, b.lo.z}, {b.hi.x, b.hi.y, b.lo.z},
                            {b.lo.x, b.hi.y, b.lo.z}, {b.lo.x, b.lo.y, b.hi.z}, {b.hi.x, b.lo.y, b.hi.z},
                            {b.hi.x, b.hi.y, b.hi.z}, {b.lo.x, b.hi.y, b.hi.z}};
    for (const glm::vec3& p : c) mesh.vertices.push_back({0, p});
    const glm::vec3 normals[6] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) mesh.normals.push_back({0, n});
    mesh.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Row f belongs to normal f. The corners run counterclockwise seen from outside: for row 0 the
    // edges from corner 0 to 1 and from 0 to 5 have a cross product along -y, the same as normal
    // 0. Reordering a row would turn that side inward.
    const std::uint16_t faces[6][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}, {3, 2, 1, 0}};
    for (std::uint16_t f = 0; f < 6; ++f) {
      // Cuts the side along the diagonal from its first to its third corner: row 0 becomes the
      // triangles (0, 1, 5) and (0, 5, 4). The same three numbers pick the uvs, so each side shows
      // the whole texture once.
      for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        orv::fixtures::FxTriangle t;
        t.vertex = {faces[f][tri[0]], faces[f][tri[1]], faces[f][tri[2]], 0};
        t.normal = {f, f, f, 0};
        t.uv = {static_cast<std::uint16_t>(tri[0]), static_cast<std::uint16_t>(tri[1]),
                static_cast<std::uint16_t>(tri[2]), 0};
        mesh.triangles.push_back(t);
      }
    }
    m.meshes.push_back(mesh);
  }
  return m;
}

// One box mesh on bone 0 in a texture.
orv::fixtures::FxMesh box_mesh(glm::vec3 lo, glm::vec3 hi, const char* texture) {
  // Uses the same corner, normal and side order as the boxes of figure(); the two tables of sides
  // must keep matching their own corner lists. A box comes to 8 vertices, 6 normals and 12
  // triangles, since positions, normals and uvs are indexed separately.
  orv::fixtures::FxMesh mesh;
  mesh.texture = texture;
  const glm::vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  for (const glm::vec3& p : c) mesh.vertices.push_back({0, p});
  const glm::vec3 normals[6] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) mesh.normals.push_back({0, n});
  mesh.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const std::uint16_t faces[6][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}, {3, 2, 1, 0}};
  for (std::uint16_t f = 0; f < 6; ++f) {
    for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
      orv::fixtures::FxTriangle t;
      t.vertex = {faces[f][tri[0]], faces[f][tri[1]], faces[f][tri[2]], 0};
      t.normal = {f, f, f, 0};
      t.uv = {static_cast<std::uint16_t>(tri[0]), static_cast<std::uint16_t>(tri[1]), static_cast<std::uint16_t>(tri[2]),
              0};
      mesh.triangles.push_back(t);
    }
  }
  return mesh;
}

// A model of one bone at the origin with the given boxes.
FxModel boxes(std::initializer_list<orv::fixtures::FxMesh> meshes) {
  // Its bone has no shift, so box coordinates are measured from the model's origin: the feet for a
  // body part, the point of attachment for a sword or shield.
  FxModel m;
  m.actions.push_back({1, false, {}});
  orv::fixtures::FxBone bone;
  bone.keys = {{{glm::vec3(0), glm::vec3(0)}}};
  m.bones.push_back(bone);
  m.meshes = meshes;
  return m;
}

// The base skeleton: 48 bones, the hands at the ends of the arms, the back behind the shoulders;
// eight actions of one key each.
FxModel base_skeleton() {
  FxModel m;
  for (int a = 0; a < 8; ++a) m.actions.push_back({1, false, {}});
  for (int b = 0; b < 48; ++b) {
    orv::fixtures::FxBone bone;
    glm::vec3 at(0.0f);
    // Bones 33 and 42 lie within the lower ends of the glove boxes, which reach from 22 to 32 on
    // either side and from z 90 up to 148.
    if (b == 33) at = {-30, 0, 95};
    if (b == 42) at = {30, 0, 95};
    if (b == 47) at = {0, 14, 130};
    // A bone needs one list of keys per action, so the 8 here goes with the 8 actions above. The
    // same place in each keeps the skeleton still whichever action plays.
    bone.keys.assign(8, {{at, glm::vec3(0)}});
    m.bones.push_back(bone);
  }
  return m;
}

// The actors' builder as the program installs it.
std::optional<orv::assets::Animated> stand_character(orv::assets::AssetContext& ctx, engine::Commands& cmd,
                                                     engine::Entity holder, const orv::net::CharacterEntry& c) {
  // Passes on the class, the stage and the gear of the entry, so unlike stand_figure it gives each
  // character its own look.
  return orv::actors::spawn_standing_character(ctx, cmd, holder, static_cast<std::int32_t>(c.class_code), c.stage,
                                               orv::actors::gear_of(c.gear));
}

// Ignores the entry: all characters get the same figure, which keeps the test that uses it
// independent of class parts and items.
std::optional<orv::assets::Animated> stand_figure(orv::assets::AssetContext& ctx, engine::Commands& cmd,
                                                  engine::Entity holder, const orv::net::CharacterEntry&) {
  orv::bmd::SharedBmd model = orv::bmd::read_bmd(ctx.cache.models, "Player/Figure.bmd");
  // Without the model the slot stays without an Animated, and standing() counts one less.
  if (!model) return std::nullopt;
  orv::assets::ModelPart part;
  part.model = model;
  // The folder goes with the part because the model names its textures without one: "cloth.jpg" is
  // to be found beside the figure, as Player/cloth.OZJ.
  part.folder = orv::assets::model_folder_of("Player/Figure.bmd");
  return orv::assets::build_item_model(ctx, cmd, holder, model, {part});
}

std::size_t standing(engine::World& ecs) {
  std::size_t n = 0;
  // An entity that marks a slot counts only once a model is on it, so a builder that returned
  // nothing shows up as a missing character.
  for (auto [e, slot] : ecs.query<const SelectChar>()) n += ecs.has<orv::assets::Animated>(e) ? 1 : 0;
  return n;
}

// Runs a whole application with its own world, drawing into an image without a window. From
// SceneWorld it takes the data folder, the write helpers and the log; the tests work on
// app->world() and leave the inherited `w` alone.
class SelectRender : public SceneWorld {
 protected:
  void SetUp() override {
    // The base part goes first: it sets the root that write_data writes under and the variables
    // that lead the program there.
    SceneWorld::SetUp();
    write_data();
    app = std::make_unique<engine::App>();
    app->add_plugins(engine::TransformPlugin{});
    engine::WindowPlugin window;
    window.headless = true;
    window.primary_window.resolution.physical_width = kWidth;
    window.primary_window.resolution.physical_height = kHeight;
    app->add_plugins(std::move(window));
    // Asks for the software renderer, so the pixels don't hang on the machine's graphics card.
    app->add_plugins(engine::RenderPlugin{.prefer_software = true});
    app->add_plugins(orv::assets::AssetsPlugin{});
  }
  void TearDown() override {
    // The application goes while its data folder and variables are still there; the base part
    // removes them afterwards.
    app.reset();
    SceneWorld::TearDown();
  }

  void write_data() {
    auto earth = paint(128, 128, [](float, float, std::uint32_t x, std::uint32_t y) {
      // Mixes noise per pixel with noise per block of 4 pixels. The weights add up to 1, so red
      // stays between 70 and 130.
      const float n = 0.6f * noise(x, y) + 0.4f * noise(x / 4, y / 4);
      return glm::vec4(70 + 60 * n, 62 + 50 * n, 40 + 30 * n, 255);
    });
    write("Logo/main_earth.OZJ", orv::fixtures::ozj_file(earth, 128, 128, false));
    for (const char* bark : {"Logo/main_wood1.OZJ", "Logo/main_wood2.OZJ"}) {
      auto rgba = paint(32, 128, [](float u, float, std::uint32_t x, std::uint32_t y) {
        // The sine makes about six ridges across the width (40 / 6.28), and dividing y by 8
        // stretches the grain along the trunk. The factor runs from 0.4 to 1.2, so the brightest
        // red is 95 * 1.2 = 114 and nothing is clamped.
        const float ridge = 0.7f + 0.3f * std::sin(u * 40.0f) + 0.2f * noise(x, y / 8);
        return glm::vec4(95 * ridge, 75 * ridge, 55 * ridge, 255);
      });
      write(bark, orv::fixtures::ozj_file(rgba, 32, 128, false));
    }
    // Leaf clusters: smooth blobs of value noise, cut out toward the card's edges and top.
    auto leaves = [](float u, float v, std::uint32_t x, std::uint32_t y) {
      // The finer layer is read at an offset, so its pattern does not start at the same lattice
      // points as the coarse one.
      const float n = 0.65f * smooth_noise(x, y, 10.0f) + 0.35f * smooth_noise(x + 97, y + 31, 4.0f);
      const float edge = std::abs(u - 0.5f) * 1.6f + (1.0f - v) * 0.25f;
      // The threshold rises away from the middle of the last row. There (u 0.5, v near 1) about
      // 0.3 is enough for a leaf; in the first row's corner (u 0, v 0) edge is 0.8 + 0.25 = 1.05
      // and the noise must pass 0.77. The cluster thins out toward the sides and the top.
      const bool leaf = n > 0.3f + 0.45f * edge;
      const float shade = 0.55f + 0.45f * smooth_noise(x + 13, y + 7, 3.0f);
      // Alpha is either 0 or 255, so the leaves have hard outlines and no half-clear border.
      return glm::vec4(45 * shade, 105 * shade, 40 * shade, leaf ? 255 : 0);
    };
    for (const char* name : {"Logo/main_wood3.ozt", "Logo/main_wood4.ozt", "Logo/main_wood5.ozt", "Logo/main_wood6.ozt"}) {
      write(name, orv::fixtures::ozt_file(paint(128, 128, leaves), 128, 128));
    }
    auto shaft = paint(64, 64, [](float u, float v, std::uint32_t, std::uint32_t) {
      // A bell curve across the width: full at u 0.5, down to exp(-1) = 0.37 at u 0.25 and nearly
      // black at the sides. Along v it grows from 0.6 to 1.
      const float g = std::exp(-std::pow((u - 0.5f) / 0.25f, 2.0f)) * (0.6f + 0.4f * v);
      return glm::vec4(255 * g, 245 * g, 215 * g, 255);
    });
    write("Logo/main_wood6.OZJ", orv::fixtures::ozj_file(shaft, 64, 64, false));
    auto stone = paint(32, 32, [](float, float, std::uint32_t x, std::uint32_t y) {
      const float n = 0.5f + 0.5f * noise(x, y);
      return glm::vec4(120 * n, 118 * n, 112 * n, 255);
    });
    write("Logo/main_stone.OZJ", orv::fixtures::ozj_file(stone, 32, 32, false));
    auto spark = paint(16, 16, [](float u, float v, std::uint32_t, std::uint32_t) {
      // Doubling makes the distance 1 at the middle of each side. In the corners it is about 1.41,
      // where the max below keeps the brightness at 0 instead of letting it go negative.
      const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
      const float g = std::max(0.0f, 1.0f - d);
      return glm::vec4(255 * g, 240 * g, 200 * g, 255);
    });
    write("Effect/Shiny01.OZJ", orv::fixtures::ozj_file(spark, 16, 16, false));
    write("Player/Figure.bmd", orv::fixtures::bmd_file_plain(figure()));
    // The names match those in figure()'s boxes with the other ending: mail.jpg there is mail.OZJ
    // here.
    const std::pair<const char*, glm::vec3> cloths[] = {
        {"Player/cloth.OZJ", {70, 60, 110}}, {"Player/mail.OZJ", {150, 150, 165}}, {"Player/skin.OZJ", {220, 180, 150}}};
    for (const auto& [name, c] : cloths) {
      auto rgba = paint(16, 16, [c = c](float, float, std::uint32_t x, std::uint32_t y) {
        const float n = 0.85f + 0.15f * noise(x, y);
        return glm::vec4(c * n, 255);
      });
      write(name, orv::fixtures::ozj_file(rgba, 16, 16, false));
    }
  }

  // The class parts of classes 1 to 3, a sword and a shield, in bright colours of their own.
  void write_character_parts() {
    write("Player/player.bmd", orv::fixtures::bmd_file_plain(base_skeleton()));
    // The number is written with two digits: class 1 gives HelmClass01.bmd. The five parts share
    // the heights of a body between them: boots 0 to 10, legs 10 to 85, trunk 85 to 150, head 150
    // to 178, with the gloves beside the trunk.
    for (int cls = 1; cls <= 3; ++cls) {
      const std::string n = fmt::format("{:02}", cls);
      write("Player/HelmClass" + n + ".bmd", orv::fixtures::bmd_file_plain(boxes({box_mesh({-11, -11, 150}, {11, 11, 178}, "skin.jpg")})));
      write("Player/ArmorClass" + n + ".bmd", orv::fixtures::bmd_file_plain(boxes({box_mesh({-22, -12, 85}, {22, 12, 150}, "armour.jpg")})));
      write("Player/PantClass" + n + ".bmd",
            orv::fixtures::bmd_file_plain(boxes({box_mesh({-16, -9, 10}, {-3, 9, 85}, "cloth.jpg"),
                                                 box_mesh({3, -9, 10}, {16, 9, 85}, "cloth.jpg")})));
      write("Player/GloveClass" + n + ".bmd",
            orv::fixtures::bmd_file_plain(boxes({box_mesh({-32, -8, 90}, {-22, 8, 148}, "armour.jpg"),
                                                 box_mesh({22, -8, 90}, {32, 8, 148}, "armour.jpg")})));
      write("Player/BootClass" + n + ".bmd",
            orv::fixtures::bmd_file_plain(boxes({box_mesh({-17, -10, 0}, {-2, 12, 10}, "boot.jpg"),
                                                 box_mesh({2, -10, 0}, {17, 12, 10}, "boot.jpg")})));
    }
    // The paths come from the item table itself, so the files land where the program looks for
    // these items. The 0 and the 6 are also the second numbers of the two GearPieces the character
    // wears in the test.
    const auto sword = orv::items::item_model_file(0, 0);
    const auto shield = orv::items::item_model_file(6, 0);
    ASSERT_TRUE(sword && shield);
    write(std::string(sword->path), orv::fixtures::bmd_file_plain(boxes({box_mesh({-2, -2, -10}, {2, 2, 80}, "blade.jpg")})));
    write(std::string(shield->path), orv::fixtures::bmd_file_plain(boxes({box_mesh({-3, -20, -25}, {3, 20, 25}, "shield.jpg")})));
    const std::pair<const char*, glm::vec3> paints[] = {{"armour", {200, 40, 40}}, {"boot", {90, 60, 40}}, {"blade", {230, 230, 240}},
                                                        {"shield", {40, 80, 200}}};
    // Cuts the file name off: "A/B/c.bmd" gives "A/B".
    auto folder_of = [](std::string_view path) { return std::string(path.substr(0, path.rfind('/'))); };
    // Textures are looked for beside the model, so each folder gets the full set. When two of the
    // folders are the same, the files are just written twice.
    for (const std::string& folder : {std::string("Player"), folder_of(sword->path), folder_of(shield->path)}) {
      for (const auto& [name, c] : paints) {
        auto rgba = paint(16, 16, [c = c](float, float, std::uint32_t x, std::uint32_t y) { return glm::vec4(c * (0.9f + 0.1f * noise(x, y)), 255); });
        write(folder + "/" + name + ".OZJ", orv::fixtures::ozj_file(rgba, 16, 16, false));
      }
    }
  }

  engine::ImageData frame() { return render_test::capture_frame(*app); }

  std::unique_ptr<engine::App> app;
};

TEST_F(SelectRender, TheClearingWithItsCharactersFillsTheView) {
  engine::World& world = app->world();
  ASSERT_TRUE(app->finish());
  // The diagnostics resource is the sign that a renderer came up, so it can be asked for only
  // after finish(). On a machine without a device the test is skipped, not failed.
  if (!world.has_resource<engine::RenderDiagnostics>()) GTEST_SKIP() << "no Vulkan device";

  FrontState state;
  orv::net::CharacterEntry a, b, c;
  a.name = "Maerwyn";
  a.class_code = 3;
  a.level = 212;
  b.name = "Thorvald";
  b.class_code = 2;
  b.level = 187;
  c.name = "Ilse";
  c.class_code = 1;
  c.level = 64;
  state.characters = {a, b, c};
  state.character_picked = true;
  state.selected = 1;
  world.insert_resource(std::move(state));
  world.insert_resource(orv::select_forest::Dim{});
  // Sets the builder that show_select_characters calls for each character; the other test differs
  // mainly in this line and in the gear.
  world.insert_resource(CharacterModels{stand_figure});
  app->add_systems(engine::Startup, orv::select_forest::make_shaft_glow);
  // The chain fixes the order within a frame: the characters are put in place first, then the
  // forest is animated.
  app->add_systems(engine::Update, {show_select_characters, orv::select_forest::animate_select_forest}).chain();

  // Without numbers of its own the camera takes the selection's built-in place, so the picture is
  // the one a player sees.
  const CameraPlace place = login_camera_place(true, std::nullopt);
  engine::PerspectiveProjection p;
  p.far = place.far;
  p.near = 10.0f;
  world.spawn(engine::Camera3d{},
              engine::Camera{.clear_color = engine::ClearColorConfig::custom(engine::Color::linear_rgba(0, 0, 0, 1))},
              engine::Projection::from(p), engine::Msaa::Off,
              engine::Transform::from_translation(place.eye).looking_at(place.target, {0, 0, 1}));
  build_select_stage(world);
  // Applies what the stage queued, so it stands before the first frame is drawn.
  world.flush();

  engine::ImageData image;
  // Only the last image is looked at; by then Startup and several Updates have run and their work
  // is in the picture.
  for (int i = 0; i < 4; ++i) image = frame();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  if (const char* path = std::getenv("ORV_SELECT_SHOT")) {
    ASSERT_TRUE(engine::save_screenshot(image, path)) << path;
  }

  auto brightness = [&](std::uint32_t x, std::uint32_t y) {
    // Four bytes per pixel, row after row: (4, 4) at a width of 800 starts at (4 * 800 + 4) * 4 =
    // 12816. The sum of the three channels goes from 0 to 765, so the limit of 90 below means 30
    // per channel on average.
    const std::size_t i = (std::size_t{y} * image.width + x) * 4;
    return image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2];
  };
  // The ground in front of the slots is lit; the sky above the canopy is dark.
  int lit = 0, samples = 0;
  // Takes every tenth pixel of the lowest quarter, middle half: 15 rows from 450 to 590 by 40
  // columns from 200 to 590, 600 samples in all. More than 300 have to be lit, which leaves room
  // for shadows and dark figures.
  for (std::uint32_t y = kHeight * 3 / 4; y < kHeight; y += 10) {
    for (std::uint32_t x = kWidth / 4; x < kWidth * 3 / 4; x += 10) {
      ++samples;
      lit += brightness(x, y) > 90 ? 1 : 0;
    }
  }
  EXPECT_GT(lit, samples / 2);
  EXPECT_LT(brightness(4, 4), 90);
  // Three figures stand in the slots.
  EXPECT_EQ(standing(world), 3u);
}

TEST_F(SelectRender, CharactersBuiltFromTheirGearStandOnTheirSlots) {
  // Comes after SetUp, which has already written the skin and cloth textures, and before any frame
  // asks for the class parts.
  write_character_parts();
  engine::World& world = app->world();
  ASSERT_TRUE(app->finish());
  if (!world.has_resource<engine::RenderDiagnostics>()) GTEST_SKIP() << "no Vulkan device";

  FrontState state;
  orv::net::CharacterEntry a, b, c;
  a.name = "Maerwyn";
  // This one alone has gear; the other two wear nothing but their class parts, so every linked
  // part counted below comes from here.
  a.class_code = 1;
  a.level = 212;
  a.gear[0] = orv::net::GearPiece{0, 0, 0, 0, 0};  // a sword in the right hand
  a.gear[1] = orv::net::GearPiece{0, 6, 0, 0, 0};  // a shield in the left
  b.name = "Thorvald";
  b.class_code = 2;
  b.level = 187;
  c.name = "Ilse";
  c.class_code = 3;
  c.level = 64;
  state.characters = {a, b, c};
  state.character_picked = true;
  state.selected = 1;
  world.insert_resource(std::move(state));
  world.insert_resource(orv::select_forest::Dim{});
  world.insert_resource(CharacterModels{stand_character});
  app->add_systems(engine::Startup, orv::select_forest::make_shaft_glow);
  app->add_systems(engine::Update, {show_select_characters, orv::select_forest::animate_select_forest}).chain();

  const CameraPlace place = login_camera_place(true, std::nullopt);
  engine::PerspectiveProjection p;
  p.far = place.far;
  p.near = 10.0f;
  world.spawn(engine::Camera3d{},
              engine::Camera{.clear_color = engine::ClearColorConfig::custom(engine::Color::linear_rgba(0, 0, 0, 1))},
              engine::Projection::from(p), engine::Msaa::Off,
              engine::Transform::from_translation(place.eye).looking_at(place.target, {0, 0, 1}));
  build_select_stage(world);
  world.flush();

  engine::ImageData image;
  // As above, the first three frames give the builder and the renderer time, and the fourth is
  // checked.
  for (int i = 0; i < 4; ++i) image = frame();
  ASSERT_EQ(image.width, kWidth);
  if (const char* path = std::getenv("ORV_SELECT_CHARACTERS_SHOT")) {
    ASSERT_TRUE(engine::save_screenshot(image, path)) << path;
  }

  // Each slot holds a character of the class parts; the swordsman holds his sword and shield.
  EXPECT_EQ(standing(world), 3u);
  std::size_t linked = 0;
  for (auto [e, slot, model] : world.query<const SelectChar, const orv::assets::Animated>()) {
    // Five is the number of body parts per class: helm, armour, pants, gloves and boots. Held
    // items come on top, hence at least.
    EXPECT_GE(model.parts.size(), 5u) << "slot " << slot.slot;
    for (const auto& part : model.parts) linked += part.link ? 1 : 0;
  }
  // The sword and the shield hang on the skeleton by a link, while body parts have none. A third
  // link or a missing one means the gear was read wrongly.
  EXPECT_EQ(linked, 2u);
  // The red armour of the three is on screen (nothing else in the clearing is red).
  std::size_t red = 0;
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    const int r = image.pixels[i], g = image.pixels[i + 1], bl = image.pixels[i + 2];
    // Red has to be more than twice each other channel. The armour's 200, 40, 40 is five to one
    // and keeps that under dimmer white light; the boots' 90, 60, 40 fail, as 90 is not above 120.
    // The floor of 60 keeps out near-black pixels, whose ratios mean little.
    red += (r > 60 && r > 2 * g && r > 2 * bl) ? 1 : 0;
  }
  EXPECT_GT(red, 200u);
}

// The ship scene's banner card: its picture is opaque, a bright mark on a black ground. Drawn with
// the texture's additive material the black adds nothing, so the grey behind the card shows
// through it; only the mark lights the view.
TEST_F(SelectRender, TheShipScenesBannerShowsItsPictureWithoutADarkBox) {
  write("Logo/Logo03.OZJ", orv::fixtures::ozj_file(paint(64, 32, [](float u, float v, std::uint32_t, std::uint32_t) {
                                                      // The mark covers the middle 30 % of the width and
                                                      // 50 % of the height; everything around it is black
                                                      // but fully opaque, so alpha can't be what hides it.
                                                      const bool mark = std::abs(u - 0.5f) < 0.15f && std::abs(v - 0.5f) < 0.25f;
                                                      return mark ? glm::vec4(240, 200, 80, 255) : glm::vec4(0, 0, 0, 255);
                                                    }),
                                                    64, 32, false));
  engine::World& world = app->world();
  ASSERT_TRUE(app->finish());
  if (!world.has_resource<engine::RenderDiagnostics>()) GTEST_SKIP() << "no Vulkan device";

  // Straight in front of the card, which stands 78 above the scene's root, across a grey ground.
  const glm::vec3 card{0.0f, 0.0f, kShipSceneDepth + 78.0f};
  engine::PerspectiveProjection p;
  p.near = 10.0f;
  p.far = 12000.0f;
  world.spawn(engine::Camera3d{},
              engine::Camera{.clear_color = engine::ClearColorConfig::custom(engine::Color::linear_rgba(0.5f, 0.5f, 0.5f, 1))},
              engine::Projection::from(p), engine::Msaa::Off,
              engine::Transform::from_translation(card + glm::vec3(0.0f, -700.0f, 0.0f)).looking_at(card, {0, 0, 1}));
  // None of the ship's models are in the data folder, so those pieces are left out and nothing
  // stands in front of the card.
  build_ship_scene(world);
  world.flush();
  engine::ImageData image;
  for (int i = 0; i < 4; ++i) image = frame();
  ASSERT_EQ(image.width, kWidth);

  const auto pixel = [&](std::uint32_t x, std::uint32_t y) {
    const std::size_t i = (std::size_t{y} * image.width + x) * 4;
    return glm::ivec3(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]);
  };
  const glm::ivec3 ground = pixel(10, 10);  // beside the card
  // On a black ground a dark box would go unnoticed and the comparison below would pass for
  // nothing, so the grey is checked first.
  ASSERT_GT(ground.r, 100) << "the grey behind the card";
  // The card spans about 390 x 195 pixels around the centre; its black ground at a quarter of its
  // width from either side, the mark in the middle.
  for (const std::uint32_t x : {kWidth / 2 - 130, kWidth / 2 + 130}) {
    // 130 pixels from the centre is a third of the card's width of 390: outside the mark, which
    // ends at 0.15 (about 58 pixels), and still inside the card, which ends at 0.5 (195 pixels).
    const glm::ivec3 black_part = pixel(x, kHeight / 2);
    // The three channel differences together may reach 12, about 4 each, which allows for rounding
    // and for the texture's compression.
    EXPECT_LE(std::abs(black_part.r - ground.r) + std::abs(black_part.g - ground.g) + std::abs(black_part.b - ground.b), 12)
        << "a dark box at x " << x << ": " << black_part.r << "," << black_part.g << "," << black_part.b;
  }
  const glm::ivec3 mark = pixel(kWidth / 2, kHeight / 2);
  // Adding the mark's light to the grey makes it brighter than the ground. Without this check a
  // card that isn't drawn at all would pass, as its black parts look like the ground too.
  EXPECT_GT(mark.r, ground.r + 40) << "the banner's mark shows";
}

}  // namespace
