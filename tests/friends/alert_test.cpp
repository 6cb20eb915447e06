// The new-letter alert, the staff letter's figure and its viewport, and the letter switches.
#include "friends/letter_alert.hpp"
#include "friends/letter_windows.hpp"
#include "friends/packets.hpp"
#include "friends/test_hooks.hpp"
#include "friends_rig.hpp"

#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/material_extensions.hpp"
#include "orv/models/bmd_model.hpp"
#include "paths/folders.hpp"
#include "support/log_capture.hpp"

#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace friends_test;

// alert_row gives the picture's row, or nothing when no alert is drawn. The blinking comes first
// and runs its full time; after that the alert stays lit for as long as a letter is unread.
TEST(NewLetterAlert, BlinksForSixCyclesThenFollowsTheUnreadLetters) {
  friends::Messenger m;
  m.letters[1] = friends::Letter{"Ann", "", "Hi", false};
  m.new_letter_flag = 1;
  m.new_letter_time = 100.0f;
  // The times run from the letter's arrival at 100. It is lit at 0.47 s, dark at 0.5 and lit again
  // at 0.97, so a cycle is a little under a second. At 5.5 s the sixth cycle is in its dark half;
  // from 5.76 s the blinking is over and the unread letter keeps the alert lit.
  for (const auto& [now, lit] : std::vector<std::pair<float, bool>>{
           {100.0f, true}, {100.47f, true}, {100.5f, false}, {100.97f, true}, {105.5f, false}, {105.76f, true}, {200.0f, true}})
    EXPECT_EQ(friends::alert_row(m, false, now).has_value(), lit) << now;
  EXPECT_EQ(friends::alert_row(m, true, 200.0f), 123.0f) << "the friends window open";
  EXPECT_EQ(friends::alert_row(m, false, 200.0f), 41.0f);
  // Reading the letter does not cut the blinking short, but once the six cycles are over nothing
  // keeps the alert lit.
  m.letters[1].read = true;
  EXPECT_TRUE(friends::alert_row(m, false, 100.0f)) << "still blinking";
  EXPECT_FALSE(friends::alert_row(m, false, 105.8f));
  m.letters.clear();
  m.new_letter_flag = 0;
  EXPECT_FALSE(friends::alert_row(m, false, 1.0f));
}

// Compares entities and not looks: the same entities after more frames mean that the picture was
// left alone, and dead ones mean that it was drawn anew.
TEST(NewLetterAlert, ThePictureIsDrawnAgainOnlyWhenItsRowChanges) {
  FriendsRig t;
  t.server({letter(1, "Ann", "", "Hi", 1)});
  const auto parts = t.pane_nodes("friend_alert");
  ASSERT_FALSE(parts.empty());
  t.frame();
  t.frame();
  EXPECT_EQ(t.pane_nodes("friend_alert"), parts);
  t.panes().open("friends", 390, 259, 250, 170);
  t.frame();
  // Opening the friends window moves the lit row from 41 to 123. The row is what decides on a
  // redraw, so the old entities must be gone.
  for (engine::Entity e : parts) EXPECT_FALSE(t.world().alive(e)) << "the lit row of the open window";
  t.server({letter_text(1, "read now")});
  t.frame();
  EXPECT_TRUE(t.pane_nodes("friend_alert").empty());
}

// The figure's box hangs on the reading window's edges: from 120 to 6 left of its right edge, and
// from 38 below its top to 27 above its bottom. For this window that is (520, 138) to (634, 255),
// which the canvas scale and offset then turn into pixels.
TEST(StaffLetter, TheViewportMapsThroughTheCanvasPlacement) {
  // These are corners, not a position and size: 640 is the right edge, 270 + 370.
  const orv::canvas::Virt reading{270, 100, 640, 282};
  // 1280x960: the canvas fills the window at scale 2.
  const engine::Viewport v = friends::staff_viewport(reading, {2.0f, 0.0f, 0.0f}, 1.0f, std::nullopt);
  EXPECT_EQ(v.physical_position, glm::uvec2(1040, 276));
  EXPECT_EQ(v.physical_size, glm::uvec2(228, 234));
  // 1920x1080: scale 2.25, the canvas centred 240 pixels in; the box's left edge at 1410, not 1560.
  const engine::Viewport wide = friends::staff_viewport(reading, {2.25f, 240.0f, 0.0f}, 1.0f, std::nullopt);
  // 240 + 520 x 2.25 = 1410. Stretching the canvas over the full width would give 520 x 3 = 1560,
  // beside the drawn window.
  EXPECT_EQ(wide.physical_position.x, 1410u);
  // A window too low for the box still gives an ordered box, and the target bounds it.
  const engine::Viewport low = friends::staff_viewport({0, 0, 370, 50}, {1.0f, 0.0f, 0.0f}, 1.0f, glm::uvec2(300, 40));
  // The window is 50 high, so the box's top at 38 lies below its bottom at 50 - 27 = 23. The two
  // are put in order, giving 23 to 38 and a height of 15. The right edge at 364 is cut to the
  // target's 300, which leaves 50 of the width.
  EXPECT_EQ(low.physical_position, glm::uvec2(250, 23));
  EXPECT_EQ(low.physical_size, glm::uvec2(50, 15));
}

// Gives false both for a camera that is switched off and for one that does not exist. The next
// test therefore first asserts that the camera is there, so that a false later on can only mean
// off.
bool camera_active(FriendsRig& t) {
  auto cam = t.world().single<const engine::Camera>(engine::With<friends::StaffCamera>{});
  return cam && std::get<1>(*cam).is_active;
}

// The camera draws over the windows' picture, so it may run only while a staff letter is shown,
// its window is topmost and no question box is up. Each step breaks one of these conditions and
// most then restore it.
TEST(StaffLetter, TheCameraDrawsOnlyWhileNothingCoversTheStaffLetter) {
  FriendsRig t;
  ASSERT_TRUE(t.world().single<const engine::Camera>(engine::With<friends::StaffCamera>{}));
  t.server({letter(1, "Tarn Team", "", "News", 1), letter(2, "Ann", "", "Hi", 1), letter_text(1, "Welcome")});
  t.frame();
  EXPECT_TRUE(camera_active(t));
  t.asks().tell("a box");
  t.frame();
  EXPECT_FALSE(camera_active(t)) << "a question box";
  t.asks().queue.clear();
  t.frame();
  EXPECT_TRUE(camera_active(t));
  t.panes().open("friends", 390, 259, 250, 170);
  t.frame();
  EXPECT_FALSE(camera_active(t)) << "a window over it";
  // Opening a window that is already open brings it to the front again, which is enough to switch
  // the camera back on.
  t.panes().open("letter_read", 20, 20, 370, 182);
  t.frame();
  EXPECT_TRUE(camera_active(t));
  // The reading window stays in front, but the letter in it is now from an ordinary sender. The
  // camera goes by the letter shown and not only by the window.
  t.server({letter_text(2, "not the staff")});
  t.frame();
  EXPECT_FALSE(camera_active(t));
}

// The data folder named here is never created, so the model cannot be found. A failed attempt has
// to be remembered, or the figure would be tried again in every frame.
TEST(StaffLetter, AFigureThatCannotBeBuiltIsTriedOncePerAppearance) {
  ::setenv("ORV_DATA", (std::string(::testing::TempDir()) + "/orv_staff_no_data").c_str(), 1);
  FriendsRig t;
  // With these stores and an empty cache in the world, the attempt gets as far as looking for the
  // model, and the log line counts how often that happens.
  t.world().insert_resource(engine::Assets<engine::Mesh>{});
  t.world().insert_resource(engine::Assets<engine::StandardMaterial>{});
  t.world().insert_resource(engine::Assets<engine::Image>{});
  t.world().insert_resource(engine::Assets<orv::assets::AlphaTestMaterial>{});
  t.world().insert_resource(orv::assets::Cache{});
  orv::test::LogCapture log;
  t.server({letter(1, "Tarn Team", "", "News", 1), letter_text(1, "Welcome")});
  for (int i = 0; i < 20; ++i) t.frame();
  EXPECT_TRUE(camera_active(t));
  EXPECT_EQ(log.count("friends: staff letter, no model"), 1) << "not once a frame";
  // Covering the letter ends its appearance and clears the remembered failure. The five frames
  // after the box goes bring exactly one more attempt.
  t.asks().tell("a box");
  t.frame();
  t.asks().queue.clear();
  for (int i = 0; i < 5; ++i) t.frame();
  EXPECT_EQ(log.count("friends: staff letter, no model"), 2) << "tried again when it shows again";
  ::unsetenv("ORV_DATA");
}

// The figure of class 700 (model scale 0.8) stands at scale 1, turned 45 degrees about z; the
// camera frames the model's box scaled by 0.8, looking at its centre from 45 degrees around and
// 10 degrees up.
TEST(StaffLetter, TheFigureStandsAtScaleOneWhereTheCameraFramesIt) {
  ::setenv("ORV_DATA", (std::string(::testing::TempDir()) + "/orv_staff_figure_data").c_str(), 1);
  FriendsRig t;
  t.world().insert_resource(engine::Assets<engine::Mesh>{});
  t.world().insert_resource(engine::Assets<engine::StandardMaterial>{});
  t.world().insert_resource(engine::Assets<engine::Image>{});
  t.world().insert_resource(engine::Assets<orv::assets::AlphaTestMaterial>{});
  // One triangle on one bone, its box (0, 0, 0) to (10, 10, 100).
  auto model = std::make_shared<orv::bmd::BmdModel>();
  // One action with a single key, and below it a root bone with one matching key: the least a
  // model needs to be posed.
  model->actions.push_back({1, false, 0});
  orv::bmd::BmdBone bone;
  bone.parent = -1;
  bone.keys.assign(1, orv::bmd::BoneKey{});
  model->bones.push_back(std::move(bone));
  orv::bmd::BmdMesh mesh;
  mesh.vertices = {{0, {0, 0, 0}}, {0, {10, 0, 0}}, {0, {0, 10, 100}}};
  mesh.normals = {{0, {0, 0, 1}}};
  mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
  // Each corner holds the indices of a vertex, a normal and a texture coordinate. corner_max must
  // be the highest index of each kind, here 2, 0 and 2.
  mesh.corners = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}};
  mesh.corner_max = {2, 0, 2};
  model->meshes.push_back(std::move(mesh));
  orv::assets::Cache cache;
  // The cache is keyed by the full path, so the figure finds this model without reading a file.
  // The key depends on the data folder, which is why ORV_DATA is set before the path is built.
  cache.models.models[(orv::paths::data_dir() / "Monster/Monster01.bmd").string()] = model;
  t.world().insert_resource(std::move(cache));
  t.server({letter(1, "Tarn Team", "", "News", 1), letter_text(1, "Welcome")});
  t.frame();
  std::vector<engine::Transform> roots;
  for (auto [e, animated, transform] : t.world().query<const orv::assets::Animated, const engine::Transform>())
    roots.push_back(transform);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0].scale, glm::vec3(1.0f)) << "scale 1, not the model's";
  EXPECT_EQ(roots[0].translation, glm::vec3(-50000.0f, -50000.0f, 0.0f));
  // Turning the x axis by 45 degrees about z gives equal x and y, about 0.707 each.
  const glm::vec3 turned = roots[0].rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(turned.x, turned.y, 1e-5f) << "45 degrees about z";
  auto cam = t.world().single<const engine::Transform>(engine::With<friends::StaffCamera>{});
  ASSERT_TRUE(cam);
  // The box's centre (5, 5, 50) times 0.8 is (4, 4, 40), moved to where the figure stands. The
  // scale enters the camera's framing although the figure itself is drawn at 1.
  const glm::vec3 centre = glm::vec3(5.0f, 5.0f, 50.0f) * 0.8f + glm::vec3(-50000.0f, -50000.0f, 0.0f);
  const glm::vec3 from = glm::normalize(std::get<1>(*cam).translation - centre);
  // cos 10° x cos 45° = 0.9848 x 0.7071 = 0.6964 for x, the same negated for y, and sin 10° =
  // 0.1736 for z. The tolerance is wider than above because floats near 50000 are about 0.004
  // apart.
  EXPECT_NEAR(from.x, 0.6963642f, 1e-3f);
  EXPECT_NEAR(from.y, -0.6963642f, 1e-3f);
  EXPECT_NEAR(from.z, 0.17364818f, 1e-3f);
  ::unsetenv("ORV_DATA");
}

TEST(StaffLetter, OnAWideWindowTheFigureSitsInItsFrame) {
  FriendsRig t(1920, 1080);
  t.server({letter(1, "Tarn Team", "", "News", 1), letter_text(1, "Welcome")});
  // Puts the reading window at a known place, since the viewport follows wherever it stands.
  t.panes().open("letter_read", 270, 100, 370, 182);
  t.frame();
  auto cam = t.world().single<const engine::Camera>(engine::With<friends::StaffCamera>{});
  ASSERT_TRUE(cam);
  const auto& viewport = std::get<1>(*cam).viewport;
  ASSERT_TRUE(viewport);
  // The canvas at scale 2.25, centred: the box (520, 138)-(634, 255) from x 240 + 520 x 2.25.
  EXPECT_EQ(viewport->physical_position, glm::uvec2(1410, 310));
  // The edges are rounded down before the size is taken. Across, 240 + 634 x 2.25 = 1666.5 becomes
  // 1666, less 1410 is 256; down, 573 - 310 = 263.
  EXPECT_EQ(viewport->physical_size, glm::uvec2(256, 263));
}

TEST(LetterSwitches, TheLetterAndItsShownPositionsAreRead) {
  // Only the first two bars separate; any later one belongs to the body. Parts that are not given
  // stay empty.
  const auto a = friends::parse_letter_switch("Tom|Hello|line one|line two");
  EXPECT_EQ(a.to, "Tom");
  EXPECT_EQ(a.title, "Hello");
  EXPECT_EQ(a.body, "line one|line two");
  const auto b = friends::parse_letter_switch("Tom");
  EXPECT_EQ(b.to, "Tom");
  EXPECT_TRUE(b.title.empty() && b.body.empty());
  // Entries that are not a number from 0 to 255 are dropped and the rest kept: x and 300 vanish,
  // and 300 is not wrapped or clipped. Spaces and a leading plus are accepted. At most five
  // positions are taken, as many as a letter has show slots.
  EXPECT_EQ(friends::parse_show_switch(" 12, 13,x,14"), (std::vector<std::uint8_t>{12, 13}));
  EXPECT_EQ(friends::parse_show_switch("+7,255,300"), (std::vector<std::uint8_t>{7, 255}));
  EXPECT_EQ(friends::parse_show_switch("1,2,3,4,5,6"), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(friends::parse_show_switch(std::nullopt).empty());
}

// The hooks' delays start when the friend list arrives, not when the program does. That is why six
// seconds of waiting before the list bring nothing.
TEST(LetterSwitches, TheHooksFireOnceAfterTheMessengerIsActive) {
  ::setenv("ORV_LETTER", "Tom|Hello|body", 1);
  ::setenv("ORV_LETTER_SHOW", "12,20", 1);
  ::setenv("ORV_MAILBOX", "1", 1);
  orv::test::LogCapture log;
  FriendsRig t;
  t.wait(6.0f);
  EXPECT_TRUE(t.sent().empty()) << "the friend list has not come";
  t.server({friend_list(0, 50, {})});
  t.wait(3.2f);
  EXPECT_TRUE(t.sent().empty()) << "the mailbox waits for a letter";
  // The mailbox hook's delay has already passed, so it acts in the first frame that has a letter.
  // Of the two it opens the one with the higher id, 4.
  t.server({letter(3, "Ann", "", "A", 1), letter(4, "Ann", "", "B", 1)});
  t.frame();
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::read_letter_packet(4)});
  EXPECT_EQ(t.seen().tab, 1);
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("friends")) << "the level gate lets it stay";
  // The letter hook runs on a longer delay: nothing had gone out 3.2 s after the list came, and
  // two seconds later it has. It sends the positions as the switch gives them, though this test
  // puts no items in a bag.
  t.wait(2.0f);
  const std::uint8_t shown[] = {12, 20};
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::build_letter_packet(1, "Tom", "Hello", "body", shown)});
  EXPECT_EQ(log.count("friends: send letter to Tom: Hello (ORV_LETTER), showing bag slots [12, 20]"), 1) << "the title in the line";
  t.wait(6.0f);
  EXPECT_TRUE(t.sent().empty()) << "once";
  ::unsetenv("ORV_LETTER");
  ::unsetenv("ORV_LETTER_SHOW");
  ::unsetenv("ORV_MAILBOX");
}

}  // namespace
