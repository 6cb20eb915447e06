// The name box over an actor: when it shows, what its lines and name read, its colours and its
// crown, and the height the actor messages take from a model.
#include "actors/actor.hpp"
#include "actors/names/guild_lines.hpp"
#include "actors/names/marks.hpp"
#include "actors/names/name_box.hpp"
#include "assets/models/animated.hpp"
#include "canvas/world_text.hpp"
#include "actors/names/speech.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "actors/game_texts.hpp"
#include "guild_core/guild.hpp"
#include "menu/game_options.hpp"
#include "orv/models/bmd_model.hpp"
#include "trade_core/state.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace orv::actors {
namespace {

// The index decides which guild membership and store title apply to the actor, so tests choose 7
// for a Bear and 9 for a stranger.
Actor player(std::uint16_t index, std::string name) {
  Actor a;
  a.kind = ActorKind::Player;
  a.index = index;
  a.name = std::move(name);
  return a;
}

Actor monster(std::uint16_t index, std::uint16_t class_number, std::string name) {
  Actor a;
  a.kind = ActorKind::Monster;
  a.class_number = class_number;
  a.index = index;
  a.name = std::move(name);
  // A monster has no look, so the first slot is marked as empty instead of being left at its
  // default.
  a.look[0].state = kNoLook;
  return a;
}

// The hero's Wolves are allied with the Bears (guild 2) through the alliance North.
guild::Guild guilds() {
  guild::Guild g;
  g.hero_in_guild = true;
  g.hero_guild_id = 1;
  g.guilds[1] = {1, "Wolves", "North"};
  g.guilds[2] = {2, "Bears", "North"};
  g.members[7] = {2, 0};
  return g;
}

// Runs the name box system on a bare world. Tests spawn an actor and a box that points to it,
// change resources or components, call update, and then read the box's child nodes. Nothing is
// refreshed between updates.
class NameBoxes : public testing::Test {
 protected:
  // These resources are in place before any update. No terrain is added, so by default the boxes
  // are judged without a known map.
  void SetUp() override {
    w().insert_resource(guilds());
    w().insert_resource(trade::Store{});
    w().insert_resource(menu::GameOptions{});
    w().insert_resource(orv::combat::Hovered{});
    w().insert_resource(CrownImage{});
  }

  // The height of 180 is arbitrary but has to reappear in the box's world anchor.
  engine::Entity spawn_actor(Actor a) { return w().spawn(std::move(a), LabelHeight{180.0f}); }
  // Spawning needs a command queue, which is only at hand inside a system run, so the root is
  // passed out through the captured variable.
  engine::Entity spawn_box(engine::Entity owner) {
    engine::SystemState state;
    engine::Entity root;
    w().run_as(state, [&](engine::World& world) {
      auto cmd = world.commands();
      root = spawn_name_box(cmd, owner);
    });
    return root;
  }
  void update() { w().run_system(update_name_boxes); }
  void hover(std::optional<engine::Entity> e) { w().resource_mut<orv::combat::Hovered>().entity = e; }

  // Hiding is done on the root alone, and any value other than Hidden counts as shown.
  bool shown(engine::Entity root) const { return *w().get<engine::Visibility>(root) != engine::Visibility::Hidden; }
  // The helpers below rely on child order: the alliance line, the guild line, then the row, which
  // holds the name followed by the badge. Reordering the spawned nodes breaks them all.
  engine::Entity child(engine::Entity parent, std::size_t i) const { return (*w().get<engine::Children>(parent))[i]; }
  engine::Entity row(engine::Entity root) const { return child(root, 2); }
  engine::Entity name(engine::Entity root) const { return child(row(root), 0); }
  engine::Entity badge(engine::Entity root) const { return child(row(root), 1); }
  bool displayed(engine::Entity e) const { return w().get<engine::Node>(e)->display == engine::Display::Flex; }
  const std::string& text(engine::Entity e) const { return w().get<engine::Text>(e)->text; }

  // Helpers reach the world through this accessor rather than keeping a reference, because one
  // test replaces the world between its cases.
  engine::World& w() const { return *world_; }
  std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
};

TEST_F(NameBoxes, APlayerShowsNameAndGuildLinesAndHidesWhileItsBalloonSpeaks) {
  const engine::Entity actor = spawn_actor(player(7, "Brannoc"));
  const engine::Entity root = spawn_box(actor);
  update();

  EXPECT_TRUE(shown(root));
  ASSERT_TRUE(w().has<GuildLine>(child(root, 0)));
  EXPECT_EQ(w().get<GuildLine>(child(root, 0))->line, 0);
  EXPECT_TRUE(displayed(child(root, 0)));
  EXPECT_EQ(text(child(root, 0)), "<North> Ally");
  EXPECT_TRUE(displayed(child(root, 1)));
  EXPECT_EQ(text(child(root, 1)), "[Bears] Member");
  EXPECT_EQ(w().get<engine::TextColor>(child(root, 1))->color, kFriendlyColors.name);
  EXPECT_EQ(w().get<engine::BackgroundColor>(row(root))->color, kFriendlyColors.background);
  EXPECT_EQ(text(name(root)), "Brannoc");
  // The name keeps its own pale blue while the guild line and the row's background take the
  // relation's colours.
  EXPECT_EQ(w().get<engine::TextColor>(name(root))->color, engine::Color::linear_rgba(200.0f / 255.0f, 220.0f / 255.0f, 1.0f, 1.0f));
  EXPECT_FALSE(displayed(badge(root)));
  const auto& anchor = std::get<canvas::EntityAnchor>(w().get<canvas::WorldText>(root)->anchor);
  EXPECT_EQ(anchor.entity, actor);
  EXPECT_EQ(anchor.height, 180.0f);

  // The balloon hides the box merely by existing and naming the actor as its owner. Despawning it
  // is enough to bring the box back at the next update.
  const engine::Entity balloon = w().spawn(actors::BalloonOver{actor});
  update();
  EXPECT_FALSE(shown(root));
  w().despawn(balloon);
  update();
  EXPECT_TRUE(shown(root));
}

// The order of precedence shows in the hovered cases: hovering reveals monsters, dying players and
// boxes switched off in the options, but it does not override the castle maps or a store title.
TEST_F(NameBoxes, WhenABoxShows) {
  struct Case {
    const char* name;
    Actor actor;
    bool hovered;
    std::uint16_t map;
    std::uint8_t names_switch;
    bool store_title;
    bool shown;
  };
  Actor dying = player(7, "Brannoc");
  dying.dying = true;
  const Case cases[] = {
      {"player", player(7, "Brannoc"), false, 0, 1, false, true},
      {"monster", monster(8, 30, "Wolf"), false, 0, 1, false, false},
      {"monster hovered", monster(8, 30, "Wolf"), true, 0, 1, false, true},
      {"class 155 always", monster(8, 155, "Guard"), false, 0, 1, false, true},
      {"class 159 hovered only", monster(8, 159, "Guard"), false, 0, 1, false, false},
      {"Zaldrin Castle player", player(7, "Brannoc"), false, 20, 1, false, false},
      {"Zaldrin Castle hovered", player(7, "Brannoc"), true, 53, 1, false, false},
      {"Zaldrin Castle monster hovered", monster(8, 30, "Wolf"), true, 18, 1, false, false},
      {"dying player", dying, false, 0, 1, false, false},
      {"dying player hovered", dying, true, 0, 1, false, true},
      {"store title", player(7, "Brannoc"), false, 0, 1, true, false},
      {"store title hovered", player(7, "Brannoc"), true, 0, 1, true, false},
      {"names off", player(7, "Brannoc"), false, 0, 0, false, false},
      {"names off hovered", player(7, "Brannoc"), true, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    // Every case gets a new world so that no terrain, title or hovered entity carries over. The
    // new world has no resources, so SetUp has to run again by hand.
    world_ = std::make_unique<engine::World>();
    SetUp();
    // Map 0 cases leave the terrain out altogether, which also covers a box update before a map is
    // present.
    if (c.map != 0) {
      world::TerrainMap terrain;
      terrain.record.map = c.map;
      w().insert_resource(std::move(terrain));
    }
    w().resource_mut<menu::GameOptions>().names = c.names_switch;
    // Titles are stored by network index, so this one belongs to the player with index 7.
    if (c.store_title) w().resource_mut<trade::Store>().titles[7] = "Cheap swords";
    const engine::Entity actor = spawn_actor(c.actor);
    const engine::Entity root = spawn_box(actor);
    if (c.hovered) hover(actor);
    update();
    EXPECT_EQ(shown(root), c.shown) << c.name;
  }
}

TEST_F(NameBoxes, StrangersAndMonstersHaveNoGuildLines) {
  const engine::Entity stranger = spawn_box(spawn_actor(player(9, "Odo")));
  // Sharing the index with a guild member must not give a monster guild lines: the actor's kind
  // has to be checked before the lookup.
  const engine::Entity wolf = spawn_box(spawn_actor(monster(7, 30, "Wolf")));  // index 7 is a Bear's
  update();
  for (engine::Entity root : {stranger, wolf}) {
    EXPECT_FALSE(displayed(child(root, 0)));
    EXPECT_FALSE(displayed(child(root, 1)));
  }
  EXPECT_EQ(w().get<engine::BackgroundColor>(row(stranger))->color, kNeutralColors.background);
  EXPECT_EQ(w().get<engine::TextColor>(name(wolf))->color, engine::colors::white);
  EXPECT_EQ(text(name(wolf)), "Wolf");
}

TEST_F(NameBoxes, GoldLookColoursAndCrown) {
  const engine::Entity actor = spawn_actor(player(9, "Odo"));
  const engine::Entity root = spawn_box(actor);
  const engine::Color orange = engine::Color::linear_rgba(1.0f, 150.0f / 255.0f, 60.0f / 255.0f, 1.0f);
  // Colours are looked up by the actor's name, while the crown depends on the Gilded component, so
  // the two can be set and cleared separately.
  w().insert_resource(NameColors{{{"Odo", orange}}});
  w().insert(actor, Gilded{});
  update();
  EXPECT_EQ(w().get<engine::TextColor>(name(root))->color, orange);
  EXPECT_TRUE(displayed(badge(root)));
  EXPECT_TRUE(w().has<CrownIcon>(badge(root)));

  w().remove<Gilded>(actor);
  w().insert_resource(NameColors{});
  // Renaming the actor after the first update shows that name, colour and crown are worked out
  // anew and not kept from the earlier pass.
  w().get_mut<Actor>(actor)->name = "Odo the Bold";
  update();
  EXPECT_FALSE(displayed(badge(root)));
  EXPECT_EQ(text(name(root)), "Odo the Bold");
  EXPECT_EQ(w().get<engine::TextColor>(name(root))->color, engine::Color::linear_rgba(200.0f / 255.0f, 220.0f / 255.0f, 1.0f, 1.0f));
}

TEST_F(NameBoxes, AGoneOwnersBoxIsOnlyHidden) {
  const engine::Entity actor = spawn_actor(player(7, "Brannoc"));
  const engine::Entity root = spawn_box(actor);
  // The owner goes before the first update, so the name text has never been filled in. The update
  // must cope with the dangling entity and leave the box alive but hidden.
  w().despawn(actor);  // a stale owner: its boxes go with the owner's despawn in the game
  update();
  EXPECT_FALSE(shown(root));
  EXPECT_EQ(text(name(root)), "");
}

TEST(ModelTop, HighestPosedVertexOfBaseAndBodyParts) {
  auto mesh_at = [](std::initializer_list<float> heights) {
    bmd::BmdMesh mesh;
    for (float h : heights) {
      // Each vertex gets a corner of its own that points to it, so every height is part of the
      // mesh's geometry.
      mesh.vertices.push_back({0x8000, glm::vec3(1.0f, 2.0f, h)});
      mesh.corners.push_back({static_cast<std::uint16_t>(mesh.vertices.size() - 1), 0, 0});
    }
    return mesh;
  };
  auto model_of = [&](std::initializer_list<float> heights) {
    auto m = std::make_shared<bmd::BmdModel>();
    m->meshes.push_back(mesh_at(heights));
    return m;
  };
  // NaN comes first because a maximum seeded with it would compare false against every later
  // height. It has to be skipped for 120 to win.
  const auto base = model_of({std::numeric_limits<float>::quiet_NaN(), -5.0f, 120.0f});
  const std::vector<glm::mat4> bones;
  EXPECT_EQ(model_top(*base, {}, bones), 120.0f);

  // Each part is taller than the last, so wrongly counting the linked or self-animated one would
  // give 400 or 500 instead of 150.
  std::vector<assets::ModelPart> parts(3);
  parts[0].model = model_of({150.0f});            // armour on the body: counts
  parts[1].model = model_of({400.0f});            // a raised weapon on a bone: does not
  parts[1].link = assets::PartLink{33, glm::mat4(1.0f)};
  parts[2].model = model_of({500.0f});            // wings with their own motion: do not
  parts[2].own_skeleton = true;
  EXPECT_EQ(model_top(*base, parts, bones), 150.0f);

  // A maximum that began at 0 would return 0 for a model lying wholly below its origin.
  EXPECT_EQ(model_top(*model_of({-20.0f, -30.0f}), {}, bones), -20.0f);  // the first height starts it
  // A model without vertices has no top at all, which callers must be able to tell from a height
  // of 0.
  EXPECT_EQ(model_top(bmd::BmdModel{}, {}, bones), std::nullopt);
}

}  // namespace
}  // namespace orv::actors
