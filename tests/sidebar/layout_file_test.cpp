// The layout file: what each token reads as, what is written back, when it is written, and the
// ways the open panel changes (O key, tab buttons, ORV_SIDEBAR), including across a logout.
#include "sidebar_rig.hpp"

#include "engine/ui/interaction.hpp"
#include "hud/bar/bar_buttons.hpp"
#include "hud/bar/bar_parts.hpp"
#include "menu/menu_options.hpp"
#include "sidebar/sidebar_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace orv::sidebar;
using sidebar_rig::Rig;

// Token six names the open panel, seven to ten are two positions, eleven to fifteen the dock.
// Words are matched by case: Target opens nothing, and R does not count as r. A field that can't
// be read loses only itself, so the row with 1 x still has its second position at 3, 4.
TEST(SidebarLayoutFile, TokensReadAsTheirFields) {
  struct Case {
    const char* text;
    std::optional<PanelKind> open;
    // A position stands or falls as a pair: inf 5, 1 x and NaN NaN each give nullopt, not half a
    // point.
    std::optional<CanvasXY> xp, target;
    // In the dock, r and b set the first two flags and row the last. An offset of -4 is raised to
    // 0, but a NaN offset drops the whole dock.
    std::optional<Dock> dock;
  } cases[] = {
      {"v1 1 1 1 xp xp 10 20 NaN NaN", PanelKind::Xp, CanvasXY{10, 20}, std::nullopt, std::nullopt},
      {"v1 1 1 1 xp target 212 30 NaN NaN r t 4 120 col", PanelKind::Target, CanvasXY{212, 30}, std::nullopt,
       Dock{true, false, {4, 120}, false}},
      {"v1 1 1 1 xp - inf 5 7.5 8 l b 3 0 row", std::nullopt, std::nullopt, CanvasXY{7.5f, 8}, Dock{false, true, {3, 0}, true}},
      {"v1 1 1 1 xp xp 1 2 3 4 R t -4 7 col", PanelKind::Xp, CanvasXY{1, 2}, CanvasXY{3, 4}, Dock{false, false, {0, 7}, false}},
      {"v1 1 1 1 xp Target 1 x 3 4 r t 4 NaN col", std::nullopt, std::nullopt, CanvasXY{3, 4}, std::nullopt},
      {"v1 1 1 1 xp xp 1 2 3 4 r t 4", PanelKind::Xp, CanvasXY{1, 2}, CanvasXY{3, 4}, std::nullopt},  // 13 tokens: no dock
      {"v1\r\n1 1 1 xp target 5 6 NaN NaN\r\n", PanelKind::Target, CanvasXY{5, 6}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const ParsedLayout p = parse_layout_text(c.text);
    EXPECT_FALSE(p.ignored) << c.text;
    EXPECT_EQ(p.layout.open, c.open) << c.text;
    EXPECT_EQ(p.layout.xp_at, c.xp) << c.text;
    EXPECT_EQ(p.layout.target_at, c.target) << c.text;
    EXPECT_EQ(p.layout.dock, c.dock) << c.text;
  }
}

// Here the text is refused as a whole: v2 is another version, and the second text has nine tokens
// where ten are needed. The last one starts with a NUL byte, so its length of 8 is given by hand;
// as a C string it would count as empty.
TEST(SidebarLayoutFile, ForeignShortOrBinaryTextGivesTheDefaults) {
  for (std::string_view text : {std::string_view("v2 1 1 1 xp xp 10 20 NaN NaN"), std::string_view("v1 1 1 1 xp xp 10 20 NaN"),
                                std::string_view(""), std::string_view("\x00\xff\xfe v1 \x01", 8)}) {
    const ParsedLayout p = parse_layout_text(text);
    EXPECT_TRUE(p.ignored);
    EXPECT_EQ(p.layout, Sidebar{});
  }
}

TEST(SidebarLayoutFile, AnOversizedFileIsNotTakenNorWrittenOver) {
  // The first 28 characters are a valid layout, and trailing blanks alone would not spoil it. The
  // length of 10,028 bytes is what makes the file unusable, so a missing size check would show as
  // a panel open at 10, 20.
  const std::string oversized = "v1 1 1 1 xp xp 10 20 NaN NaN" + std::string(10000, ' ');
  Rig rig(oversized);
  EXPECT_EQ(rig.w().resource<Sidebar>(), Sidebar{});
  std::filesystem::path aside = rig.file();
  aside += ".unreadable";
  std::ifstream in(aside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), oversized);
  // The next change starts a new file; the one kept aside stays as it was.
  rig.key(engine::KeyCode::KeyO);
  // The new text comes from the defaults plus the opened panel, so unset positions are written as
  // NaN and the old 10 20 is gone.
  EXPECT_EQ(rig.file_text(), "v1 1 1 1 xp xp NaN NaN NaN NaN");
  EXPECT_EQ(std::filesystem::file_size(aside), oversized.size());
}

TEST(SidebarLayoutFile, WritesPlainNumbersThatReadBack) {
  EXPECT_EQ(plain_float(100.0f), "100");
  EXPECT_EQ(plain_float(37.5f), "37.5");
  EXPECT_EQ(plain_float(0.1f), "0.1");
  EXPECT_EQ(plain_float(1e20f), "100000002004087734272");  // no exponent
  Sidebar s;
  s.open = PanelKind::Target;
  s.xp_at = CanvasXY{212, 30};
  s.dock = Dock{true, false, {4, 120}, false};
  EXPECT_EQ(compose_layout_text(s), "v1 1 1 1 xp target 212 30 NaN NaN r t 4 120 col");
  s.dock.reset();
  // The search for an exponent below needs the panel closed, because the word target holds an e
  // itself.
  s.open.reset();
  // Neither -0.3 nor a third is exact in binary, so the final comparison holds only if enough
  // digits are written to get the same float back.
  s.target_at = CanvasXY{-0.3f, 1.0f / 3.0f};
  const std::string text = compose_layout_text(s);
  EXPECT_EQ(text.find('e'), std::string::npos) << text;
  EXPECT_EQ(parse_layout_text(text).layout, s) << text;
}

TEST(SidebarLayoutFile, IsReadAtStartAndWrittenOncePerChangedText) {
  Rig rig("v1 1 1 1 xp xp 10 20 NaN NaN");
  EXPECT_EQ(rig.open(), PanelKind::Xp);
  EXPECT_EQ(rig.w().resource<Sidebar>().xp_at, (CanvasXY{10, 20}));
  EXPECT_TRUE(rig.pane_open(PanelKind::Xp));
  // The saved position has to reach the pane itself, not just the Sidebar resource, within the one
  // frame run by the Rig constructor.
  const auto rect = rig.w().resource<orv::ui::Panes>().rect_of("sidebar xp");
  EXPECT_EQ(rect->x0, 10.0f);
  EXPECT_EQ(rect->y0, 20.0f);

  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.open(), std::nullopt);
  EXPECT_EQ(rig.file_text(), "v1 1 1 1 xp - 10 20 NaN NaN");
  // The same text again (a change that changes nothing in the file) is not written again.
  std::filesystem::remove(rig.file());
  // The assignment goes through resource_mut, so it touches the resource though the value stays
  // false. With the file deleted first, a needless write would show up as a new file.
  rig.layout().no_save = false;
  rig.frame();
  EXPECT_FALSE(rig.file_text());
  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.file_text(), "v1 1 1 1 xp xp 10 20 NaN NaN");
  EXPECT_EQ(std::filesystem::status(rig.file()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// load_layout is called before the Rig exists because the Rig constructor clears ORV_USER. The
// result, with no_save inside it, is then put over what the Rig loaded.
TEST(SidebarLayoutFile, UnderOrvUserNothingIsReadOrWritten) {
  ::setenv("ORV_USER", "tester", 1);
  const Sidebar loaded = load_layout();
  ::unsetenv("ORV_USER");
  EXPECT_TRUE(loaded.no_save);
  Rig rig("v1 1 1 1 xp xp 10 20 NaN NaN");
  rig.layout() = loaded;
  rig.frame();
  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.open(), PanelKind::Xp);
  // A save would be visible here: with no positions loaded, 10 20 would have turned into NaN NaN.
  EXPECT_EQ(rig.file_text(), "v1 1 1 1 xp xp 10 20 NaN NaN") << "the file is left as it was";
}

TEST(SidebarLayoutFile, AFailedSaveKeepsTheGameRunning) {
  Rig rig;
  // A folder where the file should be: the write fails, the state is kept.
  std::filesystem::remove(rig.file());
  // A regular file left under this name would stop the folder from being made, hence the remove
  // before it, which does nothing if the file is absent.
  std::filesystem::create_directories(rig.file());
  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.open(), PanelKind::Xp);
  EXPECT_TRUE(std::filesystem::is_directory(rig.file()));
}

TEST(SidebarOpenPanel, OKeyTogglesTheTrackerUnlessTypingOrInTheMenu) {
  Rig rig("v1 1 1 1 xp target 10 20 NaN NaN");
  EXPECT_EQ(rig.open(), PanelKind::Target);
  // With Target open, O changes to Xp instead of closing; the second press finds Xp open and
  // closes it.
  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.open(), PanelKind::Xp);
  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.open(), std::nullopt);
  // Each guard is tried with the panel closed, where an O that got through would open Xp, and is
  // lifted before the next one so that it alone can be the cause.
  rig.w().resource_mut<orv::canvas::Typing>().chat_typing = true;
  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.open(), std::nullopt);
  rig.w().resource_mut<orv::canvas::Typing>().chat_typing = false;
  rig.w().resource_mut<orv::menu::MenuOptions>().menu_open = true;
  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.open(), std::nullopt);
  rig.w().resource_mut<orv::menu::MenuOptions>().menu_open = false;

  // Fault mended: the bar's Window button opens the game menu, and O stood down only for the
  // system menu. One flag: while the button's menu is open, O does nothing.
  const engine::Entity window_button =
      rig.w().spawn(orv::hud::BarButton{orv::hud::BarButtonKind::Window}, engine::Interaction::Pressed);
  rig.w().run_system(orv::hud::press_bar_buttons);
  ASSERT_TRUE(rig.w().resource<orv::menu::MenuOptions>().bar_menu_open);
  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.open(), std::nullopt) << "the Window button's menu is open";
  *rig.w().get_mut<engine::Interaction>(window_button) = engine::Interaction::Hovered;
  // The pass at Hovered ends the first press, so the Pressed that follows is a new one and turns
  // bar_menu_open off again.
  rig.w().run_system(orv::hud::press_bar_buttons);
  *rig.w().get_mut<engine::Interaction>(window_button) = engine::Interaction::Pressed;
  rig.w().run_system(orv::hud::press_bar_buttons);
  ASSERT_FALSE(rig.w().resource<orv::menu::MenuOptions>().bar_menu_open);
  rig.key(engine::KeyCode::KeyO);
  EXPECT_EQ(rig.open(), PanelKind::Xp) << "closed again by the button";
}

TEST(SidebarOpenPanel, TabAndToolButtonsOpenTheirPanelOrCloseIt) {
  EXPECT_EQ(toggle_tab(std::nullopt, PanelKind::Target), PanelKind::Target);
  EXPECT_EQ(toggle_tab(PanelKind::Target, PanelKind::Target), std::nullopt);
  EXPECT_EQ(toggle_tab(PanelKind::Target, PanelKind::Xp), PanelKind::Xp);

  Rig rig("v1 1 1 1 xp target 10 20 NaN NaN");
  const engine::Entity tab = rig.w().spawn(engine::Interaction::None, StripTab{PanelKind::Target});
  const engine::Entity tool = rig.w().spawn(engine::Interaction::None, ToolButton{PanelKind::Xp});
  rig.frame();
  rig.w().set_if_neq(tab, engine::Interaction::Pressed);
  rig.frame();
  EXPECT_EQ(rig.open(), std::nullopt);
  rig.frame();
  EXPECT_EQ(rig.open(), std::nullopt) << "a press counts once, when it starts";
  // The tab still stands at Pressed while the tool button goes down, so a held button that acted
  // again would disturb the result.
  rig.w().set_if_neq(tool, engine::Interaction::Pressed);
  rig.frame();
  EXPECT_EQ(rig.open(), PanelKind::Xp);
}

TEST(SidebarOpenPanel, TheSwitchActsOnceAfterTenSeconds) {
  ::setenv("ORV_SIDEBAR", "target", 1);
  // The constructor clears ORV_SIDEBAR, so it is set again afterwards. With enter false the
  // constructor calls no frame(), and the variable is in place before the first update.
  Rig rig(std::nullopt, true);
  ::setenv("ORV_SIDEBAR", "target", 1);
  rig.frames(50);  // 5 s
  EXPECT_EQ(rig.open(), std::nullopt);
  // That makes 110 frames of 0.1 s, or 11 s, just past the ten-second mark.
  rig.frames(60);
  EXPECT_EQ(rig.open(), PanelKind::Target);
  rig.key(engine::KeyCode::KeyO);
  rig.key(engine::KeyCode::KeyO);
  rig.frames(20);
  EXPECT_EQ(rig.open(), std::nullopt) << "it never acts again";
  ::unsetenv("ORV_SIDEBAR");
  EXPECT_EQ(parse_sidebar_switch("Target"), std::nullopt);
  EXPECT_EQ(parse_sidebar_switch("xp"), PanelKind::Xp);
}

TEST(SidebarOpenPanel, LeavingTheWorldClosesTheOpenPanelForGood) {
  Rig rig("v1 1 1 1 xp xp 10 20 NaN NaN");
  ASSERT_TRUE(rig.pane_open(PanelKind::Xp));
  rig.leave_world();
  EXPECT_FALSE(rig.pane_open(PanelKind::Xp));
  EXPECT_TRUE(rig.texts("sidebar xp").empty()) << "its drawing goes with the pane";
  rig.enter_world();
  rig.frames(3);
  EXPECT_EQ(rig.open(), std::nullopt);
  EXPECT_FALSE(rig.pane_open(PanelKind::Xp));
  EXPECT_EQ(rig.file_text(), "v1 1 1 1 xp - 10 20 NaN NaN");
  // The second Rig has a folder of its own and points XDG_DATA_HOME there, so the saved text is
  // handed over as its starting file.
  Rig restarted(*rig.file_text());
  EXPECT_EQ(restarted.open(), std::nullopt) << "the saved value is used after a restart";
  EXPECT_FALSE(restarted.pane_open(PanelKind::Xp));
}

TEST(SidebarOpenPanel, ClosingThePaneByOtherMeansClosesThePanel) {
  Rig rig("v1 1 1 1 xp xp 10 20 NaN NaN");
  // This goes past the sidebar and leaves Sidebar's open at Xp. The next update has to notice the
  // closed pane, clear open and save, all in one frame.
  rig.w().resource_mut<orv::ui::Panes>().close("sidebar xp");
  rig.frame();
  EXPECT_EQ(rig.open(), std::nullopt);
  EXPECT_EQ(rig.file_text(), "v1 1 1 1 xp - 10 20 NaN NaN");
}

}  // namespace
