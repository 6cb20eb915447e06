// What the helper keeps up besides the fight: repairs of worn gear (by the item's own full
// durability, paid from the purse), mana potions (also while it is off), the pauses it makes for
// the player and the game's windows, the stop on leaving the world, and the raven's order.
#include "engine/input/button_input.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "helper/pauses.hpp"
#include "helper_world.hpp"
#include "inventory/potions.hpp"
#include "item_info/item_figures.hpp"
#include "items/item_def.hpp"
#include "menu/game_options.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <algorithm>
#include <optional>

namespace {

using namespace helper_test;

net::Packet repair_request(std::uint8_t slot) { return {0xC1, 0x05, 0x34, slot, 0x01}; }

std::size_t count(const std::vector<net::Packet>& sent, const net::Packet& p) {
  return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), p));
}

// A +9 sword, worn to `durability`.
orv::items::Item worn_sword(std::uint8_t durability) {
  orv::items::Item sword;
  sword.group = 0;
  sword.index = 0;
  sword.level = 9;
  sword.durability = durability;
  return sword;
}

// Fault mended: repair went by the kind's base durability, so upgraded gear wore well past half
// before it was asked for, and it was asked for whatever the purse held.
TEST(HelperRepair, AtHalfTheItemsOwnDurabilityWhenThePurseCoversIt) {
  const auto def = orv::items::item_def(0, 0);
  ASSERT_TRUE(def && def->durability > 0);
  const std::uint8_t max = orv::item_info::item_max_durability(worn_sword(0));
  ASSERT_GT(max, def->durability) << "the fixture needs a level that raises the durability";

  HelperWorld w;
  w.setup().repair = true;
  w.bag().items[0] = worn_sword(max / 2);  // above half the base, at half its own
  w.bag().items[2] = worn_sword(max / 2 + 1);
  orv::items::Item pet = worn_sword(0);
  w.bag().items[8] = pet;  // the pet's slot is never repaired
  w.started();
  EXPECT_EQ(w.state().repair_times.size(), 1u);
  w.stats().pelk = 0;
  w.bag().items[2] = worn_sword(max / 2);
  w.frame(1.35f);
  auto sent = w.sent();
  EXPECT_EQ(count(sent, repair_request(2)), 0u) << "too dear for the purse";
  w.stats().pelk = 100000;
  w.frame(30.0f);
  EXPECT_TRUE(w.sent().empty()) << "a slot is looked at again only a minute on";
  w.frame(61.4f);
  sent = w.sent();
  EXPECT_EQ(count(sent, repair_request(0)), 1u);
  EXPECT_EQ(count(sent, repair_request(2)), 1u);
  EXPECT_EQ(count(sent, repair_request(8)), 0u);
}

// The tick's mana potion: due at 10 x mana_potion_at percent and below, the smallest that covers
// what is missing.
TEST(HelperPotions, AManaPotionAtTheLevelAndNotAbove) {
  for (const std::uint32_t mana : {300u, 301u}) {
    HelperWorld w;
    orv::items::Item small, large;
    small.group = large.group = 14;
    small.index = 4;
    large.index = 6;
    small.durability = large.durability = 3;
    w.bag().items[20] = large;
    w.bag().items[21] = small;
    orv::inventory::Drinks drinks;
    drinks.heal_age = drinks.mana_age = 10.0f;  // nothing drunk lately
    w.world.insert_resource(drinks);
    w.started();
    w.stats().max_mana = 1000;
    w.stats().mana = mana;
    w.frame(1.35f);
    const auto sent = w.sent();
    EXPECT_EQ(count(sent, {0xC3, 0x06, 0x26, 21, 0x00, 0x00}), mana == 300 ? 1u : 0u) << mana << " of 1000 at 30 %";
    EXPECT_EQ(count(sent, {0xC3, 0x06, 0x26, 20, 0x00, 0x00}), 0u) << "the small one covers the missing point";
  }
}

// The helper's own potions: the largest healing potion carried once life is down to its level,
// a mana potion by its level too, but not in the tick that drank a healing one (the drink gate
// wants half a second between the kinds); with "Use potion" off, neither.
TEST(HelperPotions, TheLargestHealingPotionAtItsLevelAndOneKindATick) {
  struct Case {
    const char* what;
    std::uint32_t life;  // of 200
    bool use_potion, heals, mana;
  };
  const auto use = [](std::uint8_t slot) { return net::Packet{0xC3, 0x06, 0x26, slot, 0x00, 0x00}; };
  for (const Case& c : {Case{"life at 40 %", 80, true, true, false}, Case{"life at 41 %", 82, true, false, true},
                        Case{"potions off", 80, false, false, false}}) {
    SCOPED_TRACE(c.what);
    HelperWorld w;
    const auto potion = [](std::uint16_t index) { return orv::items::Item{.index = index, .group = 14, .durability = 3}; };
    w.bag().items[20] = potion(1);
    w.bag().items[21] = potion(3);
    w.bag().items[22] = potion(4);
    orv::inventory::Drinks drinks;
    drinks.heal_age = drinks.mana_age = 10.0f;  // nothing drunk lately
    w.world.insert_resource(drinks);
    w.setup().use_potion = c.use_potion;
    w.started();
    w.stats().life = c.life;
    w.stats().max_mana = 1000;
    w.stats().mana = 300;  // 30 %: due at the level 3
    w.frame(1.35f);
    const auto sent = w.sent();
    EXPECT_EQ(count(sent, use(21)), c.heals ? 1u : 0u) << "the largest healing potion";
    EXPECT_EQ(count(sent, use(20)), 0u);
    EXPECT_EQ(count(sent, use(22)), c.mana ? 1u : 0u);
    if (!c.heals) continue;
    orv::inventory::tick_drinks(w.world.resource_mut<orv::inventory::Drinks>(), 0.6f, w.stats());
    w.frame(1.6f);
    EXPECT_EQ(count(w.sent(), use(22)), 1u) << "the mana potion follows at a later tick";
  }
}

// While the helper is off, the options' drink-mana switch drinks a mana potion at the helper's
// mana level, with the inventory's line; not while the helper runs, the switch is off or the hero
// is dead.
TEST(HelperPotions, OffTheHelperTheOptionsSwitchDrinksManaPotions) {
  struct Case {
    const char* what;
    bool running, switch_on, dead, drinks;
  };
  for (const Case& c : {Case{"the helper off, the switch on", false, true, false, true},
                        Case{"the helper running", true, true, false, false},
                        Case{"the switch off", false, false, false, false}, Case{"the hero dead", false, true, true, false}}) {
    SCOPED_TRACE(c.what);
    orv::test::LogCapture log;
    HelperWorld w;
    orv::items::Item small;
    small.group = 14;
    small.index = 4;
    small.durability = 3;
    w.bag().items[21] = small;
    orv::inventory::Drinks drinks;
    drinks.heal_age = drinks.mana_age = 10.0f;  // nothing drunk lately
    w.world.insert_resource(drinks);
    orv::menu::GameOptions options;
    options.auto_mana_potion = c.switch_on ? 1 : 0;
    w.world.insert_resource(options);
    w.setup().use_potion = false;  // the running helper's own potions aside
    if (c.running) w.started();
    w.stats().max_mana = 1000;
    w.stats().mana = 300;  // 30 %: due at the level 3
    w.control().dead = c.dead;
    orv::helper::auto_mana_potion(w.world);
    EXPECT_EQ(count(w.sent(), {0xC3, 0x06, 0x26, 21, 0x00, 0x00}), c.drinks ? 1u : 0u);
    EXPECT_EQ(log.count("inventory: auto mana potion, slot 21 ("), c.drinks ? 1 : 0);
  }
}

TEST(HelperPause, ThePlayersMouseOrSpaceOnTheWorldPausesItForOneAndAHalfSeconds) {
  struct Case {
    const char* what;
    bool mouse, over_ui, space, typing;
    bool pauses;
    std::optional<glm::vec2> finger = std::nullopt;  // a touch, in canvas units (no window: one pixel each)
  };
  const Case cases[] = {
      {"a button held on the world", true, false, false, false, true},
      {"a button over a window", true, true, false, false, false},
      {"Space", false, false, true, false, true},
      {"Space while typing", false, false, true, true, false},
      {"a finger on the world", false, false, false, false, true, glm::vec2{320, 200}},
      {"a finger on the bottom bar", false, false, false, false, false, glm::vec2{320, 440}},
      {"a finger on an open pane", false, false, false, false, false, glm::vec2{150, 120}},
  };
  for (const Case& c : cases) {
    HelperWorld w;
    w.started();
    engine::ButtonInput<engine::MouseButton> mouse;
    engine::ButtonInput<engine::KeyCode> keys;
    if (c.mouse) mouse.press(engine::MouseButton::Left);
    if (c.space) keys.press(engine::KeyCode::Space);
    engine::Touches touches;
    if (c.finger) touches.active.push_back({1, *c.finger, *c.finger, *c.finger});
    w.world.insert_resource(std::move(touches));
    orv::ui::Panes panes;
    panes.open("msgbox", 100, 100, 100, 50);
    w.world.insert_resource(std::move(panes));
    w.world.insert_resource(mouse);
    w.world.insert_resource(keys);
    w.world.insert_resource(orv::windows::PointerOverUi{c.over_ui});
    w.world.insert_resource(orv::canvas::Typing{.chat_typing = c.typing});
    w.world.resource_mut<engine::Time>().elapsed_secs = 5.0f;
    helper::pause_while_player_plays(w.world);
    EXPECT_EQ(w.state().pause_until, c.pauses ? std::optional<float>(6.5f) : std::nullopt) << c.what;
  }
}

// The pause ends once its time is up and the hero stands still off the safe ground.
TEST(HelperPause, ResumesOnlyStandingOffTheSafeGround) {
  HelperWorld w;
  w.started();
  w.state().pause_until = 2.0f;
  w.control().path = {{129, 120}};
  w.frame(2.2f);
  EXPECT_TRUE(w.state().pause_until.has_value()) << "still walking";
  w.control().path.clear();
  w.world.resource_mut<orv::world::TerrainMap>().terrain.attributes[120 * 256 + 128] = 1;
  w.frame(2.45f);
  EXPECT_TRUE(w.state().pause_until.has_value()) << "on a safe tile";
  w.world.resource_mut<orv::world::TerrainMap>().terrain.attributes[120 * 256 + 128] = 0;
  w.frame(2.7f);
  EXPECT_FALSE(w.state().pause_until.has_value());
}

TEST(HelperPause, HoldsWhileAShopOrVaultIsOpen) {
  HelperWorld w;
  w.started();
  orv::windows::Open open;
  open.side = orv::windows::SideWindow{.name = "vault"};
  w.world.insert_resource(open);
  w.control().path = {{129, 120}};
  helper::pause_while_window_open(w.world);
  EXPECT_EQ(w.state().window_pause, std::optional<std::string>("vault"));
  EXPECT_TRUE(w.control().path.empty()) << "the walk stops at the window";
  w.world.resource_mut<orv::windows::Open>().side->name = "shop";
  helper::pause_while_window_open(w.world);
  EXPECT_EQ(w.state().window_pause, std::optional<std::string>("NPC shop"));
  w.control().attack_target.reset();
  w.add_monster(257, {130, 120});
  w.frame(2.0f);
  EXPECT_FALSE(w.control().attack_target) << "no tick while a window holds it";
  w.world.resource_mut<orv::windows::Open>().side.reset();
  helper::pause_while_window_open(w.world);
  EXPECT_FALSE(w.state().window_pause);
}

TEST(HelperPause, LeavingTheWorldStopsTheServersHelperOnlyWhenItRuns) {
  for (const bool on : {false, true}) {
    HelperWorld w;
    if (on) w.started();
    w.setup().hunt_range = 2;
    helper::stop_on_leaving_game(w.world);
    EXPECT_EQ(count(w.sent(), kStop), on ? 1u : 0u);
    EXPECT_FALSE(w.state().on);
    EXPECT_EQ(w.world.resource<helper::Setup>(), helper::Setup{}) << "the settings wait for the server's again";
  }
}

// The raven in the left hand and its order set, the helper running.
void with_the_raven(HelperWorld& w, std::uint8_t order) {
  orv::items::Item raven;
  raven.group = 13;
  raven.index = 5;
  w.bag().items[1] = raven;
  w.setup().raven = true;
  w.setup().raven_order = order;
  w.started();
}

// The raven's order: sent while the pet does not hold it, again 3 s on without an echo, three
// times at most; an echo of it counts as held; a warp or respawn starts it over; never on the
// event maps.
TEST(HelperRaven, KeepsItsOrderInForceWithinItsTries) {
  HelperWorld w;
  with_the_raven(w, 2);
  const net::Packet order{0xC1, 0x07, 0xA7, 0x00, 0x02, 0xFF, 0xFF};
  const auto at = [&](float now) {
    w.world.resource_mut<engine::Time>().elapsed_secs = now;
    helper::keep_raven_order(w.world);
    return count(w.sent(), order);
  };
  EXPECT_EQ(at(2.0f), 1u);
  EXPECT_EQ(at(4.0f), 0u) << "3 s between tries";
  EXPECT_EQ(at(5.0f), 1u);
  EXPECT_EQ(at(8.0f), 1u);
  EXPECT_EQ(at(11.0f), 0u) << "three tries in all";
  w.raw({0xC1, 0x07, 0xA7, 0x00, 0x02, 0xFF, 0xFF});  // the pet's echo of the order
  EXPECT_EQ(at(11.1f), 1u) << "the echo starts the tries over";
  EXPECT_EQ(at(12.0f), 0u);
  w.control().tile = {140, 120};  // a warp
  EXPECT_EQ(at(12.1f), 1u) << "the order starts over at once";
}

TEST(HelperRaven, SendsNothingOnTheEventMaps) {
  HelperWorld w;
  with_the_raven(w, 1);
  w.world.resource_mut<orv::world::TerrainMap>().record.map = 18;
  helper::keep_raven_order(w.world);
  EXPECT_TRUE(w.sent().empty());
}

}  // namespace
