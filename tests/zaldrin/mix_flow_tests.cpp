/*
 * Follows a mix from opening the box to its result, working on plain state with hand-made server
 * packets. A request sets a waiting flag, blocks item clicks and starts sparkles; answers arriving
 * meanwhile are held and applied in order once the sparkles have run out. Time moves only through
 * the tick calls and answers only through feed, so a test must tick first and then feed, with an
 * empty list if nothing new came. Further tests cover notices, tax, damaged lists, a box closed
 * midway and the choice of the pet to mend.
 */
#include "mix_fixture.hpp"
#include "support/recording_session.hpp"
#include "zaldrin/mix_flow.hpp"
#include "zaldrin/sparkles.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orv::zaldrin;
using Bytes = std::vector<std::uint8_t>;

// The kind is the one field set, as it is what the request packet carries.
MixTable one_recipe(std::uint8_t kind) {
  MixRecipe r;
  r.kind = kind;
  return MixTable{r};
}

Bytes wire_item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  // The first byte holds the group in its upper half and the index bits above 255 in its lower
  // half. Group 12, index 15 becomes C0 0F.
  return {static_cast<std::uint8_t>(group << 4 | index >> 8), static_cast<std::uint8_t>(index & 0xFF), level, 20, 0};
}

// A record is the slot and a five-byte item, so two records make a packet of 6 + 12 = 18 bytes.
// The type names the store the list belongs to.
Bytes box_list(std::uint8_t type, const std::vector<std::pair<std::uint8_t, Bytes>>& records) {
  Bytes p{0xC2, 0, 0, 0x31, type, static_cast<std::uint8_t>(records.size())};
  for (const auto& [slot, item] : records) {
    p.push_back(slot);
    p.insert(p.end(), item.begin(), item.end());
  }
  // This packet form has a two-byte length, high byte first, which is known only after the records
  // are in.
  p[1] = static_cast<std::uint8_t>(p.size() >> 8);
  p[2] = static_cast<std::uint8_t>(p.size());
  return p;
}

// This form has a single length byte: 4 without an item, 9 with one.
Bytes result(std::uint8_t code, Bytes item = {}) {
  Bytes p{0xC1, 0, 0x86, code};
  p.insert(p.end(), item.begin(), item.end());
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

// Bundles the state that one client would carry from frame to frame. The effects are not cleared
// here between feeds.
struct Machine {
  Mix mix;
  orv::windows::Open open;
  AnswerEffects out;
  // Stands for one frame's answers. An empty list is useful too, as that is when held answers can
  // be released.
  void feed(std::vector<Bytes> packets, bool enhanced = false) { apply_mix_answers(mix, open, packets, enhanced, out); }
};

TEST(MixFlow, OpeningTheBoxGivesTheGroupsGrid) {
  struct Case {
    std::uint8_t group, store;
  } cases[] = {{0, 3}, {3, 3}, {4, 5}, {5, 7}, {6, 8}, {7, 6}, {9, 3}};
  for (const Case& c : cases) {
    Machine m;
    // Leftovers of an earlier mix are planted here, so the test shows that opening clears them.
    m.mix.result_shown = true;
    m.mix.snapshot = std::vector<orv::items::Item>{};
    open_mix_box(m.open, m.mix, c.group);
    ASSERT_TRUE(orv::windows::side_is(m.open, "zaldrin"));
    const auto& grid = m.open.side->grids.at(0);
    EXPECT_EQ(grid.kind, c.store);
    EXPECT_EQ(grid.columns * grid.rows, 32);
    EXPECT_TRUE(m.mix.open);
    EXPECT_FALSE(m.mix.result_shown);
    EXPECT_FALSE(m.mix.snapshot);
    EXPECT_TRUE(m.open.inventory_open) << "the closing rule would shut a box without the inventory";
  }
}

TEST(MixFlow, TheRequestLocksTheBoxUntilTheHeldResultIsShown) {
  Machine m;
  open_mix_box(m.open, m.mix, 0);
  m.open.side->grids[0].items[0] = orv::items::Item{};
  // No server is given, yet the waiting state is still entered, which lets the flow run without a
  // connection.
  send_combination(one_recipe(7), 0, m.mix, m.open, nullptr);
  EXPECT_EQ(combination_packet(7), (orv::net::Packet{0xC1, 0x05, 0x86, 7, 0x00}));
  EXPECT_TRUE(m.mix.waiting);
  EXPECT_TRUE(m.open.click_blocking) << "item clicks wait while the mix runs";
  EXPECT_FLOAT_EQ(m.mix.sparkle_left, 2.0f);

  // Half a second later the box list and the result arrive: both are held, in order.
  tick_mix_sparkles(m.mix, m.open, 0.25f);
  tick_mix_sparkles(m.mix, m.open, 0.25f);
  m.feed({box_list(3, {{0, wire_item(12, 15)}}), result(1, wire_item(12, 15))});
  EXPECT_EQ(m.mix.held.size(), 2u);
  EXPECT_TRUE(m.open.click_blocking);
  EXPECT_TRUE(m.out.notices.empty());
  // A frame gap of a whole second counts a quarter.
  tick_mix_sparkles(m.mix, m.open, 1.0f);
  // Three ticks so far have taken 0.25 each, the long one included: 2.0 - 0.75 leaves 1.25. The
  // five ticks that follow use up exactly that.
  EXPECT_FLOAT_EQ(m.mix.sparkle_left, 1.25f);
  for (int i = 0; i < 5; ++i) tick_mix_sparkles(m.mix, m.open, 0.25f);
  // The sparkles have ended, but the held answers are applied by this call and not by the ticks.
  m.feed({});
  EXPECT_TRUE(m.mix.held.empty());
  EXPECT_FALSE(m.mix.waiting);
  EXPECT_FALSE(m.open.click_blocking);
  EXPECT_TRUE(m.mix.result_shown);
  EXPECT_EQ(m.open.side->grids[0].items.at(0).group, 12);
  // The box list came before the result, so the snapshot waits for the next list.
  EXPECT_FALSE(m.mix.snapshot);
  EXPECT_EQ(m.out.sounds, (std::vector<std::string>{"Sound/eMix.wav", "Sound/eGem.wav"}));
  ASSERT_EQ(m.out.notices.size(), 1u);
  EXPECT_EQ(m.out.notices[0].second, 0x6496FFu);
}

// With the enhanced effects a success glitters 1.2 s more; the waiting is over, so the box list
// that follows is applied at once. Without them no sparkles follow the result.
TEST(MixFlow, ASuccessGlittersOnWithTheEnhancedEffectsAndHoldsNothingMore) {
  for (const bool enhanced : {true, false}) {
    Machine m;
    open_mix_box(m.open, m.mix, 0);
    send_combination(one_recipe(1), 0, m.mix, m.open, nullptr);
    // With no sparkles left, the result fed next is applied at once instead of being held.
    m.mix.sparkle_left = 0.0f;  // the request's sparkles have run out
    m.feed({result(1)}, enhanced);
    EXPECT_FALSE(m.mix.waiting);
    EXPECT_FLOAT_EQ(m.mix.sparkle_left, enhanced ? 1.2f : 0.0f);
    // Holding depends on the waiting flag as well as on the sparkles: 1.2 s are still left in the
    // enhanced case, and the list goes through all the same.
    m.feed({box_list(3, {{0, wire_item(14, 22)}})}, enhanced);
    EXPECT_TRUE(m.mix.held.empty()) << "nothing waits for the new sparkles";
    ASSERT_EQ(m.open.side->grids[0].items.size(), 1u);
    EXPECT_EQ(m.open.side->grids[0].items.at(0).index, 22);
  }
}

TEST(MixFlow, FailureSoundsWaitForTheBoxListAndRefusalsKeepTheBox) {
  Machine m;
  open_mix_box(m.open, m.mix, 0);
  // No request was sent, so nothing is waiting and the answer applies at once.
  m.feed({result(0)});
  EXPECT_TRUE(m.mix.failed);
  EXPECT_TRUE(m.out.sounds.empty());
  m.feed({box_list(3, {{4, wire_item(0, 1)}, {4, wire_item(0, 2)}})});
  EXPECT_EQ(m.out.sounds, (std::vector<std::string>{"Sound/eMix.wav", "Sound/eBreak.wav"}));
  ASSERT_TRUE(m.mix.snapshot);
  ASSERT_EQ(m.mix.snapshot->size(), 1u);
  EXPECT_EQ(m.mix.snapshot->front().index, 2) << "a later record of a slot replaces the earlier";

  Machine r;
  open_mix_box(r.open, r.mix, 0);
  // Code 4 ends up among the infos and code 2 among the notices. Neither counts as a shown result.
  r.feed({result(4), result(2)});
  EXPECT_EQ(r.out.infos.size(), 1u);
  EXPECT_EQ(r.out.notices.size(), 1u);
  EXPECT_FALSE(r.mix.result_shown);
  r.feed({result(30)});
  EXPECT_TRUE(r.mix.result_shown) << "an unknown code is a refusal";
}

// The result's notice by machine: the restoring machines (5..7) name their work while their box is
// open, the trainer's box (group 4) says nothing, and every other case gives the plain texts.
TEST(MixFlow, TheResultNoticeFollowsTheMachineGroup) {
  ASSERT_TRUE(mixfx::kGameTexts);
  struct Case {
    std::uint8_t group;
    bool open;
    std::uint8_t code;
    std::vector<std::string> notices;
  };
  // The machine's word is put in front of the outcome: "Mending..." loses its dots and gives
  // "Mending failed". Group 6 has no word in the fixture's table and still reads "Restoring".
  // Group 7 differs from 5 in saying "broke" on a failure.
  const Case cases[] = {
      {0, true, 1, {"succeeded"}},   {0, true, 0, {"failed"}},        {5, true, 0, {"Mending failed"}},
      {6, true, 0, {"Restoring failed"}}, {7, true, 0, {"Mending broke"}}, {7, true, 1, {"Mending done"}},
      {5, false, 1, {"succeeded"}},  {4, true, 1, {}},                {4, false, 0, {}},
  };
  for (const Case& c : cases) {
    Machine m;
    open_mix_box(m.open, m.mix, c.group);
    // Only the window is closed; the mix state still knows its group. That is how group 5 falls
    // back to the plain text while group 4 stays silent.
    if (!c.open) orv::windows::close_side_window(m.open);
    m.feed({result(c.code)});
    std::vector<std::string> shown;
    for (const auto& [text, colour] : m.out.notices) shown.push_back(text);
    EXPECT_EQ(shown, c.notices) << "group " << int(c.group) << (c.open ? " open" : " closed") << " code " << int(c.code);
  }
}

TEST(MixFlow, TaxBoxListsOfOtherStoresAndDamagedLists) {
  Machine m;
  open_mix_box(m.open, m.mix, 4);
  m.feed({{0xC1, 0x05, 0xB2, 0x1A, 0x01}, {0xC1, 0x06, 0xB2, 0x1A, 0x01, 7}});
  EXPECT_EQ(m.mix.tax_percent, 7u) << "the five-byte packet is ignored";
  m.open.side->grids[0].items[1] = orv::items::Item{};
  // Group 4 uses store 5, so a list of type 2 must leave its item alone.
  m.feed({box_list(2, {})});
  EXPECT_EQ(m.open.side->grids[0].items.size(), 1u) << "the vault's list is not the machine's";
  Bytes cut = box_list(5, {{0, wire_item(0, 1)}, {1, wire_item(0, 2)}});
  // The second record loses its last two bytes. The first is whole and replaces the old item, so
  // the box again holds one.
  cut.resize(cut.size() - 2);
  m.feed({cut});
  EXPECT_EQ(m.open.side->grids[0].items.size(), 1u) << "the records before the damage stay";
  EXPECT_TRUE(m.mix.result_shown);
  // This list stops before its count byte; it reads as empty and clears the box.
  m.feed({{0xC2, 0x00, 0x05, 0x31, 0x05}});
  EXPECT_TRUE(m.open.side->grids[0].items.empty());
}

TEST(MixFlow, AClosedBoxReleasesHeldAnswersAndEndsTheMachine) {
  Machine m;
  open_mix_box(m.open, m.mix, 0);
  send_combination(one_recipe(1), 0, m.mix, m.open, nullptr);
  // The table has one recipe, so index 5 is out of range.
  send_combination(one_recipe(1), 5, m.mix, m.open, nullptr);  // an index past the table does nothing
  m.feed({result(1)});
  ASSERT_EQ(m.mix.held.size(), 1u);
  orv::windows::close_side_window(m.open);
  // A tick with the window closed drops the sparkles to 0 at once, where an open box would have
  // 1.96 s left.
  tick_mix_sparkles(m.mix, m.open, 0.04f);
  EXPECT_EQ(m.mix.sparkle_left, 0.0f);
  // With the sparkles gone this feed lets go of the held answer, ends the machine and unblocks the
  // clicks.
  m.feed({});
  EXPECT_FALSE(m.mix.open);
  EXPECT_TRUE(m.mix.held.empty());
  EXPECT_FALSE(m.open.click_blocking);
  reset_mix(m.mix);
  EXPECT_EQ(m.mix.tax_percent, 0u);
}

// A yes that comes after the server closed the box (the question was still up), or while a
// request is out, sends nothing and locks nothing.
TEST(MixFlow, AConfirmationOnlyGoesOutForAnOpenIdleBox) {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  const orv::net::Server server = test_support::recording_server(sent, session);
  enum class Box { Open, ClosedByTheServer, Waiting };
  for (Box box : {Box::Open, Box::ClosedByTheServer, Box::Waiting}) {
    Machine m;
    open_mix_box(m.open, m.mix, 0);
    if (box == Box::ClosedByTheServer) orv::windows::close_side_window(m.open);
    // The flag is set by hand, so the block on clicks checked below can come only from the call
    // under test.
    if (box == Box::Waiting) m.mix.waiting = true;
    send_combination(one_recipe(3), 0, m.mix, m.open, &server);
    // Draining empties the receiver, so the next round counts its own packets alone.
    const auto packets = test_support::drain(sent);
    EXPECT_EQ(packets.size(), box == Box::Open ? 1u : 0u) << static_cast<int>(box);
    EXPECT_EQ(m.open.click_blocking, box == Box::Open) << "item clicks wait only for a request that went out";
  }
}

// Game text 1680 lists the three machines; those of content that is off are left out.
TEST(MixFlow, TheMachineListFollowsTheContentGate) {
  struct Case {
    std::string text;
    std::vector<std::string> content;
    std::string shown;
  };
  // The first machine is shown in every case. "later" adds the second, "third_wings" the third and
  // "all" both. Parts are split at a comma with a space, so the text without spaces is a single
  // part and stays as it is.
  const Case cases[] = {
      {"Chaos, Wings, Capes", {}, "Chaos"},
      {"Chaos, Wings, Capes", {"later"}, "Chaos, Wings"},
      {"Chaos, Wings, Capes", {"third_wings"}, "Chaos, Capes"},
      {"Chaos, Wings, Capes", {"all"}, "Chaos, Wings, Capes"},
      {"Chaos, Wings", {}, "Chaos, Wings"},                  // not three parts: as it is
      {"Chaos, Wings, Capes, Rings", {}, "Chaos, Wings, Capes, Rings"},
      {"Chaos,Wings,Capes", {}, "Chaos,Wings,Capes"},
  };
  for (const Case& c : cases) EXPECT_EQ(gated_machine_list(c.text, c.content), c.shown) << c.text;
}

}  // namespace

namespace {

TEST(MixFlow, TheTrainerMendsThePetInSlotEightThenSlotOne) {
  using orv::items::Item;
  // Index 4 and 5 can be mended and index 6 cannot.
  auto pet = [](std::uint16_t index) {
    Item i;
    i.group = 13;
    i.index = index;
    i.level = 5;
    return i;
  };
  std::map<std::uint8_t, Item> inv{{1, pet(5)}};
  EXPECT_EQ(orv::zaldrin::pet_to_recover(inv), std::optional<std::uint8_t>(1));
  // Both slots now hold a pet that can be mended, and slot 8 wins.
  inv[8] = pet(4);
  EXPECT_EQ(orv::zaldrin::pet_to_recover(inv), std::optional<std::uint8_t>(8));
  // Slot 8 holds the wrong index, and slot 2 is not looked at although its pet would do.
  EXPECT_FALSE(orv::zaldrin::pet_to_recover({{8, pet(6)}, {2, pet(4)}}));
  // The slot travels in the fourth byte.
  EXPECT_EQ(orv::zaldrin::pet_recovery_packet(1), (orv::net::Packet{0xC1, 0x05, 0x34, 0x01, 0x00}));
}

}  // namespace
