// The mix window and its button on a headless in-world toolkit: the panel comes with the open box,
// is drawn again only when what it shows changes, hides its lines while the box holds what the
// server returned, and goes with the box; a press of the button with no recipe posts the refusal.
#include "canvas/canvas.hpp"
#include "mix_fixture.hpp"
#include "chat/chat_log.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "npc/choice.hpp"
#include "shell/content.hpp"
#include "support/recording_session.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/asks.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"
#include "zaldrin/mix_button.hpp"
#include "zaldrin/mix_flow.hpp"
#include "zaldrin/mix_window.hpp"
#include "zaldrin/sparkles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mix_window_tests {

using namespace orv::zaldrin;

const bool kTexts = mixfx::kGameTexts;

struct MixWorld : toolkit_test::Toolkit {
  MixWorld() {
    world().init_resource<Mix>();
    world().init_resource<orv::windows::Open>();
    world().init_resource<orv::chat::ChatLog>();
    world().init_resource<orv::ui::Asks>();
    app.add_systems(engine::Update, {mix_button_system, mix_window_system}).chain();
  }
  Mix& mix() { return world().resource_mut<Mix>(); }
  orv::windows::Open& open() { return world().resource_mut<orv::windows::Open>(); }
  std::vector<engine::Entity> panel() {
    auto nodes = pane_nodes(kMixPane);
    std::sort(nodes.begin(), nodes.end());
    return nodes;
  }
};

TEST(MixWindow, DrawnWithTheBoxAgainOnlyOnChangeAndGoneWithIt) {
  MixWorld t;
  t.frame();
  EXPECT_TRUE(t.panel().empty());
  open_mix_box(t.open(), t.mix(), 0);
  t.frame();
  const auto first = t.panel();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(t.with<MixButton>().size(), 1u);
  t.frame();
  EXPECT_EQ(t.panel(), first) << "nothing changed: the same nodes";

  // While the sparkles run a new tax alone waits for the next redraw.
  t.mix().sparkle_left = 1.0f;
  t.mix().tax_percent = 7;
  t.frame();
  EXPECT_EQ(t.panel(), first);
  t.mix().sparkle_left = 0.0f;
  t.mix().waiting = true;
  t.frame();
  EXPECT_NE(t.panel(), first) << "a key field changed";

  // The fortress event's mix bonus is part of what the panel shows.
  const auto before_bonus = t.panel();
  orv::brennisk::Brennisk fortress;
  fortress.bonus = 5;
  t.world().insert_resource(fortress);
  t.frame();
  EXPECT_NE(t.panel(), before_bonus) << "the bonus changed: drawn again";

  // A result with the box as the server left it: frame, title, tax and button only.
  const std::size_t full = t.panel().size();
  t.mix().waiting = false;
  t.mix().result_shown = true;
  t.mix().snapshot = std::vector<orv::items::Item>{};
  t.frame();
  const std::size_t bare = t.panel().size();
  EXPECT_LT(bare, full);
  t.open().side->grids[0].items[0] = orv::items::Item{};
  t.frame();
  EXPECT_GT(t.panel().size(), bare) << "the box changed: the lines are back";

  orv::windows::close_side_window(t.open());
  t.frame();
  t.frame();
  EXPECT_TRUE(t.panel().empty());
}

// The panel stands in the item-window frame: the message-box back, the sides and the bottom band
// under the machine's own top art.
TEST(MixWindow, TheDesktopPanelHasTheItemWindowFrame) {
  MixWorld t;
  t.world().insert_resource(orv::ui::InterfaceArt{{}, &toolkit_test::any_art});  // every picture is there
  open_mix_box(t.open(), t.mix(), 0);
  t.frame();
  const float x = orv::windows::dock_slots(t.open()).trading.x;
  std::vector<orv::canvas::Virt> rects;
  for (auto [e, part, virt] : t.world().query<const orv::ui::Part, const orv::canvas::Virt>())
    if (part.pane == kMixPane) rects.push_back(virt);
  const auto has = [&](float rx, float ry, float rw, float rh) {
    return std::find(rects.begin(), rects.end(), orv::canvas::Virt::from_rect(rx, ry, rw, rh)) != rects.end();
  };
  EXPECT_TRUE(has(x, 0.0f, 190.0f, 429.0f)) << "the back";
  EXPECT_TRUE(has(x, 64.0f, 21.0f, 320.0f)) << "the left side";
  EXPECT_TRUE(has(x + 169.0f, 64.0f, 21.0f, 320.0f)) << "the right side";
  EXPECT_TRUE(has(x, 384.0f, 95.0f, 45.0f)) << "the bottom band";
  EXPECT_TRUE(has(x, 0.0f, 190.0f, 64.0f)) << "the machine's top art";
}

TEST(MixWindow, TheButtonRefusesAnEmptyBoxWithANoticeAndAsksNothing) {
  ASSERT_TRUE(kTexts);
  MixWorld t;
  open_mix_box(t.open(), t.mix(), 0);
  t.frame();
  const auto buttons = t.with<MixButton>();
  ASSERT_EQ(buttons.size(), 1u);
  const std::size_t lines = t.world().resource<orv::chat::ChatLog>().lines.size();
  t.set_interaction(buttons[0], engine::Interaction::Pressed);
  t.frame();
  EXPECT_EQ(t.world().resource<orv::chat::ChatLog>().lines.size(), lines + 1) << "the refusal's notice";
  EXPECT_TRUE(t.world().resource<orv::ui::Asks>().queue.empty());
  // Ignored while a mix runs.
  t.set_interaction(t.with<MixButton>()[0], engine::Interaction::None);
  t.frame();
  t.mix().waiting = true;
  t.set_interaction(t.with<MixButton>()[0], engine::Interaction::Pressed);
  t.frame();
  EXPECT_EQ(t.world().resource<orv::chat::ChatLog>().lines.size(), lines + 1);
}

// The machine's talk opens its box and its menu: each machine's paragraph stands above its button
// (numbered 0, 1 in that order), and the list of machines leaves out those switched off.
TEST(MixWindow, TheZaldrinMenuInterleavesItsParagraphsAndButtons) {
  ASSERT_TRUE(kTexts);
  MixWorld t;
  t.world().init_resource<orv::npc::Choice>();
  t.app.add_message<orv::net::NetEvent>();
  t.app.add_systems(engine::Update, mix_menu_system);
  t.world().write(orv::net::NetEvent{orv::net::NpcTalk{3}});
  t.frame();
  EXPECT_TRUE(t.world().resource<Mix>().open);
  const auto& menu = t.world().resource<orv::npc::Choice>().menu;
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->what, "zaldrin menu");
  std::vector<std::string> shown;
  for (const orv::npc::ChoiceEntry& e : menu->entries) shown.push_back((e.button ? "[" : "") + e.text + (e.button ? "]" : ""));
  const std::string machines = gated_machine_list("Chaos, Wings, Capes", orv::shell::content_list());
  EXPECT_EQ(shown, (std::vector<std::string>{"Mix items here.", "Machines:", machines, "[Mix]", "Or refine", "them.", "[Refine]"}));
}

// The trainer's menu: its first choice asks to mend the pet found (slot 8, else slot 1); yes sends
// the recovery for that slot, marks the recovery pending and ends the talk; without a pet there is
// nothing to mend. The trainer's box, opened later, is made anew without the mark.
TEST(MixWindow, TheTrainerMendsThePetItFindsAndEndsTheTalk) {
  for (const bool has_pet : {true, false}) {
    SCOPED_TRACE(has_pet ? "a pet in slot 1" : "no pet");
    MixWorld t;
    engine::Receiver<orv::net::Packet> sent;
    std::shared_ptr<orv::net::SessionShared> session;
    t.world().insert_resource(test_support::recording_server(sent, session));
    t.world().init_resource<orv::npc::Choice>();
    orv::inventory::Inventory bag;
    if (has_pet) {
      orv::items::Item pet;
      pet.group = 13;
      pet.index = 5;
      pet.level = 5;
      bag.items[1] = pet;
    }
    t.world().insert_resource(bag);
    t.app.add_message<orv::net::NetEvent>();
    t.app.add_message<orv::npc::Chosen>();
    t.app.add_message<orv::ui::Answer>();
    t.app.add_systems(engine::Update, {mix_menu_system, mix_choice_system}).chain();
    t.open().talk = orv::windows::Open::Talk{"Trainer", 129, 120, "npc"};
    t.world().write(orv::net::NetEvent{orv::net::NpcTalk{7}});
    t.frame();
    ASSERT_TRUE(t.world().resource<orv::npc::Choice>().menu);
    EXPECT_EQ(t.world().resource<orv::npc::Choice>().menu->what, "trainer menu");
    t.world().write(orv::npc::Chosen{0, "trainer menu"});
    t.frame();
    const auto& queue = t.world().resource<orv::ui::Asks>().queue;
    ASSERT_EQ(queue.size(), 1u);
    if (!has_pet) {
      EXPECT_TRUE(queue.front().id.empty()) << "an information box, and the talk ends";
      EXPECT_FALSE(t.open().talk);
      continue;
    }
    EXPECT_EQ(queue.front().id, "trainer recover");
    EXPECT_EQ(queue.front().value, 1);
    test_support::drain(sent);
    t.world().write(orv::ui::Answer{"trainer recover", 1, 1});
    t.frame();
    const auto packets = test_support::drain(sent);
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(packets.front(), (orv::net::Packet{0xC1, 0x05, 0x34, 0x01, 0x00}));
    EXPECT_FALSE(t.open().talk) << "the talk ends with the answer";
    EXPECT_TRUE(t.open().recovery_pending);

    t.open().talk = orv::windows::Open::Talk{"Trainer", 129, 120, "npc"};
    t.world().write(orv::net::NetEvent{orv::net::NpcTalk{7}});
    t.frame();
    t.world().write(orv::npc::Chosen{1, "trainer menu"});
    t.frame();
    EXPECT_TRUE(orv::windows::side_is(t.open(), "zaldrin"));
    EXPECT_FALSE(t.open().recovery_pending) << "the box opens without the mark";
  }
}

// The machine's plugin: its systems hear the server only on the world screen, and leaving the
// world empties the machine (a held answer is dropped) and takes every sparkle away at once.
TEST(ZaldrinPlugin, OnlyTheWorldHearsTheMachineAndLeavingItEmptiesIt) {
  toolkit_test::Toolkit t(false);
  t.world().init_resource<orv::windows::Open>();
  t.world().init_resource<orv::chat::ChatLog>();
  t.world().init_resource<orv::ui::Asks>();
  t.world().init_resource<orv::npc::Choice>();
  t.app.add_message<orv::net::NetEvent>();
  t.app.add_plugins(ZaldrinPlugin{});
  const std::vector<std::uint8_t> tax{0xC1, 0x06, 0xB2, 0x1A, 0x01, 5};
  t.world().write(orv::net::NetEvent{orv::net::Raw{tax}});
  t.frame();
  EXPECT_EQ(t.world().resource<Mix>().tax_percent, 0u) << "not heard outside the world";

  t.go(orv::screen::Screen::World);
  t.world().write(orv::net::NetEvent{orv::net::Raw{tax}});
  t.frame();
  EXPECT_EQ(t.world().resource<Mix>().tax_percent, 5u);
  Mix& mix = t.world().resource_mut<Mix>();
  open_mix_box(t.world().resource_mut<orv::windows::Open>(), mix, 0);
  mix.waiting = true;
  mix.sparkle_left = 1.5f;
  mix.held.push_back({0xC1, 0x04, 0x86, 0x01});
  t.world().spawn(Sparkle{});

  t.go(orv::screen::Screen::Front);
  const Mix& left = t.world().resource<Mix>();
  EXPECT_TRUE(left.held.empty()) << "the held answer is dropped";
  EXPECT_EQ(left.tax_percent, 0u);
  EXPECT_EQ(left.sparkle_left, 0.0f);
  EXPECT_FALSE(left.open);
  EXPECT_FALSE(left.waiting);
  EXPECT_TRUE(t.with<Sparkle>().empty()) << "no sparkle outlives the world";
}

TEST(MixWindow, PhoneLinesBelowTheBoxMoveUnderTheTallerBox) {
  // Cell 30 (a 40 panel cell is clamped to 30 before): base 241, the band squeezed to 241..376.
  EXPECT_EQ(phone_line_y(201.0f, 30.0f), 241.0f);
  EXPECT_EQ(phone_line_y(365.0f, 30.0f), 376.0f);
  EXPECT_EQ(phone_line_y(60.0f, 30.0f), 60.0f);
  EXPECT_EQ(phone_line_y(201.0f, 20.0f), 201.0f) << "the desktop box's own cells";
}

}  // namespace mix_window_tests
