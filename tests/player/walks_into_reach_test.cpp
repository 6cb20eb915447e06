// The walks the hero makes into reach of what the player clicked (a monster to attack, an NPC to
// talk to, a ground item to pick up) plan with the hero's own set-up: around the tile the server
// refused, and across the ice of map 82 with wings. The clicks go through the pointer: the combat
// hover, the ground-item hover and the hero's click handling.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "combat/combat_systems.hpp"
#include "combat/hover.hpp"
#include "combat_core/hovered.hpp"
#include "combat_core/pacing.hpp"
#include "combat_core/pk_states.hpp"
#include "drops/drop_systems.hpp"
#include "drops/drops.hpp"
#include "hero_fixture.hpp"
#include "player_core/path_areas.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {

using namespace orv;
using namespace orv::player;
using orv::player::test::centre_of;
using orv::player::test::HeroApp;

enum class Target { Monster, Npc, Item };
const char* name_of(Target t) { return t == Target::Monster ? "monster" : t == Target::Npc ? "NPC" : "item"; }

struct ReachApp {
  HeroApp app;
  explicit ReachApp(Tile start) : app(0.02, start) {
    engine::World& w = app.world();
    // The map's root turns its z-up frame into the engine's y-up one, as the world module's does.
    const engine::Transform turn = engine::Transform::from_rotation(
        glm::angleAxis(-std::numbers::pi_v<float> / 2.0f, glm::vec3(1.0f, 0.0f, 0.0f)));
    const engine::Entity root = w.spawn(turn, engine::GlobalTransform{turn.matrix()});
    w.resource_mut<world::TerrainMap>().root = root;
    w.init_resource<combat::Tokens>();
    w.init_resource<combat::Stuck>();
    w.init_resource<combat::Quiver>();
    w.init_resource<combat::Landed>();
    w.init_resource<combat::PkStates>();
    w.init_resource<combat::Hovered>();
    w.init_resource<actors::Actors>();
    w.init_resource<drops::Drops>();
    w.init_resource<drops::HoveredDrop>();
    w.init_resource<windows::Open>();
    w.init_resource<canvas::Stats>().level = 50;
    app.app.add_systems(engine::PreUpdate, {combat::pick_hovered, drops::hover_ground_item}).after(engine::InputSystems{});
    app.app.add_systems(engine::Update, {combat::pursue_attack, combat::talk_at_walk_end, drops::click_pick_up})
        .after(handle_world_click)
        .before(walk_hero);
    app.left(engine::ButtonState::Released);
    app.frame();  // the press that entered the world is let go
  }

  void put(Target target, Tile tile) {
    engine::World& w = app.world();
    const glm::vec3 at = centre_of(tile);
    if (target == Target::Item) {
      drops::Drop drop;
      drop.tile_x = static_cast<std::uint32_t>(tile.first);
      drop.tile_y = static_cast<std::uint32_t>(tile.second);
      drop.world_x = at.x;
      drop.world_y = at.y;
      drop.index = 5;
      w.resource_mut<drops::Drops>().by_index[5] = {w.spawn(drop), std::nullopt};
      return;
    }
    actors::Actor actor;
    actor.index = 300;
    actor.kind = actors::ActorKind::Monster;
    actor.class_number = target == Target::Npc ? 230 : 2;
    actor.plain_monster = target == Target::Monster;
    actor.look[0].state = actors::kNoLook;
    actor.tile = tile;
    actor.name = name_of(target);
    w.resource_mut<actors::Actors>().by_index[300] = w.spawn(std::move(actor), engine::Transform::from_translation(at));
  }

  // A left click with the pointer on the tile's centre (the camera straight above it).
  void click_on(Tile tile) {
    app.camera_over(glm::vec2(centre_of(tile)));
    app.left(engine::ButtonState::Pressed);
    app.frame();
    app.left(engine::ButtonState::Released);
  }

  // The hero steps east and the server puts it back: the tile it stepped onto is refused.
  void refuse_step_east() {
    const Tile from = app.player().tile;
    app.walk({{from.first + 1, from.second}});
    app.frame();
    ASSERT_EQ(app.sent().size(), 1u);
    app.event(net::Moved{std::nullopt, std::nullopt, static_cast<std::uint8_t>(from.first),
                         static_cast<std::uint8_t>(from.second)});
    app.frames(50);  // the push's hold and glide are over
    ASSERT_TRUE(app.player().avoided.contains(Tile{from.first + 1, from.second}));
  }
};

TEST(HeroWalksIntoReach, AroundTheTileTheServerRefused) {
  for (const Target target : {Target::Monster, Target::Npc, Target::Item}) {
    SCOPED_TRACE(name_of(target));
    ReachApp r({130, 120});
    r.put(target, {135, 120});
    r.refuse_step_east();
    r.click_on({135, 120});
    const std::deque<Tile> path = r.app.player().path;
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(r.app.player().goal, (Tile{135, 120}));
    EXPECT_EQ(std::count(path.begin(), path.end(), Tile{131, 120}), 0) << "the refused tile is walked around";
    EXPECT_NE(r.app.player().tile, (Tile{131, 120}));
    EXPECT_LE(std::abs(path.back().first - 135), 2);
  }
}

// Row 100 of the ice ring of map 82 spans x 96..123: with wings the pick-up walk goes straight
// onto it, without them it stays off the ice.
TEST(HeroWalksIntoReach, TheWalkToAGroundItemCrossesTheIceWithWings) {
  for (const bool wings : {true, false}) {
    SCOPED_TRACE(wings ? "with wings" : "without wings");
    ReachApp r({92, 100});
    r.app.world().resource_mut<world::TerrainMap>().record.map = 82;
    if (wings) r.app.player().worn[7] = WornSlot{2, 12, 0, 0, 0};
    r.put(Target::Item, {100, 100});
    r.click_on({100, 100});
    const std::deque<Tile> path = r.app.player().path;
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back() == (Tile{100, 100}), wings);
    const bool on_ice = std::any_of(path.begin(), path.end(), [](Tile t) { return in_flight_only_area(82, t.first, t.second); });
    EXPECT_EQ(on_ice, wings);
  }
}

}  // namespace
