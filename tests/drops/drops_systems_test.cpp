// The ground-item feature driven frame by frame: spawning and forgetting from the server's
// messages, the new-drop list, hops, Space, the show-names toggle and the actor under the pointer.
#include "actors/actor.hpp"
#include "assets/assets_plugin.hpp"
#include "assets/models/animated.hpp"
#include "canvas/world_text.hpp"
#include "chat/chat_log.hpp"
#include "drops/drop_systems.hpp"
#include "drops/drops.hpp"
#include "drops/drops_plugin.hpp"
#include "drops/pointer.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "canvas/canvas.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/world_state.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace orv::drops {
namespace {

struct DropsApp {
  engine::App app;
  DropsApp() {
    app.world().insert_resource(engine::TimeUpdateStrategy{0.04});
    app.world().init_resource<engine::ButtonInput<engine::KeyCode>>();
    app.world().init_resource<engine::ButtonInput<engine::MouseButton>>();
    app.add_plugins(DropsPlugin{});
    take_pick_up_requests();
  }
  engine::World& world() { return app.world(); }
  void send(net::NetEvent e) { world().write(std::move(e)); }
  void frame() { app.update(); }
  const Drops& drops() { return world().resource<Drops>(); }
  std::size_t boxes() { return world().count<Drop>(); }
  const Drop& drop(std::uint16_t index) { return *world().get<Drop>(drops().by_index.at(index).first); }
  // A fresh press: no other key held.
  void press(engine::KeyCode key) {
    engine::ButtonInput<engine::KeyCode> keys;
    keys.press(key);
    world().insert_resource(std::move(keys));
  }
  void release(engine::KeyCode key) {
    auto& keys = world().resource_mut<engine::ButtonInput<engine::KeyCode>>();
    keys.clear();
    keys.release(key);
  }
};

net::NetEvent sword(std::uint16_t index, std::uint8_t x, std::uint8_t y) {
  return net::GroundDrop{std::vector<std::uint8_t>{0x00, 0x00, 0x03, 0x14, 0x00}, std::nullopt, index, x, y};
}
net::NetEvent pelk(std::uint16_t index, std::uint8_t x, std::uint8_t y, std::uint32_t amount) {
  return net::GroundDrop{std::nullopt, amount, index, x, y};
}
// The raw copy of a C2 20 packet announcing `index` as newly dropped.
net::NetEvent announced(std::uint16_t index) {
  return net::Raw{{0xC2, 0, 14, 0x20, 1, static_cast<std::uint8_t>(0x80 | index >> 8), static_cast<std::uint8_t>(index),
                   10, 10, 0, 0, 3, 20, 0}};
}

TEST(GroundItemMessages, SpawnReplaceAndForget) {
  DropsApp app;
  app.send(sword(5, 10, 20));
  app.send(pelk(6, 11, 20, 100));
  app.frame();
  ASSERT_EQ(app.drops().by_index.size(), 2u);
  const Drop& s = app.drop(5);
  ASSERT_TRUE(s.item);
  EXPECT_EQ(s.item->level, 3);
  EXPECT_FLOAT_EQ(s.world_x, 1050.0f);
  EXPECT_FLOAT_EQ(s.world_y, 2050.0f);
  EXPECT_FLOAT_EQ(s.rest_height, 70.0f) << "a weapon rests 70 above the ground";
  EXPECT_FALSE(s.ours);
  EXPECT_FALSE(app.drop(6).item);
  EXPECT_FLOAT_EQ(app.drop(6).rest_height, 30.0f);
  const auto* text = app.world().get<engine::Text>(app.drops().by_index.at(6).first);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Pelk 100");

  // The same index twice in one frame: one box is left, the later one.
  app.send(pelk(5, 12, 20, 1));
  app.send(pelk(5, 13, 20, 2));
  app.frame();
  EXPECT_EQ(app.boxes(), 2u);
  EXPECT_EQ(app.drop(5).tile_x, 13u);

  // Out of view: unknown indexes are skipped.
  app.send(net::GroundGone{{6, 77}});
  app.frame();
  EXPECT_EQ(app.boxes(), 1u);
  EXPECT_TRUE(app.drops().by_index.contains(5));

  // The hero's character data clears the view.
  app.send(net::Respawned{0, 10, 10});
  app.frame();
  EXPECT_EQ(app.boxes(), 0u);
  EXPECT_TRUE(app.drops().by_index.empty());

  // So does a teleport of the hero (raw C3 1C 0F 01), and a map switch.
  app.send(pelk(7, 1, 1, 1));
  app.frame();
  app.send(net::Raw{{0xC3, 7, 0x1C, 0x0F, 0x01, 0, 0}});
  app.frame();
  EXPECT_EQ(app.boxes(), 0u);
  app.send(pelk(8, 1, 1, 1));
  app.frame();
  app.world().write(world::MapSwitched{});
  app.frame();
  EXPECT_EQ(app.boxes(), 0u);
}

TEST(GroundItemMessages, UnreadableItemBytesGiveAGreyItemName) {
  DropsApp app;
  app.send(net::GroundDrop{std::vector<std::uint8_t>{0x00, 0x00}, std::nullopt, 3, 1, 1});
  app.frame();
  ASSERT_TRUE(app.drops().by_index.contains(3));
  const engine::Entity box = app.drops().by_index.at(3).first;
  EXPECT_EQ(app.world().get<engine::Text>(box)->text, "Item");
  EXPECT_FALSE(app.drops().by_index.at(3).second) << "no model";
}

// The list of announced indexes: an announcement whose message never comes waits for a later
// spawn, through a cleared view too; a map switch empties it.
TEST(NewDrops, AnnouncedIndexesWaitForTheirSpawnUntilTheMapSwitches) {
  DropsApp app;
  const auto waiting = [&] { return app.world().resource<NewDrops>().indexes; };
  app.send(announced(9));
  app.send(announced(12));
  app.frame();
  EXPECT_EQ(waiting(), (std::vector<std::uint16_t>{9, 12}));
  app.send(sword(9, 10, 10));
  app.frame();
  EXPECT_EQ(waiting(), (std::vector<std::uint16_t>{12})) << "12's message never came; it still waits";

  // The hero's data and the teleport clear the view, not the announcements.
  app.send(net::Respawned{0, 10, 10});
  app.send(net::Raw{{0xC3, 7, 0x1C, 0x0F, 0x01, 0, 0}});
  app.frame();
  EXPECT_EQ(waiting(), (std::vector<std::uint16_t>{12}));
  orv::test::LogCapture log;
  app.send(sword(12, 10, 11));
  app.frame();
  EXPECT_EQ(log.count(", falling in"), 1) << "a later spawn of 12 falls in";
  EXPECT_TRUE(waiting().empty());

  // A map switch drops what still waits.
  app.send(announced(11));
  app.frame();
  app.world().write(world::MapSwitched{});
  app.frame();
  EXPECT_TRUE(waiting().empty());
}

TEST(Hop, FullBagHopsInsteadOfAsking) {
  DropsApp app;
  app.world().init_resource<chat::ChatLog>();
  inventory::Inventory full;
  for (std::uint8_t s = 12; s < 76; ++s) full.items[s] = items::Item{4000, 15};
  app.send(sword(5, 10, 10));
  app.send(pelk(6, 10, 11, 3));
  app.frame();
  request_pick_up(app.world(), app.drop(5), &full, nullptr);
  request_pick_up(app.world(), app.drop(6), &full, nullptr);
  EXPECT_EQ(take_pick_up_requests(), (std::vector<std::uint16_t>{6})) << "pelk is always asked for";
  app.world().write(Hop{77});  // not in view: nothing
  app.frame();
  const auto& notices = app.world().resource<chat::ChatLog>().notice_ring;
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices.back().text, "Inventory is full.");

  inventory::Inventory roomy;
  request_pick_up(app.world(), app.drop(5), &roomy, nullptr);
  EXPECT_EQ(take_pick_up_requests(), (std::vector<std::uint16_t>{5}));
}

TEST(SpacePickUp, TakesTheLowestIndexNearTheHeroUnlessTyping) {
  DropsApp app;
  app.world().spawn(player::Player{}, engine::Transform::from_xyz(1050.0f, 1050.0f, 0.0f));
  app.send(pelk(9, 12, 10, 1));  // 200 away
  app.send(pelk(4, 12, 12, 1));  // 283 away
  app.send(pelk(2, 13, 10, 1));  // 300 away: too far
  app.frame();

  app.world().insert_resource(canvas::Typing{true, false, false, false});
  app.press(engine::KeyCode::Space);
  app.frame();
  EXPECT_TRUE(take_pick_up_requests().empty()) << "the chat line has the keyboard";

  app.world().insert_resource(canvas::Typing{});
  app.press(engine::KeyCode::Space);
  app.frame();
  EXPECT_EQ(take_pick_up_requests(), (std::vector<std::uint16_t>{4}));

  app.release(engine::KeyCode::Space);
  app.frame();
  EXPECT_TRUE(take_pick_up_requests().empty()) << "only the press asks";

  // The hero's position is its entity's: without the hero, the server's word of its tile takes
  // nothing.
  std::vector<engine::Entity> heroes;
  for (auto [e, hero] : app.world().query<const player::Player>()) heroes.push_back(e);
  for (const engine::Entity e : heroes) app.world().despawn(e);
  app.send(net::EnteredWorld{"Hero", 0, 0, 0, 0, 0, 10, 10, 0});
  app.frame();
  app.press(engine::KeyCode::Space);
  app.frame();
  EXPECT_TRUE(take_pick_up_requests().empty());
}

TEST(ClickPickUp, TakesWithin150UnitsElseWalksThere) {
  DropsApp app;
  world::TerrainMap map;
  map.terrain.heights.assign(terrain::kCells, 0.0f);
  map.terrain.attributes.assign(terrain::kCells, 0);
  app.world().insert_resource(std::move(map));
  app.world().init_resource<player::HeroControl>();
  app.send(pelk(5, 20, 20, 1));  // centre (2050, 2050)
  app.frame();
  const engine::Entity hero = app.world().spawn(player::Player{}, engine::Transform::from_xyz(2050.0f - 151.0f, 2050.0f, 0.0f));
  app.world().get_mut<player::Player>(hero)->pick = player::GroundPick{5, {20, 20}};
  app.frame();
  EXPECT_TRUE(take_pick_up_requests().empty()) << "151 away: the hero walks first";
  const auto& walking = *app.world().get<player::Player>(hero);
  ASSERT_TRUE(walking.pick);
  EXPECT_EQ(walking.goal, (player::Tile{20, 20}));
  ASSERT_FALSE(walking.path.empty());
  EXPECT_EQ(walking.path.back(), (player::Tile{20, 20}));

  app.world().get_mut<engine::Transform>(hero)->translation.x = 2050.0f - 149.0f;
  app.frame();
  EXPECT_EQ(take_pick_up_requests(), (std::vector<std::uint16_t>{5}));
  EXPECT_FALSE(app.world().get<player::Player>(hero)->pick);

  // An item that left view meanwhile is still asked for once the hero is near its tile.
  app.world().get_mut<player::Player>(hero)->pick = player::GroundPick{77, {20, 20}};
  app.frame();
  EXPECT_EQ(take_pick_up_requests(), (std::vector<std::uint16_t>{77}));
}

TEST(ShowNames, AnAltTapSwitchesNamesAnAltClickDoesNot) {
  DropsApp app;
  app.send(pelk(5, 10, 10, 1));
  app.frame();
  const engine::Entity box = app.drops().by_index.at(5).first;
  EXPECT_EQ(*app.world().get<engine::Visibility>(box), engine::Visibility::Hidden);

  app.press(engine::KeyCode::AltLeft);
  app.frame();
  EXPECT_EQ(*app.world().get<engine::Visibility>(box), engine::Visibility::Inherited) << "shown while Alt is held";
  app.release(engine::KeyCode::AltLeft);
  app.frame();
  EXPECT_TRUE(app.world().resource<ShowNames>().on);
  EXPECT_EQ(*app.world().get<engine::Visibility>(box), engine::Visibility::Inherited);

  // Alt held with a left click: the release does not switch.
  app.press(engine::KeyCode::AltLeft);
  app.world().resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  app.frame();
  app.world().resource_mut<engine::ButtonInput<engine::MouseButton>>().clear();
  app.release(engine::KeyCode::AltLeft);
  app.frame();
  EXPECT_TRUE(app.world().resource<ShowNames>().on);

  // Released while typing in a field: no switch either.
  app.world().insert_resource(canvas::Typing{false, true, false, false});
  app.press(engine::KeyCode::AltRight);
  app.frame();
  app.release(engine::KeyCode::AltRight);
  app.frame();
  EXPECT_TRUE(app.world().resource<ShowNames>().on);

  app.world().insert_resource(canvas::Typing{});
  app.press(engine::KeyCode::AltRight);
  app.frame();
  app.release(engine::KeyCode::AltRight);
  app.frame();
  EXPECT_FALSE(app.world().resource<ShowNames>().on);
  EXPECT_EQ(*app.world().get<engine::Visibility>(box), engine::Visibility::Hidden);
}

// A camera 1000 above tile (1, 1) looking straight down, the pointer in the middle of the window.
void look_down_at_tile_one(engine::World& world) {
  engine::PerspectiveProjection p;
  p.aspect_ratio = 640.0f / 480.0f;
  p.far = 5000.0f;
  engine::ComputedCamera computed;
  computed.valid = true;
  computed.target_size = {640, 480};
  computed.viewport_size = {640, 480};
  computed.clip_from_view = engine::projection_matrix(engine::Projection::from(p));
  const engine::Transform eye = engine::Transform::from_xyz(150.0f, 1000.0f, -150.0f)
                                    .looking_at(glm::vec3(150.0f, 0.0f, -150.0f), glm::vec3(0.0f, 0.0f, -1.0f));
  world.spawn(engine::Camera{}, engine::Camera3d{}, computed, engine::GlobalTransform{eye.matrix()});
  engine::Window window;
  window.resolution.physical_width = 640;
  window.resolution.physical_height = 480;
  window.cursor_position = glm::vec2(320.0f, 240.0f);
  world.spawn(window, engine::PrimaryWindow{});
}

TEST(HoverGroundItem, TheModelBoxUnderThePointerUnlessAnActorStandsOverIt) {
  DropsApp app;
  look_down_at_tile_one(app.world());
  app.send(pelk(8, 1, 1, 5));
  app.send(pelk(3, 1, 1, 5));  // the same tile: the lower index wins
  app.send(pelk(9, 5, 5, 5));
  app.frame();
  app.frame();
  const auto hovered = [&] { return app.world().resource<HoveredDrop>().item; };
  ASSERT_TRUE(hovered());
  EXPECT_EQ(*hovered(), (HoveredDrop::Item{3, 1, 1}));

  // A monster standing on the item blocks it; with Alt held the item is found regardless.
  actors::Actor monster;
  monster.index = 40;
  monster.kind = actors::ActorKind::Monster;
  monster.class_number = 3;
  const engine::Entity m = app.world().spawn(monster, engine::Transform::from_xyz(150.0f, 150.0f, 0.0f));
  app.frame();
  EXPECT_FALSE(hovered());
  app.press(engine::KeyCode::AltLeft);
  app.frame();
  EXPECT_TRUE(hovered());

  // The pointer over an interface panel hovers nothing.
  app.world().get_mut<actors::Actor>(m)->dying = true;
  app.world().insert_resource(windows::PointerOverUi{true});
  app.frame();
  EXPECT_FALSE(hovered());
}

// The item under the pointer: its name box shows and follows the pointer although names are off,
// and every part below its model is lit (the model entity itself is not); when the pointer
// leaves it, the box goes back to its world anchor and the light moves off.
TEST(HoverGroundItem, TheHoveredBoxFollowsThePointerAndItsModelPartsAreLit) {
  DropsApp app;
  look_down_at_tile_one(app.world());
  app.send(pelk(3, 1, 1, 5));
  app.frame();
  // A model with a pile part and a mesh below it (the test data has no coin model).
  engine::World& w = app.world();
  const engine::Entity model = w.spawn(engine::Transform{});
  const engine::Entity coin = w.spawn(engine::Transform{}, engine::ChildOf{model});
  const engine::Entity mesh = w.spawn(engine::Transform{}, engine::ChildOf{coin});
  w.resource_mut<Drops>().by_index.at(3).second = model;
  const engine::Entity box = app.drops().by_index.at(3).first;
  app.frame();
  app.frame();
  ASSERT_TRUE(w.resource<HoveredDrop>().item);
  EXPECT_EQ(*w.get<engine::Visibility>(box), engine::Visibility::Inherited);
  // The pointer plus (0, half the box's height - 15 x the canvas scale): no laid-out height here,
  // a canvas scale of 1 in a 640 x 480 window.
  EXPECT_EQ(w.get<canvas::WorldText>(box)->anchor, (canvas::TextAnchor{canvas::ScreenPoint{{320.0f, 225.0f}}}));
  EXPECT_TRUE(w.has<assets::Picked>(coin));
  EXPECT_TRUE(w.has<assets::Picked>(mesh));
  EXPECT_FALSE(w.has<assets::Picked>(model));

  for (auto [e, window] : w.query<engine::Window>()) window.cursor_position.reset();
  app.frame();
  app.frame();
  EXPECT_FALSE(w.resource<HoveredDrop>().item);
  EXPECT_EQ(*w.get<engine::Visibility>(box), engine::Visibility::Hidden);
  EXPECT_TRUE(std::holds_alternative<canvas::WorldPoint>(w.get<canvas::WorldText>(box)->anchor));
  EXPECT_FALSE(w.has<assets::Picked>(coin));
  EXPECT_FALSE(w.has<assets::Picked>(mesh));
}

// A click on the hovered item while the hero swings is ignored until the swing's last key; while
// the hero is held still in that pose (the charge of a Nova) it is taken.
TEST(ClickPickUp, ASwingHoldsTheClickBackAPoseHeldStillDoesNot) {
  for (const bool still : {false, true}) {
    SCOPED_TRACE(still ? "held still" : "swinging");
    DropsApp app;
    look_down_at_tile_one(app.world());
    app.send(pelk(3, 1, 1, 5));
    app.frame();
    auto beast = std::make_shared<bmd::BmdModel>();
    beast->actions.assign(73, bmd::BmdAction{10, false, 0});
    assets::Animated pose;
    pose.model = beast;
    pose.action = 72;
    if (still) pose.held_still = 72;
    app.world().spawn(player::Player{}, engine::Transform::from_xyz(150.0f, 250.0f, 0.0f), std::move(pose));
    app.world().resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
    app.frame();
    EXPECT_EQ(take_pick_up_requests(), still ? std::vector<std::uint16_t>{3} : std::vector<std::uint16_t>{});
  }
}

TEST(ActorUnderPointer, NearestLivingNonTrapActorOnTheRay) {
  // A ray straight down onto (100, 100).
  const MapRay ray{{100.0f, 100.0f, 1000.0f}, {0.0f, 0.0f, -1.0f}};
  actors::Actor monster;
  monster.index = 30;
  monster.kind = actors::ActorKind::Monster;
  monster.class_number = 3;
  monster.look[0].state = actors::kNoLook;
  actors::Actor tall = monster;
  tall.index = 31;
  actors::Actor dying = monster;
  dying.dying = true;
  actors::Actor trap = monster;
  trap.class_number = 100;
  const engine::Entity a{1, 0}, b{2, 0}, c{3, 0}, d{4, 0};

  EXPECT_EQ(actor_under_pointer(ray, std::vector<ActorAt>{{a, &monster, {60.0f, 100.0f, 0.0f}}}, false), a)
      << "a monster reaches 50 past its position";
  EXPECT_EQ(actor_under_pointer(ray, std::vector<ActorAt>{{a, &monster, {40.0f, 100.0f, 0.0f}}}, false), std::nullopt);
  // The box follows the look, not the model: a monster built on the player model still reaches 50
  // and stands 150 high, a dressed one (a look in slot 0) only 40 and 120.
  actors::Actor on_player_model = monster;
  on_player_model.player_look = true;
  actors::Actor dressed = monster;
  dressed.look[0].state = 0;
  const MapRay low{{145.0f, 145.0f, 130.0f}, {0.0f, 0.0f, -1.0f}};  // 45 past (100, 100), from 130 down
  const MapRay high{{100.0f, 100.0f, 140.0f}, {-1.0f, 0.0f, 0.0f}};  // level at 140, back over (0, 100)
  for (const actors::Actor* who : {&on_player_model, &monster}) {
    EXPECT_EQ(actor_under_pointer(low, std::vector<ActorAt>{{a, who, {100.0f, 100.0f, 0.0f}}}, false), a);
    EXPECT_EQ(actor_under_pointer(high, std::vector<ActorAt>{{a, who, {0.0f, 100.0f, 0.0f}}}, false), a);
  }
  EXPECT_EQ(actor_under_pointer(low, std::vector<ActorAt>{{a, &dressed, {100.0f, 100.0f, 0.0f}}}, false), std::nullopt);
  EXPECT_EQ(actor_under_pointer(high, std::vector<ActorAt>{{a, &dressed, {0.0f, 100.0f, 0.0f}}}, false), std::nullopt);
  EXPECT_EQ(actor_under_pointer(ray, std::vector<ActorAt>{{c, &dying, {100.0f, 100.0f, 0.0f}},
                                                         {d, &trap, {100.0f, 100.0f, 0.0f}}},
                                false),
            std::nullopt);
  EXPECT_EQ(actor_under_pointer(ray, std::vector<ActorAt>{{a, &monster, {100.0f, 100.0f, 0.0f}},
                                                         {b, &tall, {100.0f, 100.0f, 50.0f}}},
                                false),
            b)
      << "the higher one is nearer the camera";
  EXPECT_EQ(actor_under_pointer(ray, std::vector<ActorAt>{{b, &tall, {100.0f, 100.0f, 0.0f}},
                                                         {a, &monster, {100.0f, 100.0f, 0.0f}}},
                                false),
            a)
      << "a tie goes to the lower index";
}

}  // namespace
}  // namespace orv::drops
