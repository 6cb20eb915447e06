// What the look-up finds under the pointer in the world: the ground tile a ray meets, which actor,
// ground item or gate wins there, and which page each has.
#include "wiki/world_pick.hpp"

#include "combat_core/hovered.hpp"
#include "drops/drops.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"
#include "shell/test_env.hpp"
#include "wiki/look_up.hpp"
#include "wiki/look_up_hint.hpp"
#include "wiki/zone_spots.hpp"
#include "wiki/pane_guides.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "windows_core/dock_layout.hpp"
#include "inventory/inventory.hpp"
#include "items/item_names.hpp"
#include "ui/canvas_placement.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// A flat map at height 0; rays fall straight down onto a tile's centre unless told otherwise.
struct WorldPick : ::testing::Test {
  engine::World w;
  orv::test::ScopedEnv env;

  void SetUp() override {
    world::TerrainMap map;
    map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
    map.record.map = 3;
    w.insert_resource(std::move(map));
  }
  engine::Entity monster(std::uint16_t c, int tx, int ty, float scale = 1.0f) {
    actors::Actor a;
    a.kind = actors::ActorKind::Monster;
    a.class_number = c;
    a.plain_monster = true;
    a.name = "monster " + std::to_string(c);
    a.tile = {tx, ty};
    engine::Transform t = engine::Transform::from_xyz(tx * 100.0f + 50.0f, ty * 100.0f + 50.0f, 0.0f);
    t.scale = glm::vec3(scale);
    return w.spawn(std::move(a), t);
  }
  engine::Entity player(std::string name, int tx, int ty, std::uint16_t index = 5) {
    actors::Actor a;
    a.kind = actors::ActorKind::Player;
    a.name = std::move(name);
    a.index = index;
    a.tile = {tx, ty};
    return w.spawn(std::move(a), engine::Transform::from_xyz(tx * 100.0f + 50.0f, ty * 100.0f + 50.0f, 0.0f));
  }
  engine::Entity drop(int tx, int ty, std::optional<items::Item> item = items::Item{}) {
    drops::Drop d;
    d.item = item;
    d.tile_x = static_cast<std::uint32_t>(tx);
    d.tile_y = static_cast<std::uint32_t>(ty);
    d.index = 9;
    return w.spawn(std::move(d));
  }
  std::optional<wiki::WorldHit> down_at(int tx, int ty) {
    return wiki::world_under_ray(w, {{tx * 100.0f + 50.0f, ty * 100.0f + 50.0f, 500.0f}, {0.0f, 0.0f, -1.0f}});
  }
};

TEST_F(WorldPick, TheRayMeetsTheGroundTileItFallsOn) {
  const auto hit = wiki::world_under_ray(w, {{1000.0f, 1000.0f, 600.0f}, glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f))});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tile, glm::ivec2(16, 10));  // 600 units on, to the east
  EXPECT_FALSE(hit->actor);
  EXPECT_FALSE(hit->drop);
  EXPECT_FALSE(wiki::world_under_ray(w, {{1000.0f, 1000.0f, 600.0f}, {0.0f, 0.0f, 1.0f}})) << "a ray into the sky meets no ground";
}

TEST_F(WorldPick, OnTheTileBeatsNearAndMonstersBeatPlayers) {
  const engine::Entity hero = player("Aldric", 10, 10);
  const engine::Entity beast = monster(26, 10, 10);
  EXPECT_EQ(down_at(10, 10)->actor, beast) << "a player sorts after a monster on the same tile";
  w.despawn(beast);
  EXPECT_EQ(down_at(10, 10)->actor, hero);

  // One tile off: a ground item on the pointer's tile wins over the actor next to it.
  const engine::Entity item = drop(20, 20);
  monster(26, 21, 20);
  auto hit = down_at(20, 20);
  EXPECT_EQ(hit->drop, item);
  EXPECT_FALSE(hit->actor);
  // ...unless the ray passes through a big monster's body, whose own tile is 3 away.
  const engine::Entity giant = monster(30, 23, 20, 2.5f);
  hit = wiki::world_under_ray(w, {{2050.0f, 2050.0f, 500.0f}, glm::normalize(glm::vec3(0.6f, 0.0f, -1.0f))});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->actor, giant);

  // Nothing on the tile: the nearest of the 3x3 around it; a diagonal neighbour loses to a side one.
  monster(40, 51, 51);
  const engine::Entity side = monster(41, 50, 51);
  EXPECT_EQ(down_at(50, 50)->actor, side);
}

TEST(ActorPages, PlayersSummonsGatedMonstersAndNpcs) {
  orv::test::ScopedEnv env;
  actors::Actor a;
  a.kind = actors::ActorKind::Monster;
  a.plain_monster = true;
  struct Case {
    std::uint16_t monster;
    bool owned;
    std::optional<wiki::WikiTarget> target;
    bool has_page;
  };
  const Case cases[] = {
      {26, true, wiki::GuidePage{"summon-goblin.html"}, true},
      {26, false, wiki::MonsterPage{26}, true},
      {150, false, wiki::GuidePage{"summon-ember-hound.html"}, true},
      {700, true, wiki::MonsterPage{700}, true},  // an event boss with an owner keeps its page
      {99, true, wiki::MonsterPage{99}, true},    // owned, but no summon guide
      {426, false, wiki::MonsterPage{426}, false},  // its content tier is off
  };
  for (const Case& c : cases) {
    a.class_number = c.monster;
    a.owner = c.owned ? std::optional<std::string>("Aldric") : std::nullopt;
    EXPECT_EQ(wiki::actor_wiki_target(a), c.target) << c.monster;
    EXPECT_EQ(wiki::actor_has_page(a), c.has_page) << c.monster;
  }
  a.owner.reset();
  a.class_number = 240;
  a.plain_monster = false;  // shown with a name box: an NPC
  EXPECT_FALSE(wiki::actor_wiki_target(a));
  EXPECT_FALSE(wiki::actor_has_page(a));
  a.kind = actors::ActorKind::Player;
  a.index = 77;
  EXPECT_EQ(wiki::actor_wiki_target(a), wiki::WikiTarget{wiki::PlayerPage{77}});
}

TEST_F(WorldPick, PicksNameThePelkHeapTheGateAndBareGround) {
  drop(5, 5, std::nullopt);
  wiki::WikiPick pick = wiki::world_pick_of(w, *down_at(5, 6));
  EXPECT_EQ(pick.label, "Pelk");
  EXPECT_EQ(pick.target, wiki::WikiTarget{wiki::GuidePage{"guide-pelk.html"}});
  EXPECT_EQ(pick.tile, glm::ivec2(5, 5));
  EXPECT_EQ(pick.offset, glm::ivec2(0, -1));
  EXPECT_TRUE(pick.in_world && pick.has_page && pick.named_elsewhere);

  mapview::MapMark gate;
  gate.gate = true;
  gate.pos = {30.5f, 32.5f};
  gate.target = 2;
  mapview::Served served;
  served.cache[3] = {gate};
  w.insert_resource(std::move(served));
  pick = wiki::world_pick_of(w, *down_at(30, 30));  // 2 tiles from the mark
  EXPECT_EQ(pick.target, wiki::WikiTarget{wiki::MapPage{2}});
  EXPECT_TRUE(pick.has_page);
  EXPECT_FALSE(pick.named_elsewhere);
  EXPECT_FALSE(pick.label.empty());

  pick = wiki::world_pick_of(w, *down_at(30, 27));  // 5 tiles away: bare ground
  EXPECT_EQ(pick.label, "");
  EXPECT_FALSE(pick.target);
  EXPECT_FALSE(pick.has_page);
  EXPECT_EQ(pick.tile, glm::ivec2(30, 27));
}

TEST_F(WorldPick, TheHoveredActorIsNamedElsewhere) {
  const engine::Entity beast = monster(26, 8, 8);
  w.insert_resource(combat::Hovered{beast});
  const wiki::WikiPick pick = wiki::world_pick_of(w, *down_at(8, 8));
  EXPECT_EQ(pick.label, "monster 26");
  EXPECT_TRUE(pick.named_elsewhere);
  w.insert_resource(combat::Hovered{});
  EXPECT_FALSE(wiki::world_pick_of(w, *down_at(8, 8)).named_elsewhere);
}

}  // namespace

namespace hint {

using namespace orv;

TEST(LookUpHint, OutlinesFollowTheGroundAroundThePointersTile) {
  orv::terrain::Terrain terrain;
  terrain.heights.assign(orv::terrain::kCells, 0.0f);
  terrain.heights[11 * 256 + 10] = 100.0f;  // the grid point at (1000, 1100) stands up
  const auto points = wiki::tile_outline_points(10, 10, terrain, 0.0f);
  EXPECT_EQ(points.front(), glm::vec3(1000.0f, 1000.0f, 6.0f));
  EXPECT_EQ(points.back(), points.front()) << "the strip closes";
  EXPECT_EQ(points[4], glm::vec3(1100.0f, 1000.0f, 6.0f));
  EXPECT_EQ(points[12], glm::vec3(1000.0f, 1100.0f, 106.0f));
  const auto inset = wiki::tile_outline_points(10, 10, terrain, 0.14f);
  EXPECT_FLOAT_EQ(inset[0].x, 1014.0f);
  EXPECT_FLOAT_EQ(inset[8].y, 1086.0f);

  wiki::WikiPick pick;
  pick.in_world = true;
  pick.tile = {11, 10};  // the thing stands one tile east of the pointer
  pick.offset = {1, 0};
  const auto strips = wiki::pick_outlines(pick, terrain);
  ASSERT_EQ(strips.size(), 11u);
  EXPECT_EQ(strips[0].points[0], glm::vec3(900.0f, 900.0f, 6.0f)) << "the pointer's north-west neighbour first";
  EXPECT_FLOAT_EQ(strips[0].colour.a, 0.2f);
  EXPECT_FLOAT_EQ(strips[4].colour.a, 0.4f);
  EXPECT_EQ(strips[8].points[0], glm::vec3(1000.0f, 1000.0f, 6.0f));
  EXPECT_EQ(strips[8].colour, wiki::pick_colour(pick, true));
  EXPECT_FLOAT_EQ(strips[8].colour.b, 0.0f) << "nothing there: yellow";
}

TEST(LookUpHint, LabelTextAndWidth) {
  wiki::WikiPick pick;
  pick.label = "Guard";
  EXPECT_EQ(wiki::hint_label_text(pick), "Guard (no wiki page)");
  pick.has_page = true;
  EXPECT_EQ(wiki::hint_label_text(pick), "Guard");
  pick.named_elsewhere = true;
  EXPECT_EQ(wiki::hint_label_text(pick), "") << "its own highlight names it";
  pick.label.clear();
  pick.has_page = false;
  EXPECT_EQ(wiki::hint_label_text(pick), "");
  EXPECT_FLOAT_EQ(wiki::hint_text_width("Ab"), 12.23f);
  EXPECT_FLOAT_EQ(wiki::hint_text_width("\xc3\xa9"), 5.56f) << "one character outside ASCII";
}

}  // namespace hint

namespace zones {

using namespace orv;

TEST(ZoneSpots, PotionSlotsAndTheBarsButtons) {
  inventory::Inventory bag;
  struct Case {
    ui::CanvasPoint p;
    std::optional<std::string> label;
  };
  const Case cases[] = {
      {{20, 440}, std::nullopt},          // above the potion slots
      {{20, 441}, "Potion slot Q"},       // nothing of Q's kinds in the bag
      {{130, 469}, "Potion slot R"},
      {{36, 450}, std::nullopt},          // between two slots
      {{519, 450}, "Tarn Gold shop"},     // a shared edge goes to the earlier zone
      {{639, 470}, "Menu"},
      {{134, 10}, "Map and position"},
      {{150, 22}, std::nullopt},          // below the helper zone
  };
  for (const Case& c : cases) {
    const auto spot = wiki::zone_spot_at(c.p, bag);
    EXPECT_EQ(spot ? std::optional(spot->label) : std::nullopt, c.label) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(wiki::zone_spot_at({20, 450}, bag)->target, wiki::WikiTarget{wiki::GuidePage{"guide-getting-started.html#potions-and-safety"}});
}

// A potion key whose kinds are in the bag names the potion found and links its page: Q by its
// default list, E by the family of the kind assigned to it (index 1 names Q's list).
TEST(ZoneSpots, APotionSlotNamesTheBagsPotionOfItsKinds) {
  inventory::Inventory bag;
  items::Item potion;
  potion.group = 14;
  potion.index = 2;
  potion.durability = 3;
  bag.items = {{20, potion}};
  const auto q = wiki::zone_spot_at({20, 450}, bag);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->label, items::item_name(potion));
  EXPECT_EQ(q->target, (wiki::WikiTarget{wiki::ItemPage{14, 2}}));
  EXPECT_EQ(q->rect, (web::SpotRect{6, 441, 34, 469}));
  EXPECT_EQ(wiki::zone_spot_at({90, 450}, bag)->label, "Potion slot E") << "E's own kind is (14, 8)";
  bag.quick_slots[2] = inventory::QuickSlot{1, 14, 0};
  const auto e = wiki::zone_spot_at({90, 450}, bag);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->target, (wiki::WikiTarget{wiki::ItemPage{14, 2}}));
  EXPECT_EQ(e->rect, (web::SpotRect{82, 441, 110, 469}));
}

}  // namespace zones

namespace panes {

using namespace orv;

TEST(PaneGuides, TheTopPaneOfTheTableElseTheWindowColumn) {
  ui::Panes panes;
  panes.open("quest", 100, 100, 200, 200);
  panes.open("msgbox", 150, 150, 50, 50);  // on top but not in the table: it hides nothing
  windows::Open open;
  auto spot = wiki::pane_spot_at(panes, open, 160, 160);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->label, "Quests");
  EXPECT_EQ(spot->target, wiki::WikiTarget{wiki::GuidePage{"guide-class-quests.html"}});
  panes.open("party", 120, 120, 100, 100);  // opened last: drawn on top
  EXPECT_EQ(wiki::pane_spot_at(panes, open, 160, 160)->label, "Party");
  EXPECT_FALSE(wiki::pane_spot_at(panes, open, 50, 50));

  open.inventory_open = true;
  spot = wiki::pane_spot_at(panes, open, 600, 400);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->label, "Inventory");
  EXPECT_EQ(spot->rect, (canvas::Virt{450, 0, 640, 429}));
}

TEST(PaneGuides, DockingSlotsNameWhatTheirPanelsShow) {
  windows::Open open;
  open.inventory_open = true;
  open.dock.docked = true;
  const auto labels = [&] {
    std::vector<std::string> out;
    const windows::DockLayout layout = windows::dock_slots(open);
    const std::vector<wiki::PaneSpot> spots = wiki::window_column_spots(open);
    for (std::size_t i = 0; i < spots.size(); ++i) {
      out.push_back(spots[i].label);
      const windows::PanelRect& r = layout.slots[i].rect;
      EXPECT_EQ(spots[i].rect, (canvas::Virt{r.x0, r.y0, r.x1, r.y1})) << "the panel's own rectangle";
    }
    return out;
  };
  ASSERT_TRUE(windows::dock_slots(open).docked());
  EXPECT_EQ(labels(), (std::vector<std::string>{"Equipment", "Inventory"}));

  // An NPC window of a kind without its own guide, its NPC known: the NPC's page.
  windows::SideWindow side;
  side.name = "npc";
  side.grids.push_back(*windows::make_window_grid(windows::kNpcGoodsGrid, 0, 0, 8, 4));
  open.side = side;
  open.talk = windows::Open::Talk{"Pasi the Mage", 10, 10, "shop"};
  open.npc_class = 251;
  EXPECT_EQ(labels(), (std::vector<std::string>{"Pasi the Mage", "Inventory"}));
  EXPECT_EQ(wiki::window_column_spots(open).front().target, wiki::WikiTarget{wiki::MonsterPage{251}});
  open.dock.docked = false;
  const std::vector<wiki::PaneSpot> columns = wiki::window_column_spots(open);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[1].target, wiki::WikiTarget{wiki::MonsterPage{251}}) << "the same page in its column";
}

}  // namespace panes
