// The keyboard and the commands: the Y key, Enter and the one-shot request that give the window's
// line the keyboard, the search field mirrored, the social commands that open the window and its
// threads, and sending from the window's line.
#include "chatwin/chatwin_rig.hpp"
#include "chatwin/input/commands.hpp"
#include "chatwin/input/opening.hpp"
#include "chatwin/input/sending.hpp"
#include "chatwin/views.hpp"
#include "menu/menu_options.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"
#include "upright_core/upright.hpp"

#include <gtest/gtest.h>

namespace {

using namespace chatwin_test;

// SetUp clears both variables so that each test starts on the desktop layout with the wait between
// posts in force; a test that needs otherwise sets them itself.
struct Input : ::testing::Test {
  Rig rig;
  orv::test::ScopedEnv env;
  void SetUp() override { env.unset("ORV_PHONE").unset("ORV_POST_NOWAIT"); }
  engine::ButtonInput<engine::KeyCode>& keys() { return rig.w.resource_mut<engine::ButtonInput<engine::KeyCode>>(); }
  // Makes k a fresh press. clear alone would leave an earlier key held, so release_all ends that
  // press too, and press comes last because the other two would undo it.
  void key(engine::KeyCode k) {
    keys().clear();
    keys().release_all();
    keys().press(k);
  }
  bool line_has_keyboard() { return rig.w.resource<orv::ui::Fields>().has_keyboard("chat_win", "line"); }
};

// The key is pressed once and not cleared between the runs, so in each of the first three a single
// flag is what keeps the hotkey quiet. The one message at the end comes from the first run with
// the flags down.
TEST_F(Input, TheHotkeyStaysQuietWhileSomethingIsTyped) {
  auto& typing = rig.w.resource_mut<orv::canvas::Typing>();
  typing.in_field = true;
  key(engine::KeyCode::KeyY);
  rig.run(orv::chatwin::chat_hotkey);
  typing.in_field = false;
  typing.npc_window = true;
  rig.run(orv::chatwin::chat_hotkey);
  typing.npc_window = false;
  rig.w.insert_resource(orv::menu::MenuOptions{});
  rig.w.resource_mut<orv::menu::MenuOptions>().menu_open = true;
  rig.run(orv::chatwin::chat_hotkey);
  EXPECT_TRUE(rig.messages<orv::ui::Social>().empty());
  rig.w.resource_mut<orv::menu::MenuOptions>().menu_open = false;
  rig.run(orv::chatwin::chat_hotkey);
  keys().clear();  // held, not pressed again
  rig.run(orv::chatwin::chat_hotkey);
  const auto socials = rig.messages<orv::ui::Social>();
  ASSERT_EQ(socials.size(), 1u);
  EXPECT_EQ(socials[0].action, orv::ui::SocialAction::Chat);
}

TEST_F(Input, ChatTogglesTheWindowAndThreadsOpenIt) {
  rig.w.write(orv::ui::Social{orv::ui::SocialAction::Chat});
  rig.run(orv::chatwin::chat_window_commands);
  EXPECT_EQ(rig.w.resource<orv::ui::Panes>().rect_of("chat_win"), orv::canvas::Virt::from_rect(8, 50, 480, 340));
  // The window is open here, so the first message closes it and the second opens it. Handling just
  // one message per run would leave it shut.
  rig.w.write(orv::ui::Social{orv::ui::SocialAction::Chat});
  rig.w.write(orv::ui::Social{orv::ui::SocialAction::Chat});
  rig.run(orv::chatwin::chat_window_commands);
  EXPECT_TRUE(rig.w.resource<orv::ui::Panes>().is_open("chat_win")) << "closed and opened again in one frame";
  rig.w.resource_mut<orv::ui::Panes>().close("chat_win");
  // The middle four numbers are the rectangle, so the window reopens at 20, 60, 400, 300 and not
  // at the 8, 50, 480, 340 of the first opening.
  rig.w.insert_resource(orv::chatwin::Place{1, 20, 60, 400, 300, 1});
  rig.w.write(orv::ui::Social{orv::ui::SocialAction::Thread, "Mira"});
  rig.run(orv::chatwin::chat_window_commands);
  EXPECT_EQ(rig.w.resource<orv::ui::Panes>().rect_of("chat_win"), orv::canvas::Virt::from_rect(20, 60, 400, 300));
  EXPECT_EQ(rig.win().views[rig.win().current].partner, "Mira");
  // The command only leaves a request in focus_line; this system turns it into keyboard focus and
  // clears it, so it has to run afterwards.
  rig.run(orv::chatwin::grant_line_on_request);
  EXPECT_TRUE(line_has_keyboard());
  EXPECT_FALSE(rig.win().focus_line);
}

TEST_F(Input, OnThePhoneTheSheetOpensOnChatting) {
  env.set("ORV_PHONE", "");
  rig.w.write(orv::ui::Social{orv::ui::SocialAction::Chat});
  rig.run(orv::chatwin::chat_window_commands);
  EXPECT_EQ(rig.win().views[rig.win().current].label, "#chatting");
  EXPECT_EQ(rig.w.resource<orv::ui::Panes>().rect_of("chat_win"), orv::canvas::Virt::from_rect(6, 34, 330, 200));
}

// The sheet keeps a thread or a single public channel when it opens; the upright chat view is left
// only by its X, so the chat key keeps it open on the phone (and closes the window elsewhere).
TEST_F(Input, OnThePhoneAThreadOrOnePublicChannelStaysAndTheUprightChatViewStaysOpen) {
  // swap_chat_view changes state outside the rig's world, which would carry over into later tests.
  // The destructor resets it however the test body is left.
  struct ChatViewOff {
    ~ChatViewOff() { orv::upright::swap_chat_view(false); }
  } restore;
  orv::test::LogCapture log;
  env.set("ORV_PHONE", "");
  orv::chatwin::open_whisper_thread(rig.win(), "Mira");
  struct Case {
    const char* current;
    const char* shown;
  };
  for (const Case c : {Case{"#selling", "#selling"}, Case{"#looking-for-party", "#looking-for-party"}, Case{"Mira", "Mira"},
                       Case{"Party", "#chatting"}, Case{"General", "#chatting"}}) {
    orv::chatwin::select_view(rig.win(), *orv::chatwin::find_view_by_label(rig.win(), c.current));
    rig.w.write(orv::ui::Social{orv::ui::SocialAction::Chat});
    rig.run(orv::chatwin::chat_window_commands);
    EXPECT_EQ(rig.win().views[rig.win().current].label, c.shown) << c.current;
    // The command toggles the window and the view is chosen on opening, so each round, and the
    // upright part after the loop, must start with it closed.
    rig.w.resource_mut<orv::ui::Panes>().close("chat_win");
  }

  orv::upright::swap_chat_view(true);
  rig.w.write(orv::ui::Social{orv::ui::SocialAction::Chat});
  rig.run(orv::chatwin::chat_window_commands);
  rig.w.write(orv::ui::Social{orv::ui::SocialAction::Chat});
  rig.run(orv::chatwin::chat_window_commands);
  EXPECT_TRUE(rig.w.resource<orv::ui::Panes>().is_open("chat_win")) << "the chat key leaves the upright chat view open";
  EXPECT_EQ(log.count("chat: stays (the upright chat view: only its X leaves)"), 1);
  // swap_chat_view is still on here, so this step shows that it holds the window open only
  // together with the phone layout.
  env.unset("ORV_PHONE");
  rig.w.write(orv::ui::Social{orv::ui::SocialAction::Chat});
  rig.run(orv::chatwin::chat_window_commands);
  EXPECT_FALSE(rig.w.resource<orv::ui::Panes>().is_open("chat_win")) << "without the phone layout the key closes it";
  EXPECT_EQ(log.count("chat: window closed"), 1);
}

TEST_F(Input, EnterGivesTheLineTheKeyboardOnlyWhenTheWindowIsOpen) {
  key(engine::KeyCode::Enter);
  rig.run(orv::chatwin::grant_line_on_enter);
  EXPECT_FALSE(line_has_keyboard());
  rig.win().focus_line = true;
  rig.run(orv::chatwin::grant_line_on_request);
  EXPECT_FALSE(rig.win().focus_line) << "a request while closed is dropped";
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  // The request was already used up while the window was shut, so opening it later must not hand
  // over the keyboard.
  rig.run(orv::chatwin::grant_line_on_request);
  EXPECT_FALSE(line_has_keyboard());
  key(engine::KeyCode::NumpadEnter);
  rig.run(orv::chatwin::grant_line_on_enter);
  EXPECT_TRUE(line_has_keyboard());
}

TEST_F(Input, SendingComposesTheLineForTheViewAndHoldsEnterTwoFrames) {
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  orv::chatwin::select_view(rig.win(), 3);  // Party
  rig.fields().set("chat_win", "line", "  on my way ");
  rig.fields().focus = orv::ui::FieldKey("chat_win", "line");
  rig.w.write(orv::ui::Submit{"chat_win", "line"});
  rig.run(orv::chatwin::send_window_line);
  const auto said = rig.messages<orv::chat::Said>();
  ASSERT_EQ(said.size(), 1u);
  // The spaces at both ends are trimmed and the Party view puts "~" in front, so "  on my way " is
  // sent as "~on my way".
  EXPECT_EQ(said[0].text, "~on my way");
  EXPECT_FALSE(said[0].to);
  EXPECT_FALSE(line_has_keyboard()) << "the desktop line gives the keyboard back";
  EXPECT_TRUE(rig.fields().get("chat_win", "line").empty());
  // This press stays fresh across the three runs, so the refusals come from the hold that sending
  // set: runs one and two are swallowed and the third grants. Without the hold, the Enter that
  // sent the line could take the keyboard straight back.
  key(engine::KeyCode::Enter);
  rig.run(orv::chatwin::grant_line_on_enter);
  rig.run(orv::chatwin::grant_line_on_enter);
  EXPECT_FALSE(line_has_keyboard());
  rig.run(orv::chatwin::grant_line_on_enter);
  EXPECT_TRUE(line_has_keyboard());

  orv::chatwin::open_whisper_thread(rig.win(), "Mira");
  rig.fields().set("chat_win", "line", "hi");
  rig.w.write(orv::ui::Submit{"chat_win", "line"});
  rig.run(orv::chatwin::send_window_line);
  const auto whisper = rig.messages<orv::chat::Said>();
  ASSERT_EQ(whisper.size(), 1u);
  EXPECT_EQ(whisper[0].to, std::string("Mira"));
}

TEST_F(Input, AGlobalPostWaitingStaysInTheLine) {
  orv::test::LogCapture log;
  orv::chatwin::select_view(rig.win(), *orv::chatwin::find_channel_view(rig.win(), 3));
  // With 100 in the gate and the clock at 104 the notice says 6 s, so the wait ends at 110, ten
  // seconds after the gate's value.
  rig.w.insert_resource(orv::chatwin::PostGate{100.0f});
  rig.at(104.0f);
  rig.fields().set("chat_win", "line", "anyone?");
  rig.w.write(orv::ui::Submit{"chat_win", "line"});
  rig.run(orv::chatwin::send_window_line);
  EXPECT_TRUE(rig.messages<orv::chat::Said>().empty());
  EXPECT_EQ(rig.fields().get("chat_win", "line"), "anyone?");
  EXPECT_EQ(rig.log().notice_ring.back().text, "You can post again in 6 s.");
  EXPECT_EQ(log.count("anyone?"), 0) << "the line's text stays out of the log";
  env.set("ORV_POST_NOWAIT", "");
  // The clock is still at 104 and the refused text is still in the field, so the variable alone
  // lets this submit through. Submit names only the window and the field; the text comes from
  // Fields.
  rig.w.write(orv::ui::Submit{"chat_win", "line"});
  rig.run(orv::chatwin::send_window_line);
  const auto said = rig.messages<orv::chat::Said>();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "/post anyone?");
}

TEST_F(Input, TheSearchFieldIsMirroredLetterByLetter) {
  orv::test::LogCapture log;
  rig.win().scroll_lines = 9;
  // Four runs but three changes: the second "se" equals what is already mirrored, so it is not
  // logged again.
  for (const char* t : {"s", "se", "se", "sel"}) {
    rig.fields().set("chat_win", "find", t);
    rig.run(orv::chatwin::mirror_find_field);
  }
  EXPECT_EQ(rig.win().find, "sel");
  // A changed search text drops the old scroll offset, here from 9 to 0.
  EXPECT_EQ(rig.win().scroll_lines, 0u);
  EXPECT_EQ(log.count("chat: search \""), 3) << "one line a change, the text between quotation marks";
  EXPECT_EQ(log.count("chat: search \"se\""), 1);
}

}  // namespace
