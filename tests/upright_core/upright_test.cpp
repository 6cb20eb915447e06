// The upright layout's helpers: the logical size under the top view, when the tablet column or
// the upright layout may apply, the game view's share, and the chat view's switch.
#include "safe/safe_area.hpp"
#include "shell/test_env.hpp"
#include "upright_core/upright.hpp"

#include <gtest/gtest.h>

namespace {

namespace upright = orv::upright;

// Sets the layout flags for one scope. The destructor resets more than the constructor sets,
// because tests also change the column, keyboard, insets and chat view within that scope, and
// these values are shared by the whole process.
struct Flags {
  Flags(bool on, bool wide) {
    orv::safe::set_portrait_layout(on);
    upright::set_upright_wide(wide);
  }
  ~Flags() {
    orv::safe::set_portrait_layout(false);
    upright::set_upright_wide(false);
    orv::safe::set_split_column_width(0.0f);
    orv::safe::set_keyboard_height(0.0f);
    orv::safe::set_insets({});
    upright::swap_chat_view(false);
  }
};

TEST(UprightHelpers, LogicalSizeCapsTheHeightAtTheTopView) {
  struct Case {
    bool on, wide;
    std::uint32_t w, h;
    float scale;
    glm::vec2 want;
  } cases[] = {
      {true, false, 1080, 2400, 3.0f, {360, 203}},  // 360 x 0.5625 = 202.5 rounds up
      {false, false, 1080, 2400, 3.0f, {360, 800}},
      {true, true, 1600, 2560, 2.0f, {800, 600}},
      {true, false, 2400, 1080, 3.0f, {800, 360}},  // the top view is taller than the window
  };
  // Each case divides the window by its scale, then caps the height at the top view's. 1600x2560
  // at 2 gives 800x1280, capped to 800 x 0.75 = 600. For 2400x1080 at 3 the top view would be 800
  // x 0.5625 = 450, above the 360 there is, so 360 stays.
  for (const Case& c : cases) {
    Flags f(c.on, c.wide);
    EXPECT_EQ(upright::logical_size(c.w, c.h, c.scale), c.want) << c.w << "x" << c.h << (c.on ? " upright" : "");
  }
}

TEST(UprightHelpers, TheTabletColumnAndTheUprightLayoutFollowTheScreenAndTheOptions) {
  // The columns upright and mode matter differently by screen. On a tablet the mode decides alone:
  // 1 and 2 allow the layout, 0 forbids it, whatever upright says. On a phone upright must be on
  // and mode 1 rules it out.
  struct Case {
    const char* name;
    bool phone;
    glm::vec2 size;
    std::uint8_t mode;
    bool upright;
    bool split, applies;
  } cases[] = {
      {"no phone layout, a tablet", false, {800, 1280}, 1, true, false, false},
      {"no phone layout, a phone", false, {360, 800}, 0, true, false, false},
      {"tablet, mode on", true, {800, 1280}, 1, false, true, true},
      {"tablet, mode automatic", true, {800, 1280}, 2, false, true, true},
      {"tablet, mode off", true, {800, 1280}, 0, true, false, false},
      {"phone, upright on, mode off", true, {360, 800}, 0, true, false, true},
      {"phone, upright on, mode automatic", true, {360, 800}, 2, true, false, true},
      {"phone, upright on, mode on", true, {360, 800}, 1, true, false, false},
      {"phone, upright off", true, {360, 800}, 0, false, false, false},
  };
  for (const Case& c : cases) {
    orv::test::ScopedEnv env;
    // The phone layout depends on the variable being set, not on its value: an empty one is
    // enough.
    if (c.phone) env.set("ORV_PHONE", "");
    else env.unset("ORV_PHONE");
    EXPECT_EQ(upright::tablet_split_on(c.mode, c.size), c.split) << c.name;
    EXPECT_EQ(upright::upright_applies(c.mode, c.upright, c.size), c.applies) << c.name;
  }
}

TEST(UprightHelpers, TheGameViewLeavesTheSplitColumnAndTheWiderSideInset) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "1");
  {
    // The inner scope matters: these flags must be reset before the second set below is made, or
    // the column, insets and keyboard would carry over.
    Flags f(false, false);
    EXPECT_EQ(upright::game_view_size(2400, 1080, 3.0f), glm::vec2(800, 360));
    EXPECT_FALSE(upright::split_view_on());
    orv::safe::set_split_column_width(300.0f);
    orv::safe::set_insets({10.0f, 0.0f, 30.0f, 0.0f});
    // 800 - 300 for the column - 30 for the wider inset = 470. The inset of 10 on the other side
    // is not taken off as well.
    EXPECT_EQ(upright::game_view_size(2400, 1080, 3.0f), glm::vec2(470, 360));
    EXPECT_FALSE(upright::split_view_on()) << "the column alone, without the chat view";
    upright::swap_chat_view(true);
    EXPECT_TRUE(upright::split_view_on());
    // The column and the chat view are on, yet the sheet counts as up only once the keyboard has a
    // height.
    EXPECT_FALSE(upright::phone_sheet_up());
    orv::safe::set_keyboard_height(250.0f);
    EXPECT_TRUE(upright::phone_sheet_up());
  }
  // In the upright layout both answers are true without a column, a chat view or a keyboard.
  Flags f(true, false);
  EXPECT_EQ(upright::game_view_size(1080, 2400, 3.0f), glm::vec2(360, 203));
  EXPECT_TRUE(upright::split_view_on());
  EXPECT_TRUE(upright::phone_sheet_up());
}

// swap_chat_view returns whether the state changed, not the state itself, so setting the same
// value twice gives false the second time.
TEST(UprightHelpers, TheChatViewEndsOnceAndOnlyWhenItWasOn) {
  Flags f(false, false);
  EXPECT_TRUE(upright::swap_chat_view(true));
  EXPECT_FALSE(upright::swap_chat_view(true)) << "already on";
  upright::end_chat_view();
  EXPECT_FALSE(upright::chat_view_on());
  EXPECT_FALSE(upright::swap_chat_view(false)) << "leaving with the view off changes nothing";
  upright::swap_chat_view(true);
  upright::leave_chat_view();
  EXPECT_FALSE(upright::chat_view_on());
}

TEST(UprightHelpers, ChatViewPartsAreTheFiveExactNames) {
  for (const char* name : {"chat_win", "chat_body", "chat_tray", "chat_strip", "chat_banner"})
    EXPECT_TRUE(upright::is_chat_view_part(name)) << name;
  // The near misses cover a longer name, a bare prefix, another case and a trailing space, so the
  // match has to be on the whole string.
  for (const char* name : {"chat_window", "chat", "Chat_win", "chat_win "}) EXPECT_FALSE(upright::is_chat_view_part(name)) << name;
}

TEST(UprightHelpers, AViewportChangeIsDescribedWithItsSizes) {
  EXPECT_EQ(upright::describe_world_view("draws left of the split column", glm::uvec2(1620, 1080), glm::uvec2(2400, 1080)),
            "draws left of the split column (1620x1080 of 2400x1080)");
  EXPECT_EQ(upright::describe_world_view("has the whole screen again", std::nullopt, glm::uvec2(2400, 1080)),
            "has the whole screen again");
}

}  // namespace
