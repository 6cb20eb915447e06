// The command window in a headless world: the D key and when it is refused, the pages drawn in the
// right column, the buttons, the look-up spots and the pointer tag with the close tip.
#include "cmdwin/command_window.hpp"
#include "cmdwin_rig.hpp"
#include "effects_core/buffs.hpp"
#include "gm/console.hpp"
#include "ui/art.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "web/lookup.hpp"
#include "web/under.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace cmdwin_test;

// Compares whole strings, so "Global Chat" does not match "Global Chat (lvl 10)"; the level test
// below relies on that to tell the two labels apart.
bool has_text(const std::vector<std::string>& texts, std::string_view t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Yields an empty optional when nothing carries the marker, so callers assert on it before they
// dereference.
template <class Marker>
std::optional<engine::Entity> first_with(CommandRig& t) {
  const std::vector<engine::Entity> all = t.with<Marker>();
  if (all.empty()) return std::nullopt;
  return all.front();
}

// Looks at the entity's own display value and not at its parents', and dereferences the node at
// once, so the entity must have one.
bool shown(CommandRig& t, engine::Entity e) { return t.world().get<engine::Node>(e)->display != engine::Display::None; }

// D is a toggle and one rig serves the whole test, so each step has to begin with the window
// closed for its expectation to mean anything.
TEST(CommandWindowKey, DTogglesTheWindowExceptWhileTypingInTheMenuOrOnTheCastleMaps) {
  CommandRig t;
  t.press_d();
  EXPECT_TRUE(t.window_open());
  const orv::ui::PaneEntry* entry = t.world().resource<orv::ui::Panes>().find("command");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->rect, (orv::canvas::Virt{450, 0, 640, 429})) << "the right column";
  t.press_d();
  EXPECT_FALSE(t.window_open());

  // The typing and menu flags are raised one at a time and lowered again, so each refusal has a
  // single cause.
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = true;
  t.press_d();
  EXPECT_FALSE(t.window_open()) << "the D goes to the chat line";
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = false;
  t.world().resource_mut<orv::menu::MenuOptions>().menu_open = true;
  t.press_d();
  EXPECT_FALSE(t.window_open()) << "the game menu holds the keys";
  t.world().resource_mut<orv::menu::MenuOptions>().menu_open = false;

  // Maps 17 and 24 lie just outside the refused numbers 18, 20 and 23 and must still open the
  // window.
  for (const auto& [map, opens] : std::vector<std::pair<std::uint16_t, bool>>{
           {17, true}, {18, false}, {20, false}, {23, false}, {24, true}, {53, false}}) {
    t.world().resource_mut<orv::world::TerrainMap>().record.map = map;
    t.press_d();
    EXPECT_EQ(t.window_open(), opens) << "map " << map;
    // Closes the window before the next map. Left open after map 17, the press on map 18 could
    // close it, and the check for a closed window would pass for the wrong reason.
    if (t.window_open()) t.press_d();
  }
}

TEST(CommandWindowDrawing, ThePagesDrawTheirButtonsAtTheirHeightsAndTheTabSwitches) {
  CommandRig t;
  t.press_d();
  const std::vector<std::string> texts = t.window_texts();
  for (const char* want : {"Command Window", "Player", "Social", "Tools", "Trade", "Buy", "Invite", "Request to Join",
                           "Party Rules", "Follow", "Duel"})
    EXPECT_TRUE(has_text(texts, want)) << want;
  // Whisper belongs to the Social page, so its absence shows that the pages are not drawn
  // together.
  EXPECT_FALSE(has_text(texts, "Whisper"));
  std::vector<orv::canvas::Virt> buttons;
  for (auto [e, button, rect] : t.world().query<const cmdwin::CmdButton, const orv::canvas::Virt>()) buttons.push_back(rect);
  // The order in which a query yields entities is not relied on; sorting by top edge makes index 0
  // the highest button and index 5 the lowest.
  std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.y0 < b.y0; });
  ASSERT_EQ(buttons.size(), 6u);
  // The column starts at x 450, so a button sits 41 inside it and is 108 wide and 29 high. From 63
  // to 273 there are five steps, which makes 42 from one top edge to the next.
  EXPECT_EQ(buttons[0], (orv::canvas::Virt{491, 63, 599, 92}));
  EXPECT_EQ(buttons[5], (orv::canvas::Virt{491, 273, 599, 302}));

  // Pages count from 0, so page 1 is Social and page 2, used further down, is Tools.
  ASSERT_TRUE(t.press<cmdwin::PageTab>([](const cmdwin::PageTab& tab) { return tab.page == 1; }));
  EXPECT_EQ(t.world().resource<cmdwin::Page>().page, 1u);
  // The texts are gathered again because the earlier list is a copy from before the switch.
  const std::vector<std::string> social = t.window_texts();
  for (const char* want : {"Whisper", "Friend", "Guild", "Alliance", "Rival", "Trimmok Ball"})
    EXPECT_TRUE(has_text(social, want)) << want;
  EXPECT_FALSE(has_text(social, "Duel"));
  EXPECT_FALSE(has_text(social, "End Rival")) << "game text 1322 is missing: its button's label is empty";
}

TEST(CommandWindowDrawing, GlobalChatOpensAtLevelTenAndTheConsoleNeedsTheGameMastersMark) {
  CommandRig t;
  // The level is set before the window opens, so the first drawing is already the locked one.
  t.stats().level = 9;
  t.press_d();
  t.press<cmdwin::PageTab>([](const cmdwin::PageTab& tab) { return tab.page == 1; });
  EXPECT_TRUE(has_text(t.window_texts(), "Global Chat (lvl 10)"));
  EXPECT_TRUE(t.with<cmdwin::ChatButton>().empty()) << "no click target below level 10";
  t.stats().level = 10;
  // No key or click comes between the new level and the checks, so the window has to notice the
  // change itself.
  t.frame();
  t.frame();
  EXPECT_EQ(t.with<cmdwin::ChatButton>().size(), 1u) << "redrawn by itself";
  EXPECT_TRUE(has_text(t.window_texts(), "Global Chat"));

  t.press<cmdwin::PageTab>([](const cmdwin::PageTab& tab) { return tab.page == 2; });
  EXPECT_TRUE(t.with<orv::gm::ConsoleButton>().empty());
  // This buff entry is the one thing that changes between the two console checks, so the button's
  // appearance must come from it.
  t.world().init_resource<orv::effects::Buffs>().by_index[512] = {28};
  t.frame();
  t.frame();
  const auto console = first_with<orv::gm::ConsoleButton>(t);
  ASSERT_TRUE(console);
  EXPECT_EQ(t.world().get<orv::canvas::Virt>(*console)->y0, 213.0f);
}

TEST(CommandWindowButtons, ACommandStaysArmedOnASecondPressAndGoesWhenTheWindowCloses) {
  CommandRig t;
  t.press_d();
  ASSERT_TRUE(t.press_command(CommandKind::Party));
  // The last field is false after a press in the window and true after an Arm message, as the end
  // of this test shows. Closing the window clears the first kind and keeps the second.
  EXPECT_EQ(t.world().resource<cmdwin::Armed>(), (cmdwin::Armed{true, CommandKind::Party, false}));
  ASSERT_TRUE(t.press_command(CommandKind::Party));
  EXPECT_EQ(t.world().resource<cmdwin::Armed>(), (cmdwin::Armed{true, CommandKind::Party, false})) << "no toggle off";
  // Another command replaces the armed one directly, with no disarming press in between.
  ASSERT_TRUE(t.press_command(CommandKind::Trade));
  EXPECT_EQ(t.world().resource<cmdwin::Armed>().command, CommandKind::Trade);
  t.press_d();
  EXPECT_FALSE(t.world().resource<cmdwin::Armed>().active);

  // Armed from the fan: closing the window keeps it for the player still to be picked.
  t.press_d();
  t.world().write(cmdwin::Arm{CommandKind::Trade});
  // The message takes effect when a frame runs, so this must come before the window is closed.
  t.frame();
  t.press_d();
  EXPECT_FALSE(t.window_open());
  EXPECT_EQ(t.world().resource<cmdwin::Armed>(), (cmdwin::Armed{true, CommandKind::Trade, true}));
}

TEST(CommandWindowButtons, GlobalChatAndPartyRulesDisarmAndDoTheirPart) {
  CommandRig t;
  t.press_d();
  // Arms a command first; otherwise the inactive state checked after the rules button would prove
  // nothing.
  t.press_command(CommandKind::Trade);
  ASSERT_TRUE(t.press<cmdwin::RulesButton>([](const auto&) { return true; }));
  EXPECT_FALSE(t.world().resource<cmdwin::Armed>().active);
  const std::optional<orv::canvas::Virt> rules = t.world().resource<orv::ui::Panes>().rect_of("party_rules");
  ASSERT_TRUE(rules);
  // The pane ends at x 450, where the command window begins, and has the same width: 450 - 260 =
  // 190 and 640 - 450 = 190.
  EXPECT_EQ(*rules, (orv::canvas::Virt{260, 0, 450, 429})) << "beside the command window";
  EXPECT_TRUE(t.window_open());
  // The rules button is a toggle, unlike the command buttons, which stay armed on a second press.
  t.press<cmdwin::RulesButton>([](const auto&) { return true; });
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("party_rules"));

  t.press<cmdwin::PageTab>([](const cmdwin::PageTab& tab) { return tab.page == 1; });
  t.press_command(CommandKind::Whisper);
  // Drops what earlier presses may have recorded, so the single entry expected below is the chat
  // button's.
  t.socials().clear();
  ASSERT_TRUE(t.press<cmdwin::ChatButton>([](const auto&) { return true; }));
  EXPECT_FALSE(t.world().resource<cmdwin::Armed>().active);
  ASSERT_EQ(t.socials().size(), 1u);
  EXPECT_EQ(t.socials()[0].action, orv::ui::SocialAction::Chat);

  // The Look up button is the wiki's: an armed command stays armed.
  t.press_command(CommandKind::Whisper);
  // The page changes while Whisper is armed, so the final check also shows that switching tabs
  // does not disarm.
  t.press<cmdwin::PageTab>([](const cmdwin::PageTab& tab) { return tab.page == 2; });
  ASSERT_TRUE(t.press<orv::web::LookUpButton>([](const auto&) { return true; }));
  EXPECT_EQ(t.world().resource<cmdwin::Armed>(), (cmdwin::Armed{true, CommandKind::Whisper, false}));
}

TEST(CommandLookUp, TheSpotUnderThePointerIsRegisteredOnlyWhileTheLookUpIsArmed) {
  CommandRig t;
  t.world().init_resource<orv::web::Under>();
  t.press_d();
  t.press<cmdwin::PageTab>([](const cmdwin::PageTab& tab) { return tab.page == 1; });
  // Returns a copy, so no pointer into the resource is kept while later frames change it.
  const auto spot = [&]() -> std::optional<orv::web::Spot> {
    const orv::web::Spot* s = t.world().resource<orv::web::Under>().find("command");
    return s ? std::optional(*s) : std::nullopt;
  };
  t.pointer(500, 240);  // over Rival
  t.frame();
  EXPECT_EQ(spot(), std::nullopt) << "not without the look-up";
  // The pointer stays where it was, so arming the look-up alone must make the spot appear.
  t.world().insert_resource(orv::web::Lookup{true});
  t.frame();
  ASSERT_TRUE(spot());
  EXPECT_EQ(spot()->target, orv::web::WikiTarget{orv::web::GuidePage{"guide-command-window.html#rival-button"}});
  EXPECT_EQ(spot()->rect, (orv::web::SpotRect{491, 228, 599, 257}));
  t.pointer(470, 400);  // the close button
  t.frame();
  ASSERT_TRUE(spot());
  // Away from the command buttons the target is the guide page as a whole, without an anchor.
  EXPECT_EQ(spot()->target, orv::web::WikiTarget{orv::web::GuidePage{"guide-command-window.html"}});
  // x 300 is left of the column at 450. The entry must be taken out again although the look-up is
  // still armed.
  t.pointer(300, 200);
  t.frame();
  EXPECT_EQ(spot(), std::nullopt);

  // The spot labels come from the command table.
  const std::vector<cmdwin::Spot> spots = cmdwin::command_spots(1, 450);
  // The rows are built directly for page 1 with the column at 450; Rival is recognised by the same
  // top edge, 228, as in the registered rectangle above.
  const auto rival = std::find_if(spots.begin(), spots.end(), [](const cmdwin::Spot& s) { return s.rect.y0 == 228.0f; });
  ASSERT_NE(rival, spots.end());
  EXPECT_EQ(rival->label, "Rival");
  // The whole-window spot comes last, so a search from the front meets Rival before it.
  EXPECT_EQ(spots.back().label, "Command Window");
}

TEST(CommandTag, TheTagNamesThePlayerUnderThePointerInRedOutOfReach) {
  CommandRig t;
  // Every picture there, the tag's box too (without its picture it is not drawn).
  t.world().insert_resource(orv::ui::InterfaceArt{{}, &toolkit_test::any_art});
  t.press_d();
  t.press_command(CommandKind::Trade);
  const engine::Entity monster = t.actor(301, "Wolf", {129, 120}, false);
  const engine::Entity far = t.actor(302, "Rowan", {131, 120});
  const engine::Entity near = t.actor(303, "Mira", {130, 122});
  const auto box = first_with<cmdwin::TagBox>(t);
  const auto name = first_with<cmdwin::TagName>(t);
  // Both entities exist before anyone is hovered; the checks below look at their display value,
  // not at whether they were spawned.
  ASSERT_TRUE(box && name);
  t.pointer(100, 100);
  t.hover(monster);
  t.frame();
  EXPECT_FALSE(shown(t, *box));

  t.hover(far);
  t.frame();
  EXPECT_TRUE(shown(t, *box));
  // The box starts 5 right of and 5 below the pointer at (100, 100) and measures 128 by 32.
  EXPECT_EQ(*t.world().get<orv::canvas::Virt>(*box), (orv::canvas::Virt{105, 105, 233, 137}));
  EXPECT_EQ(*t.world().get<orv::canvas::Virt>(*name), (orv::canvas::Virt{105, 112, 233, 124}));
  EXPECT_EQ(t.world().get<engine::Text>(*name)->text, "Rowan");
  EXPECT_EQ(t.world().get<engine::TextColor>(*name)->color, engine::Color::linear_rgba(1, 0, 0, 1));

  // The same two entities are read again, so the name and colour must be updated in place.
  t.hover(near);
  t.frame();
  EXPECT_EQ(t.world().get<engine::Text>(*name)->text, "Mira");
  EXPECT_EQ(t.world().get<engine::TextColor>(*name)->color, engine::colors::white);

  // The hover is not changed here; x 500 lies in the column from 450 to 640, and that is enough to
  // hide the tag.
  t.pointer(500, 100);  // over the window
  t.frame();
  EXPECT_FALSE(shown(t, *box));
  EXPECT_FALSE(shown(t, *name));

  const auto close = first_with<cmdwin::CloseButton>(t);
  ASSERT_TRUE(close);
  std::vector<engine::Entity> tips = t.with<cmdwin::CloseTip>();
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_FALSE(shown(t, tips[0]));
  t.set_interaction(*close, engine::Interaction::Hovered);
  t.frame();
  // The tip consists of two entities in no assumed order, and one without text leaves this flag
  // alone.
  bool worded = false;
  for (engine::Entity tip : tips) {
    EXPECT_TRUE(shown(t, tip));
    EXPECT_EQ(*t.world().get<orv::canvas::Virt>(tip), (orv::canvas::Virt{451, 378, 511, 390}));
    if (const engine::Text* text = t.world().get<engine::Text>(tip)) worded = text->text == "Close (D)";
  }
  EXPECT_TRUE(worded) << "the window's key in the tip";
}

}  // namespace
