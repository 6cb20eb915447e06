// The map-object tables and the per-object numbers of the map builder.
#include "world/objects/glow_sprites.hpp"
#include "world/objects/market.hpp"
#include "world/objects/object_classes.hpp"
#include "world/objects/object_lights.hpp"
#include "world/objects/object_shading.hpp"
#include "world/objects/object_tables.hpp"
#include "world/objects/placement.hpp"
#include "world/objects/seats.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace orv::world;
using orv::terrain::kCells;

// The type comes third here but last in PlacedObject, because the braces fill position, angles,
// scale and kind in order. Height is 0 throughout, so a z that a test expects comes from the code
// under test.
PlacedObject at(float x, float y, std::uint16_t type, glm::vec3 angles = glm::vec3(0.0f), float scale = 1.0f) {
  return {glm::vec3(x, y, 0.0f), angles, scale, type};
}

// Compares each component within a tolerance, for results that went through a turn or a scale and
// carry float rounding. Values that must be exact are compared with EXPECT_EQ instead.
void expect_vec(glm::vec3 got, glm::vec3 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// ---- model files ----------------------------------------------------------------------------------

TEST(ObjectTables, ModelPaths) {
  // checked is what object_model_file must give and unchecked what object_model_path must give.
  // Where the two differ, the first has no answer while the second still forms a name from the
  // type.
  struct Case {
    std::uint32_t folder;
    std::uint16_t type;
    std::optional<std::string> checked, unchecked;
  };
  const std::optional<std::string> none;
  // File numbers are the type plus one, padded to two digits: type 1 of folder 6 gives Object02.
  // In the ranges from 8000 and 16000 each 200 types stand for one folder: 8403 is 403 past 8000,
  // so folder 2 and remainder 3, which gives Object2/Object04. That is also why 8205 and 16205
  // meet in the same file of Object1 although the map's folder is 9.
  const Case cases[] = {
      {1, 53, none, none},
      {1, 57, "Object1/MerchantAnimal02.bmd", "Object1/MerchantAnimal02.bmd"},
      {1, 0, "Object1/Tree01.bmd", "Object1/Tree01.bmd"},
      {1, 153, "Object1/Beer03.bmd", "Object1/Beer03.bmd"},
      {3, 118, "Object3/object119.bmd", "Object3/object119.bmd"},
      {3, 117, "Object3/Object118.bmd", "Object3/Object118.bmd"},
      {3, 120, none, "Object3/object121.bmd"},
      {9, 8205, "Object1/Tree06.bmd", "Object1/Tree06.bmd"},
      {9, 16205, "Object1/Tree06.bmd", "Object1/Tree06.bmd"},
      {1, 8403, "Object2/Object04.bmd", "Object2/Object04.bmd"},
      {2, 60, none, "Object2/Object61.bmd"},
      {2, 59, none, "Object2/Object60.bmd"},
      {2, 58, "Object2/Object59.bmd", "Object2/Object59.bmd"},
      {6, 1, none, "Object6/Object02.bmd"},
      {7, 4, "Object7/Object05.bmd", "Object7/Object05.bmd"},
      {75, 5, "Object75/Object06.bmd", "Object75/Object06.bmd"},
      {75, 6, none, "Object75/Object07.bmd"},
      {33, 24037, "Item/OstRaneSleeve.bmd", "Item/OstRaneSleeve.bmd"},
      {1, 24000, "Item/Sword02.bmd", "Item/Sword02.bmd"},
      {5, 24106, "Object3/Object51.bmd", "Object3/Object51.bmd"},
      {5, 24050, none, "Object5/Object24051.bmd"},
      {5, 24200, none, "Object5/Object24201.bmd"},
      {5, 40000, none, none},
      {10, 199, "Object10/Object200.bmd", "Object10/Object200.bmd"},
  };
  for (const Case& c : cases) {
    // The loop goes on after a failed row, so the trace is what tells which folder and type a
    // failure belongs to.
    SCOPED_TRACE(testing::Message() << c.folder << "/" << c.type);
    EXPECT_EQ(object_model_file(c.folder, c.type), c.checked);
    EXPECT_EQ(object_model_path(c.folder, c.type), c.unchecked);
  }
}

TEST(ObjectTables, LooksAndLightRows) {
  const auto slide = object_look(9, 73);
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->kind, LookKind::texture_slide);
  EXPECT_FLOAT_EQ(slide->period_ms, 10000.0f);
  // Speeds are textures per millisecond: 10000 x -0.0002 = -2 whole textures in a period, so the
  // picture is back where it began when the period ends.
  EXPECT_FLOAT_EQ(slide->v_speed, -0.0002f);
  EXPECT_EQ(slide->select, (std::array<std::uint8_t, 8>{0x00, 0xd8, 0x01, 0, 0, 0, 0, 0x02}));
  const auto curtain = object_look(3, 19);
  ASSERT_TRUE(curtain);
  EXPECT_TRUE(curtain->curtain);
  EXPECT_EQ(curtain->pulse, Pulse::sine);
  EXPECT_FLOAT_EQ(curtain->p4, 20.0f);
  EXPECT_FLOAT_EQ(object_look(9, 82)->light_add, 1.0f);
  EXPECT_FLOAT_EQ(object_look(38, 76)->p1, 0.52f);
  EXPECT_EQ(object_look(39, 10)->select[6], 1);
  EXPECT_FALSE(object_look(9, 74));
  EXPECT_FALSE(object_look(1, 53));

  // The two lights mirror each other in y. BakeHandOnAndTorches relies on this row: it turns (90,
  // -200) by the object's angle and expects two torches from one arch.
  const auto arch = object_lights_for(1, 80);
  ASSERT_EQ(arch.size(), 2u);
  EXPECT_EQ(arch[0].offset, glm::vec3(90, -200, 30));
  EXPECT_EQ(arch[1].offset, glm::vec3(90, 200, 30));
  EXPECT_TRUE(arch[0].torch);
  const auto aurora = object_lights_for(3, 19);
  ASSERT_EQ(aurora.size(), 1u);
  EXPECT_TRUE(aurora[0].animated_only);
  EXPECT_FLOAT_EQ(aurora[0].param, 20.0f);
  EXPECT_FLOAT_EQ(object_lights_for(40, 50)[0].radius_per_scale, 1.0f);
  EXPECT_TRUE(object_lights_for(1, 51).size() == 1 && object_lights_for(1, 49).empty());
}

TEST(ObjectTables, FootprintOffsets) {
  // A wall rack from x -10..10 and y 0..20 against a wall in direction (0, 1): its back moves to
  // the wall (y - 20) and it stays centred across.
  const std::vector<glm::vec3> rack = {{-10, 0, 5}, {10, 20, 5}, {0, 10, 30}};
  // The x range is centred on 0 already, the back at y 20 moves by -20, and the lowest point at z
  // 5 moves by -5 so that the rack stands on its base.
  expect_vec(footprint_offset(rack, WallDirection{0.0f, 1.0f}, 0.0f, false), {0.0f, -20.0f, -5.0f});
  // With the wall toward -x the roles of the axes swap: the back is now x = -10, which moves by
  // +10, and y is centred by -(0 + 20) / 2 = -10.
  expect_vec(footprint_offset(rack, WallDirection{-1.0f, 0.0f}, 0.0f, false), {10.0f, -10.0f, -5.0f});
  // Without a wall the last argument decides whether x and y are centred. The height is added
  // after the base is brought to 0: 53.9 - 5 = 48.9.
  expect_vec(footprint_offset(rack, std::nullopt, 53.9f, true), {0.0f, -10.0f, 48.9f});
  expect_vec(footprint_offset(rack, std::nullopt, 0.0f, false), {0.0f, 0.0f, -5.0f});
  // A model without vertices has no bounds to measure, so the whole offset is zero and even the
  // height of 10 is not applied.
  EXPECT_EQ(footprint_offset({}, std::nullopt, 10.0f, true), glm::vec3(0.0f));
}

// ---- the object list ------------------------------------------------------------------------------

TEST(ObjectList, MapTwoRemovals) {
  // A removal needs both the place and the type to match. The second object is 20 units off and
  // the third has another type, so both stay; the first entry and its duplicate at the end both
  // go, as does the type 35 object.
  std::vector<PlacedObject> objects = {at(24620, 860, 14), at(24640, 860, 14), at(24620, 860, 15),
                                       at(20208, 5464, 35), at(24620, 860, 14)};
  // This call must come first and leave the vector untouched, since the next one counts its
  // removals from the same five objects.
  EXPECT_EQ(drop_listed_objects(3, objects), 0u) << "other maps keep everything";
  EXPECT_EQ(drop_listed_objects(2, objects), 3u);
  // The survivors keep their order, which the two index checks below depend on.
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].position.x, 24640.0f);
  EXPECT_EQ(objects[1].kind, 15);

  const orv::terrain::TerrainObject file[] = {{-1, {1, 2, 3}, {0, 0, 90}, 2.0f}};
  EXPECT_EQ(placed_objects(file)[0].kind, 65535) << "a type read as negative keeps its bits";
}

// ---- object lights ---------------------------------------------------------------------------------

TEST(ObjectLights, RoundLightsOnTheGrid) {
  // The calls below all work on this one grid, so each check sees the sum of the lights before it.
  // A corner's index is row x 256 + column, and 100 units make one tile.
  std::vector<glm::vec3> grid(kCells, glm::vec3(0.5f));
  // Radius 0.4 centred on the corner (10, 20): only that corner is closer than 0.4.
  bake_round_light(grid, {1000.0f, 2000.0f, 0.0f}, 0.4f, {1.0f, 0.0f, 0.0f});
  // Light is added without an upper cap: 0.5 + 1.0 stays 1.5.
  EXPECT_FLOAT_EQ(grid[20 * 256 + 10].x, 1.5f);
  EXPECT_FLOAT_EQ(grid[20 * 256 + 11].x, 0.5f);
  bake_round_light(grid, {1000.0f, 2000.0f, 0.0f}, 0.0f, {1.0f, 1.0f, 1.0f});
  EXPECT_FLOAT_EQ(grid[20 * 256 + 10].y, 0.5f) << "radius 0 lights nothing";
  // Reaching past the edge is clipped, never wrapped.
  bake_round_light(grid, {25550.0f, 10.0f, 0.0f}, 3.0f, {0.0f, 0.0f, 1.0f});
  // The light is at column 255.5, row 0.1, so the last corner of row 0 is about 0.51 tiles away
  // and well inside the radius of 3. Index 256 would be its neighbour only if the row ran on into
  // the next one.
  EXPECT_GT(grid[255].z, 0.5f);
  EXPECT_FLOAT_EQ(grid[256].z, 0.5f) << "column 0 of the next row stays";
  // A darkening light stops at 0.
  bake_round_light(grid, {5000.0f, 5000.0f, 0.0f}, 2.0f, {-9.0f, -9.0f, -9.0f});
  EXPECT_EQ(grid[50 * 256 + 50], glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(grid[50 * 256 + 51].x, 0.0f);
  EXPECT_FLOAT_EQ(grid[50 * 256 + 52].x, 0.5f) << "d = R is untouched";
}

TEST(ObjectLights, BakeHandOnAndTorches) {
  // The first argument is the light's kind and picks which numbers count: kind 0 takes the first
  // strength, kind 1 the last, and kind 2 the mean of the first two, (2 + 5) / 2 = 3.5.
  EXPECT_FLOAT_EQ(baked_strength(0, 2, 5, 7), 2.0f);
  EXPECT_FLOAT_EQ(baked_strength(1, 2, 5, 7), 7.0f);
  EXPECT_FLOAT_EQ(baked_strength(2, 2, 5, 7), 3.5f);
  EXPECT_FLOAT_EQ(baked_strength(3, 2, 5, 7), 3.0f);

  std::vector<glm::vec3> grid(kCells, glm::vec3(0.0f));
  const PlacedObject objects[] = {
      at(5000, 5000, 50, {0, 0, 90}, 2.0f),  // folder 1 torch: offset (0, 0, 200) turned, scaled by 2
      at(10000, 10000, 80, {0, 0, 90}),      // two torch rows, same angles
      at(20000, 20000, 7),                   // no light rows
  };
  const auto out = bake_object_lights(grid, objects, 1);
  ASSERT_EQ(out.torches.size(), 3u);
  // The height is scaled by the object, 200 x 2 = 400, and a turn about z leaves it alone.
  expect_vec(out.torches[0].position, {5000, 5000, 400});
  expect_vec(out.torches[1].position, {10200, 10090, 30});  // (90, -200) turned 90 degrees
  EXPECT_EQ(out.torches[1].angles, out.torches[2].angles);
  ASSERT_EQ(out.flickers.size(), 3u) << "kind-2 rows are baked and also flicker";
  EXPECT_FLOAT_EQ(out.flickers[0].radius, 4.0f);
  EXPECT_FLOAT_EQ(out.flickers[0].angle_z, 90.0f);
  // The torch hangs 400 units straight above this corner and the corner still gets the full mean,
  // so only the distance across the ground counts.
  EXPECT_NEAR(grid[50 * 256 + 50].x, 0.85f, 1e-5f) << "mean strength (0.6 + 1.1) / 2 at the centre";

  // The aurora row of folder 3 is animated only: handed on, never baked.
  std::vector<glm::vec3> dark(kCells, glm::vec3(0.0f));
  // The grid starts black so that even a faint baked contribution from this row would show in the
  // check on its corner.
  const PlacedObject aurora[] = {at(3000, 3000, 19)};
  const auto a = bake_object_lights(dark, aurora, 3);
  ASSERT_EQ(a.flickers.size(), 1u);
  EXPECT_TRUE(a.flickers[0].animated_only);
  EXPECT_EQ(dark[30 * 256 + 30], glm::vec3(0.0f));

  // Folder 40's kind-3 lights grow with the object: radius 1 + 0.5 x 2.
  const PlacedObject flash[] = {at(3000, 3000, 45, {}, 2.0f)};
  const auto f = bake_object_lights(dark, flash, 40);
  EXPECT_EQ(f.flashing, 1u);
  EXPECT_FLOAT_EQ(f.flickers[0].radius, 2.0f);
}

// ---- classes, tints, speeds, fire points -----------------------------------------------------------

TEST(ObjectClasses, LightTintAndColour) {
  EXPECT_EQ(object_light(31, 12, glm::vec3(0.1f), 0.0f), glm::vec3(1.0f)) << "a fixed light ignores the ground";
  EXPECT_EQ(object_tint(31, 12), glm::vec3(1.0f));
  // The colour is light times tint when the flag is false: a ground light of 0.5 comes out as
  // 0.56, 0.59 and 0.63, half of each tint component.
  expect_vec(object_colour(object_light(3, 24107, glm::vec3(0.5f), 0.0f), object_tint(3, 24107), false),
             {0.56f, 0.59f, 0.63f});
  expect_vec(object_colour(glm::vec3(0.6f), type_tint(5), true), glm::vec3(0.8f));
  expect_vec(type_tint(8000), {0.72f, 0.9f, 1.3f});
  expect_vec(type_tint(23999), {1.06f, 1.0f, 0.9f});
  expect_vec(type_tint(24106), glm::vec3(1.0f));
  // The factor is the look's p1, the 0.52 that LooksAndLightRows reads from the same row.
  EXPECT_FLOAT_EQ(look_light_factor(object_look(38, 76)), 0.52f);
  EXPECT_FLOAT_EQ(look_light_factor(object_look(1, 52)), 1.0f) << "a random look does not scale the light";
  EXPECT_FLOAT_EQ(look_light_add(object_look(9, 82)), 1.0f);
  EXPECT_FLOAT_EQ(look_light_add(std::nullopt), 0.0f);
}

TEST(ObjectClasses, SpeedsClassesAndFirePoints) {
  EXPECT_FLOAT_EQ(animation_speed(1, 0, 2.0f), 0.2f);
  EXPECT_FLOAT_EQ(animation_speed(1, 1, 0.05f), 4.0f);
  EXPECT_FLOAT_EQ(animation_speed(39, 44, 1.0f), 0.02f);
  EXPECT_FLOAT_EQ(animation_speed(2, 0, 1.0f), 0.16f);

  // The two facts are whether the model was found and how many frames it has. A plain type becomes
  // a shared animated set only with a found model of more than one frame; otherwise each object is
  // built on its own.
  const ModelFacts animated{true, 10}, still{true, 1}, missing{false, 0};
  EXPECT_EQ(classify_object(5, 3, still), ObjectClass::per_instance);
  EXPECT_EQ(classify_object(5, 3, animated), ObjectClass::shared_animated);
  EXPECT_EQ(classify_object(5, 3, missing), ObjectClass::per_instance);
  EXPECT_EQ(classify_object(3, 20, animated), ObjectClass::marked);
  EXPECT_EQ(classify_object(40, 0, animated), ObjectClass::shared_animated) << "marked, but built as a shared set";
  EXPECT_EQ(classify_object(3, 98, animated), ObjectClass::per_instance) << "a roof";
  EXPECT_EQ(classify_object(75, 5, animated), ObjectClass::per_instance);
  EXPECT_EQ(classify_object(2, 24009, animated), ObjectClass::display_item);
  EXPECT_EQ(classify_object(2, 24009, missing), ObjectClass::per_instance) << "an ordinary object without its model";
  // Types 24011 to 24014 have no display item, as the market test checks, so 24012 is classed like
  // an ordinary animated object although it lies among the item types.
  EXPECT_EQ(classify_object(2, 24012, animated), ObjectClass::shared_animated);
  EXPECT_EQ(shown_frames(2, true), 1u);
  // Dropping a frame must stop at 0: the count is unsigned, and 0 - 1 would wrap to a huge number
  // of frames.
  EXPECT_EQ(shown_frames(0, true), 0u);
  EXPECT_TRUE(is_marked_object(19, 35));
  EXPECT_FALSE(is_marked_object(19, 22));

  EXPECT_FLOAT_EQ(fire_point_for(31, 0)->strength, 0.5f);
  EXPECT_FLOAT_EQ(fire_point_for(3, 30)->raise, 160.0f);
  EXPECT_FLOAT_EQ(fire_point_for(38, 61)->strength, 1.0f / 3.0f);
  EXPECT_EQ(fire_point_for(75, 79)->kind, FireKind::brazier);
  EXPECT_FALSE(fire_point_for(3, 31));
}

TEST(ObjectClasses, SharedSetNumbers) {
  EXPECT_EQ(shared_phase(100.0f, 100.0f), 0);   // 4.4 -> 4
  EXPECT_EQ(shared_phase(-300.0f, 0.0f), 3);    // |-3.9| -> 3
  // The weighted sum is about 4.4e10, more than 32 bits hold. It has to be clamped to the largest
  // value before the conversion, which C++ leaves undefined for a float out of range; the low two
  // bits then give 3.
  EXPECT_EQ(shared_phase(1e12f, 1e12f), 4294967295u % 4);
  EXPECT_FLOAT_EQ(shared_speed_offset(4), 0.04f / 3.0f);
  // One of the 9 frames is dropped and the 8 left are spread over four phases: 8 x 3 / 4 = 6.
  EXPECT_FLOAT_EQ(shared_frame_offset(9, true, 3), 6.0f);
  EXPECT_FLOAT_EQ(shared_frame_offset(0, false, 2), 0.5f) << "at least one frame";
  EXPECT_EQ(type_light_ratio(std::nullopt), glm::vec3(2.31f));
  // The ratio is one over the light, with the light held between 0.4329 and 1: 0.2 is raised to
  // the floor, 0.5 gives 2, and 2.0 counts as 1. A type with no light gets the same 2.31 as the
  // floor.
  expect_vec(type_light_ratio(glm::vec3(0.2f, 0.5f, 2.0f)), {1.0f / 0.4329f, 2.0f, 1.0f});
  EXPECT_FLOAT_EQ(quarter_turn(44.0f), 0.0f);
  // The angle goes to the nearest multiple of 90: -136 / 90 is about -1.51, which rounds to -2 and
  // gives -180.
  EXPECT_FLOAT_EQ(quarter_turn(-136.0f), -180.0f);
  EXPECT_FLOAT_EQ(quarter_octave_scale(1.0f), 1.0f);
  // Scales snap to quarter powers of two: log2(1.1) x 4 is about 0.55, which rounds to 1.
  EXPECT_FLOAT_EQ(quarter_octave_scale(1.1f), std::exp2(0.25f));
  // The floor keeps log2 away from 0, where it is minus infinity: log2(0.1) x 4 is about -13.3, so
  // the step is -13.
  EXPECT_FLOAT_EQ(quarter_octave_scale(0.0f), std::exp2(-13.0f / 4.0f)) << "scale at least 0.1";
}

TEST(ObjectClasses, AverageLightPerType) {
  orv::terrain::Terrain t;
  t.light.assign(kCells, glm::vec3(0.5f));
  t.light[0] = glm::vec3(0.1f);
  const PlacedObject objects[] = {at(0, 0, 90), at(5000, 5000, 90), at(100, 100, 12)};
  const auto avg = average_type_lights(objects, 32, t);
  // Type 90 stands on corner (0, 0) with light 0.1 and on corner (50, 50) with 0.5, so its mean is
  // 0.3.
  expect_vec(avg.at(90), glm::vec3(0.3f));
  EXPECT_EQ(avg.size(), 2u);
  const PlacedObject fixed[] = {at(0, 0, 10)};
  // Type 10 has a fixed light, so the ground's 0.1 at corner 0 plays no part.
  EXPECT_EQ(average_type_lights(fixed, 32, t).at(10), glm::vec3(0.56f, 0.8f, 0.81f));
}

// ---- models, texture rules, shading, keys -------------------------------------------------------------

TEST(ObjectShading, ModelFoldersAndTextureNames) {
  EXPECT_EQ(object_model_folder(5, 8003), "Object0");
  EXPECT_EQ(object_model_folder(5, 8215), "Object1");
  EXPECT_EQ(object_model_folder(5, 16410), "Object2");
  EXPECT_EQ(object_model_folder(5, 24038), "Item");
  EXPECT_EQ(object_model_folder(5, 24100), "Object5");
  EXPECT_EQ(mesh_texture_name(31, 12, 1, "wood.jpg"), "flag.tga");
  EXPECT_EQ(mesh_texture_name(31, 12, 0, "wood.jpg"), "wood.jpg");
  EXPECT_EQ(mesh_texture_name(32, 12, 1, "wood.jpg"), "wood.jpg");
}

TEST(ObjectShading, TextureRules) {
  const std::optional<ObjectLook> none;
  const MeshWords drawn{1, 0};
  EXPECT_FALSE(texture_alpha_rule(none, 0, {0, 0}, "wall.jpg")) << "draw bit clear";
  EXPECT_FALSE(texture_alpha_rule(none, 0, drawn, "Obj/hidden_wall.jpg"));
  // Letters after the last underscore are flags in either case: S makes the mesh unshaded and R
  // makes it flat. A suffix with an unknown letter, like the X below, changes nothing.
  EXPECT_EQ(texture_alpha_rule(none, 0, drawn, "wall_S.jpg"), (TextureRule{false, true}));
  EXPECT_EQ(texture_alpha_rule(none, 0, drawn, "wall_rs.jpg"), (TextureRule{true, true})) << "R makes it flat";
  EXPECT_EQ(texture_alpha_rule(none, 0, drawn, "wall_HNR.jpg"), (TextureRule{true, false}));
  EXPECT_EQ(texture_alpha_rule(none, 0, drawn, "wall_X.jpg"), (TextureRule{}));

  // Folder 39 type 12: s0 1, s1 0 (the mesh number), s2 1 with s3 1 (unshaded mesh, no name test).
  const auto look = object_look(39, 12);
  // This call and the next differ only in the second mesh word, 0 against 3, so s1 is compared
  // with that word and not with the mesh index in the second argument.
  EXPECT_EQ(texture_alpha_rule(look, 0, {1, 0}, "a.jpg"), (TextureRule{true, false}));
  EXPECT_EQ(texture_alpha_rule(look, 0, {1, 3}, "a.jpg"), (TextureRule{false, false}));
  EXPECT_EQ(texture_alpha_rule(look, 1, {1, 3}, "a.jpg"), (TextureRule{false, true}));
  // Folder 31 type 51: s1 = 0xfe (below -1) makes every mesh flat.
  EXPECT_TRUE(texture_alpha_rule(object_look(31, 51), 4, {1, 9}, "a.jpg")->flat);
  // Folder 38 type 76: s4 1, s5 0: only mesh 0 is drawn.
  EXPECT_TRUE(texture_alpha_rule(object_look(38, 76), 0, drawn, "a.jpg"));
  EXPECT_FALSE(texture_alpha_rule(object_look(38, 76), 1, drawn, "a.jpg"));
  EXPECT_TRUE(mesh_only_in_copies(object_look(39, 10), 2));
  EXPECT_FALSE(mesh_only_in_copies(object_look(39, 10), 1));
  EXPECT_FALSE(mesh_only_in_copies(object_look(39, 12), 2));
}

TEST(ObjectShading, VertexColours) {
  EXPECT_FLOAT_EQ(object_vertex_shade({0, 0, 1}, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(object_vertex_shade({0, 0, -1}, 1.0f), 0.2f);
  EXPECT_FLOAT_EQ(object_vertex_shade({1, 0, 0}, 0.5f), 0.92f);
  const glm::vec3 c(0.5f, 0.8f, 0.3f);
  EXPECT_EQ(object_vertex_colour(c, {true, false}, 0.5f, 2.0f), c * 0.5f);
  EXPECT_EQ(object_vertex_colour(c, {false, true}, 0.5f, 2.0f), c);
  // Only a mesh that is neither flat nor unshaded takes the vertex shade, and each channel is
  // capped at 1: 0.8 x 2 = 1.6 becomes 1.
  EXPECT_EQ(object_vertex_colour(c, {false, false}, 0.5f, 2.0f), glm::vec3(1.0f, 1.0f, 0.6f));
  // Here the shade is a ceiling and not a factor: each channel is the smaller of 0.6 and the
  // colour.
  EXPECT_EQ(shade_capped(0.6f, c), glm::vec3(0.5f, 0.6f, 0.3f));
  EXPECT_EQ(shade_scaled(2.0f, c), glm::vec3(1.0f, 1.0f, 0.6f));
  EXPECT_TRUE(lit_by_ground_per_vertex(24105));
  EXPECT_FALSE(lit_by_ground_per_vertex(24106));
  // Ground light and extra light are summed, then multiplied by the ratio and the shade and
  // capped: (0.25 + 0.25) x 1 x 1.5 = 0.75, while the other two channels reach 1.5 and 3 and stop
  // at 1.
  EXPECT_EQ(ground_lit_vertex_colour(glm::vec3(0.25f), 0.25f, glm::vec3(1.0f, 2.0f, 4.0f), 1.5f),
            glm::vec3(0.75f, 1.0f, 1.0f));
}

TEST(ObjectShading, SharedSetKeysByQuantisedLight) {
  // The object's angle is first snapped to a quarter turn, so 40 and 44 degrees share one light
  // and 46 already belongs to the next. Objects with equal keys can then share one set of lit
  // vertices.
  const auto key = [](float z) { return quantised_light(set_light_vector({0, 0, z}, 1.0f)); };
  EXPECT_EQ(key(44.0f), glm::ivec3(10, 0, 16));
  EXPECT_EQ(key(46.0f), glm::ivec3(0, -10, 16));
  EXPECT_EQ(key(40.0f), key(44.0f));
  // Light is counted in eighths: 0.0625 x 8 = 0.5 goes to 1.
  EXPECT_EQ(quantised_light({0.0625f, -0.0625f, 0.01f}), glm::ivec3(1, -1, 0)) << "halves away from zero";
  const SharedSetKey a{0.16f, 1, 7, key(44.0f)}, b{0.16f, 1, 7, key(40.0f)};
  EXPECT_EQ(a, b);
  // Equal keys must hash alike, or a hashed container would hold the same set twice.
  EXPECT_EQ(std::hash<SharedSetKey>{}(a), std::hash<SharedSetKey>{}(b));
}

TEST(ObjectShading, BatchKeysAndMovingLooks) {
  const TextureRule plain{}, flat{true, false}, unshaded{false, true};
  // Two types without looks that share a texture share a batch.
  EXPECT_EQ(batch_key("Object3/a.OZJ", false, plain, std::nullopt, 5, {}, 0),
            batch_key("Object3/a.OZJ", false, plain, std::nullopt, 6, {}, 0));
  EXPECT_FALSE(takes_moving_look(object_look(1, 90), flat)) << "a steady blend look";
  EXPECT_TRUE(takes_moving_look(object_look(1, 52), flat)) << "a pulsing look";
  EXPECT_TRUE(takes_moving_look(object_look(1, 105), unshaded)) << "a slide";
  // A pulse changes the light level, which an unshaded mesh does not take (see VertexColours), so
  // it needs no moving look. A slide moves the texture and therefore works on either.
  EXPECT_FALSE(takes_moving_look(object_look(1, 52), unshaded));

  const auto random = batch_key("t", false, flat, object_look(1, 52), 52, {100.0f, 100.0f, 0.0f}, 0.0f);
  EXPECT_TRUE(random.look);
  EXPECT_EQ(random.variant, 0) << "4.4 -> 4, two low bits";
  // The same weights as in shared_phase: 300 units along x give 3.9, cut to 3.
  EXPECT_EQ(look_variant(*object_look(1, 52), {300.0f, 0.0f, 0.0f}, 0.0f), 3);
  // -45 degrees is the same as 315, and 315 / 45 = 7.
  EXPECT_EQ(look_variant(*object_look(3, 19), {}, -45.0f), 7) << "sine with p4: the angle in eighths";
  // NaN has to be caught before the conversion to an integer, which C++ leaves undefined for it.
  EXPECT_EQ(look_variant(*object_look(3, 19), {}, std::nanf("")), 0);
  // The angle of 90 degrees would be eighth 2, but without p4 it does not matter, so objects at
  // different angles can share a batch.
  EXPECT_EQ(look_variant(*object_look(8, 23), {}, 90.0f), 0) << "sine without p4";
}

TEST(ObjectShading, FlickerSwingReachesNearbyObjects) {
  FlickerLight torch{2, 0.6f, 1.1f, 0.0f, 0.0f, {1000, 1000, 0}, {1, 0.5f, 0}, 0.0f, 4.0f, false};
  FlickerLight aurora = torch;
  aurora.animated_only = true;
  const FlickerLight lights[] = {torch, aurora};
  const auto swing = flicker_swing(lights, {1200, 1000, 0});  // 2 tiles away
  ASSERT_TRUE(swing);
  // The mean of 0.85 is already baked into the ground, so only the part above it is returned. The
  // animated-only copy must be left out; counting it would double the result.
  expect_vec(*swing, glm::vec3(0.125f, 0.0625f, 0.0f));  // (1.1 - 0.85) x colour x (4 - 2) / 4
  // At 5 tiles the object is outside the radius of 4, and the answer is no value rather than a
  // swing of zero.
  EXPECT_FALSE(flicker_swing(lights, {1500, 1000, 0}));
}

// ---- seats ---------------------------------------------------------------------------------------

TEST(Seats, SpecsAndSpots) {
  EXPECT_EQ(seat_spec(1, 133)->distance, 160.0f);
  EXPECT_EQ(seat_spec(31, 77)->variant, 3);
  EXPECT_FALSE(seat_spec(1, 134));
  const PlacedObject objects[] = {at(-0.5f, 250.0f, 59, {30, 0, 12}), at(100, 100, 58), at(300, 300, 60)};
  const auto spots = collect_seat_spots(objects, 2, 1);
  ASSERT_EQ(spots.size(), 2u);
  // The tile is rounded down: -0.5 / 100 must give -1, while cutting toward zero would put the
  // seat on tile 0.
  EXPECT_EQ(spots[0].tile_x, -1);
  EXPECT_EQ(spots[0].tile_y, 2);
  EXPECT_FLOAT_EQ(spots[0].angle_z, 12.0f);
  EXPECT_EQ(spots[1].operation, 1u);
  EXPECT_EQ(spots[1].variant, 1);
  const auto upright = collect_seat_spots(objects, 2, 82);
  ASSERT_EQ(upright.size(), 1u) << "the tilted seat is no seat on map 82";
  EXPECT_EQ(upright[0].position.x, 300.0f);
}

// ---- market ---------------------------------------------------------------------------------------

TEST(Market, PlacementsAndOffsets) {
  orv::terrain::Terrain ground;
  ground.heights.assign(kCells, 10.0f);
  const auto with_crest = market_placements(ground, true);
  const auto without = market_placements(ground, false);
  // The groups follow each other in this order, and the indices below count on it: 3 is the first
  // of the eight wall racks and 11 = 3 + 8 the first of the seventeen.
  EXPECT_EQ(with_crest.size(), 3u + 8u + 17u + 8u);
  EXPECT_EQ(without.size(), with_crest.size() - 1);

  const MarketPlacement& rack = with_crest[3];  // table B, first row: along y = 63
  expect_vec(rack.position, {20275.0f, 6300.0f, 10.0f});
  expect_vec(rack.angles, {-90.0f, 8.0f, 90.0f});
  EXPECT_EQ(rack.type, 24023);
  EXPECT_EQ(rack.kind, MarketKind::wall);
  const MarketPlacement& side = with_crest[7];  // along x = 202
  expect_vec(side.position, {20200.0f, 5715.0f, 10.0f});
  EXPECT_FLOAT_EQ(side.extra0, -1.0f);
  const MarketPlacement& ring = with_crest[11];  // table C: x = 20250 - v, y = 5600 + u
  expect_vec(ring.position, {20252.0f, 5540.0f, 10.0f});
  EXPECT_FLOAT_EQ(ring.scale, 0.8f);
  EXPECT_EQ(with_crest.back().type, 24106);

  const std::vector<glm::vec3> model = {{-10, 0, 5}, {10, 20, 5}};
  EXPECT_EQ(market_offset(rack, model), footprint_offset(model, WallDirection{0, 1}, 0, false));
  // The model's y range of 0 to 20 is centred by -10, and its lowest point at 5 is taken off the
  // display height of 139.1.
  expect_vec(market_offset(ring, model), {0.0f, -10.0f, 139.1f - 5.0f});  // centred: type 24030
  expect_vec(market_offset(with_crest[0], model), {0.0f, 0.0f, -5.0f});  // type 45 keeps x and y
  expect_vec(market_object(ring, std::nullopt).position, ring.position);
  // The vertex (10, 20, 5) is scaled first to (20, 40, 10), and the quarter turn then makes (x, y)
  // into (-y, x).
  expect_vec(placed_vertices(model, {0, 0, 90}, 2.0f)[1], {-40.0f, 20.0f, 10.0f});

  EXPECT_EQ(display_item_for(24037)->level, 1);
  EXPECT_EQ(display_item_for(24038)->group, 14);
  for (std::uint16_t t = 24011; t <= 24014; ++t) EXPECT_FALSE(display_item_for(t));
}

// ---- glow sprites -----------------------------------------------------------------------------------

TEST(GlowSprites, DefinitionsPerObject) {
  EXPECT_EQ(glow_sprites_for(4, 39).size(), 7u);
  EXPECT_EQ(glow_sprites_for(39, 76).size(), 10u);
  EXPECT_EQ(glow_sprites_for(5, 19).size(), 6u);
  const auto bones = glow_sprites_for(1, 56);
  ASSERT_EQ(bones.size(), 2u);
  EXPECT_EQ(bones[0].bone, 48);
  EXPECT_EQ(bones[1].bone, 57);
  EXPECT_EQ(glow_sprites_for(39, 4)[2].bone, 1) << "a bone listed twice gives two sprites";
  EXPECT_EQ(glow_sprites_for(25, 32).size(), 1u);
  EXPECT_TRUE(glow_sprites_for(5, 41).empty());
  // A model is needed only to place sprites on bones, so an object whose sprites have none can
  // glow without it.
  EXPECT_FALSE(glow_needs_model(glow_sprites_for(5, 40)));
  EXPECT_TRUE(glow_needs_model(glow_sprites_for(4, 39)));
  EXPECT_EQ(glow_sprites_for(38, 70)[0].mode, GlowMode::sine);
  EXPECT_EQ(glow_seed(3) - glow_seed(2), 0x9E3779B1u);
  EXPECT_EQ(glow_texture_path(glow_sprites_for(9, 63)[0]), std::filesystem::path("Object9/Impack03.OZJ"));
  EXPECT_EQ(glow_texture_path(glow_sprites_for(1, 56)[0]), std::filesystem::path("Effect/flare01.OZJ"));
  GlowSpriteDef escape;
  escape.texture = "../../etc/passwd";
  // A texture name that climbs out of its folder gives no path at all.
  EXPECT_FALSE(glow_texture_path(escape));
}

TEST(GlowSprites, Positions) {
  const PlacedObject turned = at(1000, 2000, 40, {30, 0, 90}, 3.0f);
  const auto lightning = glow_sprites_for(5, 40);
  // Without a bone the sprite is unturned and unscaled.
  expect_vec(glow_sprite_position(lightning[0], turned, {}), {1000, 2000, 260});

  const std::vector<glm::mat4> bones = {glm::translate(glm::mat4(1.0f), glm::vec3(0, 10, 0))};
  GlowSpriteDef on_bone = lightning[0];
  on_bone.bone = 0;
  on_bone.offset = {5, 0, 0};
  const PlacedObject flat = at(1000, 2000, 40, {0, 0, 90}, 2.0f);
  // Offset and bone add up to (5, 10, 0), the scale of 2 makes it (10, 20, 0), and the quarter
  // turn gives (-20, 10, 0).
  expect_vec(glow_sprite_position(on_bone, flat, bones), {1000 - 20, 2000 + 10, 0});
  on_bone.bone = 1;
  // A bone past the model counts as none.
  expect_vec(glow_sprite_position(on_bone, flat, bones), {1005, 2000, 0});
}

}  // namespace
