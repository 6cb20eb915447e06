// The help window, start-up window switches, the cash-shop key, the map toggle and label, and the
// duel boxes.
#include "duel/duel.hpp"
#include "engine/core/visibility.hpp"
#include "engine/ui/node.hpp"
#include "help/help.hpp"
#include "helper_ui/helper_ui.hpp"
#include "canvas/canvas.hpp"
#include "mapview/mapview.hpp"
#include "menu/menu_options.hpp"
#include "pet/pet.hpp"
#include "siege_war/siege_war.hpp"
#include "touch_core/touch.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/painter.hpp"
#include "ui/key_tests.hpp"
#include "ui/log_lines.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "world/world_state.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace orv;
using testing::ElementsAre;
using toolkit_test::Toolkit;

// Sends only the key going down. It stays held until a test sends its Released event, so a test
// that presses the same key twice sends the release itself in between.
void press(Toolkit& t, engine::KeyCode k) { t.key(k, engine::NamedKey::Unidentified); }

// The texts of the lines of a pane's panel (the lines are the panel's children).
std::vector<std::string> panel_lines(Toolkit& t, std::string_view pane) {
  // Reads exactly two levels: the pane's nodes, then their direct children. Nodes without children
  // add nothing, so a pane that is not drawn gives an empty list. Every child has to carry a Text,
  // because the pointer is followed without a check.
  std::vector<std::string> out;
  for (engine::Entity e : t.pane_nodes(pane))
    if (const auto* children = t.world().get<engine::Children>(e))
      for (engine::Entity c : *children) out.push_back(t.world().get<engine::Text>(c)->text);
  return out;
}

TEST(HelpWindow, F1StepsThroughKeysChatAndClosed) {
  toolkit_test::LogLines log("orv_client::help");
  Toolkit t;
  t.app.add_plugins(help::HelpPlugin{});
  // Three rounds make one full cycle: keys page, chat page, closed. Each round ends with a release
  // and a frame of its own, so the next F1 counts as a new press and not as a key still held.
  for (int i = 0; i < 3; ++i) {
    press(t, engine::KeyCode::F1);
    t.frame();
    t.key(engine::KeyCode::F1, engine::NamedKey::F1, std::nullopt, engine::ButtonState::Released);
    t.frame();
    if (i == 0) {
      EXPECT_THAT(panel_lines(t, "help"), testing::Contains("Keys"));
    }
    if (i == 1) {
      EXPECT_THAT(panel_lines(t, "help"), testing::Contains("Chat commands"));
    }
  }
  // The two flags in the log line follow the pages: true false with the keys page shown, false
  // true with the chat page, false false once closed. Taking the log here also ends its part in
  // the test; the presses below are judged by the open panes alone.
  EXPECT_THAT(log.take(), ElementsAre("help: open true false", "help: open false true", "help: open false false"));
  EXPECT_TRUE(t.pane_nodes("help").empty());

  // F1 with the item help open closes only that; while typing in the chat line it does nothing.
  t.world().resource_mut<ui::Panes>().open("item help", 0, 0, 0, 0);
  // The cycle has come back to closed, so this press would bring up the keys page if the item help
  // were not open. Both panes are checked to show that the one press closes the item help and goes
  // no further.
  press(t, engine::KeyCode::F1);
  t.frame();
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("item help"));
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("help"));
  t.world().resource_mut<canvas::Typing>().chat_typing = true;
  // F1 is still down from the press above. Without this release the next press would not be a new
  // one, and the help would stay closed for that reason instead of because of chat_typing.
  t.key(engine::KeyCode::F1, engine::NamedKey::F1, std::nullopt, engine::ButtonState::Released);
  t.frame();
  press(t, engine::KeyCode::F1);
  t.frame();
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("help"));
}

TEST(HelpWindow, PagesAndTheirLines) {
  const auto keys = help::help_lines(0, 0);
  // The total of 35 is written in groups so that the indexes below can be built from the same
  // numbers: 3 + 19 + 6 = 28 is the seventh line of the group of twelve.
  ASSERT_EQ(keys.size(), 3u + 19 + 12 + 1);
  EXPECT_EQ(keys[1].text, "Keys");
  EXPECT_EQ(keys[1].bold, 1);
  EXPECT_EQ(keys[1].colour, 1);
  EXPECT_EQ(keys[3 + 19 + 6].text, "X : Tarn Gold shop");
  EXPECT_EQ(help::help_lines(1, 0).size(), help::help_lines(1, 3).size() + 1) << "no /resetstats off world 0";
  EXPECT_EQ(help::help_lines(1, 0)[3 + 16].text, "/add str 10 : Add stat points   /list : Every command");
}

TEST(StartupSwitches, PetAndHelperWords) {
  EXPECT_TRUE(pet::open_asks_for_pet("pet,helper"));
  // The pet word is looked for anywhere in the value, so "carpet" counts, and the case has to
  // match, so "Pet" does not.
  EXPECT_TRUE(pet::open_asks_for_pet("carpet"));
  EXPECT_FALSE(pet::open_asks_for_pet("Pet"));
  EXPECT_FALSE(pet::open_asks_for_pet(std::nullopt));
  EXPECT_TRUE(helper_ui::open_asks_for_helper("pet,helper"));
  // Unlike the pet word, the helper word has to be a whole entry between commas: the space in "
  // helper" or the extra letter in "helpers" is enough to miss it.
  EXPECT_FALSE(helper_ui::open_asks_for_helper("pet, helper"));
  EXPECT_FALSE(helper_ui::open_asks_for_helper("helpers"));
  struct Case {
    const char* value;
    std::optional<std::uint8_t> tab;
  };
  // A number past the last tab is still accepted and becomes 2, as with 7, but 300 does not fit
  // the uint8_t result and gives none. A leading plus is allowed if a digit follows; a minus or a
  // trailing space spoils the whole value.
  for (const Case& c : {Case{"7", 2}, Case{"+1", 1}, Case{"0", 0}, Case{"300", std::nullopt}, Case{"-1", std::nullopt},
                        Case{"", std::nullopt}, Case{"1 ", std::nullopt}, Case{"+", std::nullopt}})
    EXPECT_EQ(helper_ui::parse_helper_tab(c.value), c.tab) << c.value;
}

TEST(StartupSwitches, EnteringTheWorldOpensThePetAndHelperWindows) {
  ::setenv("ORV_OPEN", "pet,helper", 1);
  ::setenv("ORV_HELPER_TAB", "7", 1);
  // False leaves the entry into the world to go() below, so the two variables and both plugins are
  // in place when Playing begins. The variables belong to the whole process and are unset
  // afterwards, or later tests would open these windows too.
  Toolkit t(false);
  t.app.add_plugins(pet::PetPlugin{});
  t.app.add_plugins(helper_ui::HelperUiPlugin{});
  t.go(screen::Screen::Playing);
  ::unsetenv("ORV_OPEN");
  ::unsetenv("ORV_HELPER_TAB");
  const ui::Panes& panes = t.world().resource<ui::Panes>();
  // Virt holds two corners, not a size: this pane runs from x 260 to 450 and from y 0 to 429.
  EXPECT_EQ(*panes.rect_of("pet"), (canvas::Virt{260, 0, 450, 429}));
  ASSERT_TRUE(panes.find("helper"));
  EXPECT_EQ(panes.find("helper")->column, ui::Column::Right);
  // The same 7 as in the parse cases above, here taken from the environment through to the
  // window's state.
  EXPECT_EQ(t.world().resource<helper_ui::Ui>().tab, 2);
}

TEST(Keys, EitherKeyJustPressed) {
  engine::ButtonInput<engine::KeyCode> keys;
  EXPECT_FALSE(ui::either_key_just_pressed(keys, engine::KeyCode::Enter, engine::KeyCode::NumpadEnter));
  keys.press(engine::KeyCode::Enter);
  keys.clear();  // held since the frame before
  EXPECT_FALSE(ui::either_key_just_pressed(keys, engine::KeyCode::Enter, engine::KeyCode::NumpadEnter));
  // Enter is still held at this point, so this also shows that one fresh press is enough while the
  // other key is merely down.
  keys.press(engine::KeyCode::NumpadEnter);
  EXPECT_TRUE(ui::either_key_just_pressed(keys, engine::KeyCode::Enter, engine::KeyCode::NumpadEnter));
}

// The map plugin goes into a toolkit that is already built. Undrawn is added by hand because a
// case below sets its flag through resource_mut, which needs the resource to be there.
struct MapWorld : Toolkit {
  MapWorld() {
    app.add_plugins(mapview::MapViewPlugin{});
    world().init_resource<world::Undrawn>();
  }
  bool open() { return world().resource<ui::Panes>().is_open("map"); }
  const engine::ButtonInput<engine::KeyCode>& keys() { return world().resource<engine::ButtonInput<engine::KeyCode>>(); }
};

TEST(MapToggle, TabOpensAndTheOpenMapSwallowsEveryKey) {
  MapWorld t;
  press(t, engine::KeyCode::Tab);
  press(t, engine::KeyCode::KeyA);
  t.frame();
  ASSERT_TRUE(t.open());
  EXPECT_EQ(*t.world().resource<ui::Panes>().rect_of("map"), (canvas::Virt{0, 0, 640, 430}));
  // On the opening frame the map takes only the fresh press of Tab. Tab still reads as held, and
  // the A pressed in the same frame reaches the other systems untouched.
  EXPECT_FALSE(t.keys().just_pressed(engine::KeyCode::Tab));
  EXPECT_TRUE(t.keys().pressed(engine::KeyCode::Tab)) << "only the press is taken";
  EXPECT_TRUE(t.keys().just_pressed(engine::KeyCode::KeyA));

  // The map was already open when this frame began, so now all input is emptied, including Tab and
  // A, which were never released.
  press(t, engine::KeyCode::ArrowUp);
  t.frame();
  EXPECT_TRUE(t.open());
  EXPECT_TRUE(t.keys().get_pressed().empty()) << "no other system sees a key";
  // Escape closes the map and is swallowed in the same frame, so nothing behind the map can react
  // to the key that closed it.
  press(t, engine::KeyCode::Escape);
  t.frame();
  EXPECT_FALSE(t.open());
  EXPECT_TRUE(t.keys().get_pressed().empty() && t.keys().get_just_pressed().empty());
}

TEST(MapToggle, TabDoesNothingWhileSomethingElseHoldsTheKeyboard) {
  struct Case {
    const char* what;
    void (*set)(MapWorld&);
  };
  const Case cases[] = {
      {"chat line", [](MapWorld& t) { t.world().resource_mut<canvas::Typing>().chat_typing = true; }},
      {"text field",
       [](MapWorld& t) {
         // The field is drawn and flushed before the focus is set, so the focus names a field that
         // exists. Its key is built from the pane name given to begin and the name given to
         // field_box.
         t.world().run_system([](engine::World& w) {
           ui::Painter p = ui::Painter::begin(w, {}, "form");
           p.field_box("name", {0, 0, 100, 16}, 10, false, 0);
         });
         t.world().flush();
         t.world().resource_mut<ui::Fields>().focus = ui::FieldKey("form", "name");
       }},
      {"npc window", [](MapWorld& t) { t.world().resource_mut<canvas::Typing>().npc_window = true; }},
      {"message box", [](MapWorld& t) { t.world().resource_mut<ui::Asks>().tell("x"); }},
      {"options", [](MapWorld& t) { t.world().insert_resource(menu::MenuOptions{true, true}); }},
      {"undrawn", [](MapWorld& t) { t.world().resource_mut<world::Undrawn>().flag = 1; }},
      {"siege war", [](MapWorld&) { siege_war::swap_siege_on_field(true); }},
  };
  // Each case gets a new world, so a block set by one case cannot keep the map closed for the
  // next.
  for (const Case& c : cases) {
    MapWorld t;
    c.set(t);
    press(t, engine::KeyCode::Tab);
    t.frame();
    // The siege flag lives outside the world and would outlast this one. It is put back on every
    // pass, or later cases and tests would find Tab blocked by it.
    siege_war::swap_siege_on_field(false);
    EXPECT_FALSE(t.open()) << c.what;
  }
}

TEST(MapToggle, OnlyInTheWorld) {
  // The login and selection screens keep Tab and every other key for their own forms.
  MapWorld t;
  t.go(screen::Screen::Select);
  press(t, engine::KeyCode::Tab);
  press(t, engine::KeyCode::KeyA);
  t.frame();
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("map"));
  EXPECT_TRUE(t.keys().just_pressed(engine::KeyCode::Tab));
  EXPECT_TRUE(t.keys().just_pressed(engine::KeyCode::KeyA));
}

TEST(MapLabel, NamesTheMarkerOrTheCloseButton) {
  // The box is 5 units a letter plus 6, centred on x, and runs from 14 to 2 above y: ten letters
  // give 56, so 120 - 28 = 92 to 148, and 200 gives 186 to 198.
  EXPECT_EQ(mapview::map_label_box(10, 120, 200), (mapview::LabelBox{92, 186, 148, 198}));
  // Centred on 630 the box would end at 658, and centred on 5 it would begin at -23; both are held
  // to the canvas, which is 640 wide.
  EXPECT_EQ(mapview::map_label_box(10, 630, 200).x1, 640.0f);
  EXPECT_EQ(mapview::map_label_box(10, 5, 200).x0, 0.0f);
  EXPECT_EQ(mapview::map_label_box(200, 320, 200).x0, 0.0f) << "wider than the canvas: from its left edge";

  MapWorld t;
  engine::ImageNode art;
  art.rect = engine::ImageRect{};
  const engine::Entity art_node = t.world().spawn(std::move(art), mapview::MapCloseArt{});
  const engine::Entity close = t.world().spawn(mapview::MapClose{}, engine::Interaction::None, canvas::Virt{600, 0, 636, 29});
  const engine::Entity label = t.world().spawn(engine::Node{}, canvas::Virt{}, mapview::MapLabel{});
  const engine::Entity text = t.world().spawn(engine::Text{}, engine::ChildOf{label});
  // This marker and the next overlap between x 110 and 140, so the pointer at 120 lies on both and
  // the order decides.
  t.world().spawn(mapview::Pin{"Ebrith gate", 0, 0}, canvas::Virt{100, 200, 140, 210});
  t.world().spawn(mapview::Pin{"Later pin", 1, 0}, canvas::Virt{110, 200, 150, 210});
  t.world().spawn(mapview::Pin{"Party", 3, 0}, canvas::Virt{0, 0, 50, 50});
  t.world().spawn(mapview::Pin{"Hidden", 0, 0}, canvas::Virt{300, 300, 350, 350}, engine::Visibility::Hidden);

  t.pointer(120, 205);
  t.frame();
  EXPECT_EQ(t.world().get<engine::Text>(text)->text, "Later pin") << "the later marker in query order";
  EXPECT_EQ(t.world().get<engine::Node>(label)->display, engine::Display::Flex);
  // The label hangs on the marker, not on the pointer: 130 is the middle of 110 to 150, 186 is its
  // top 200 less 14, and nine letters make 51, half of it 25.5.
  EXPECT_EQ(*t.world().get<canvas::Virt>(label), (canvas::Virt{130 - 25.5f, 186, 130 + 25.5f, 198}));

  // The first point lies on the "Party" marker, the second on the hidden one. Neither gives a
  // label, and the label shown before has to go away.
  for (auto [x, y] : {std::pair{10.0f, 10.0f}, {320.0f, 320.0f}}) {
    t.pointer(x, y);
    t.frame();
    EXPECT_EQ(t.world().get<engine::Node>(label)->display, engine::Display::None) << x;
  }

  // The pointer goes back onto the two markers, so the text below proves that a hovered close
  // button wins over a marker under the pointer.
  t.pointer(120, 205);
  *t.world().get_mut<engine::Interaction>(close) = engine::Interaction::Hovered;
  t.frame();
  EXPECT_EQ(t.world().get<engine::Text>(text)->text, "Close map");
  // The label is placed for a y 16 below the button's lower edge: 29 + 16 = 45, less the usual 14,
  // gives 31.
  EXPECT_EQ(t.world().get<canvas::Virt>(label)->y0, 29 + 16 - 14.0f);
  EXPECT_EQ(t.world().get<engine::ImageNode>(art_node)->rect->min.y, 87.0f) << "the lit frame";
}

// Only the window's height can be chosen; the width stays 640, so the score window test varies
// nothing but the height.
struct DuelWorld : Toolkit {
  DuelWorld(std::uint32_t h = 480) : Toolkit(true, 640, h) { app.add_plugins(duel::DuelPlugin{}); }
  duel::Fight& fight() { return world().resource_mut<duel::Fight>(); }
};

TEST(DuelBoxes, TheResultBoxRedrawsOnlyForANewResult) {
  DuelWorld t;
  t.world().resource_mut<ui::Panes>().open("duel_result", 205, 70, 230, 222);
  t.fight().result = {"ann", "bob"};
  t.frame();
  EXPECT_THAT(t.pane_texts("duel_result"), testing::UnorderedElementsAre("Duel over", "ann won%n %x", "bob lost %"))
      << "data texts are never format strings: unknown codes stay as written";
  // A redraw spawns new entities, so comparing the lists of nodes tells a redraw from a box left
  // alone even when the texts are the same.
  const auto first = t.pane_nodes("duel_result");
  t.fight().result = {"ann", "bob"};
  t.frame();
  EXPECT_EQ(t.pane_nodes("duel_result"), first) << "equal result: nothing redrawn";
  t.fight().result = {"ann", "cid"};
  t.frame();
  EXPECT_NE(t.pane_nodes("duel_result"), first);
  // OK closes the pane; the result is cleared and the box removed in the same frame.
  const engine::Entity ok = t.with<duel::OkButton>().front();
  t.set_interaction(ok, engine::Interaction::Pressed);
  t.frame();
  EXPECT_FALSE(t.world().resource<duel::Fight>().result);
  EXPECT_TRUE(t.pane_nodes("duel_result").empty());
}

// Without its pictures the result box draws only its texts and its OK, a box with its word that
// still closes it: no box is left that nobody can close.
TEST(DuelBoxes, WithoutItsPicturesTheResultBoxStillClosesByItsOk) {
  DuelWorld t;
  // A picture source that answers nullopt for every name stands in for missing art.
  t.world().insert_resource(ui::InterfaceArt{{}, [](std::string_view) -> std::optional<ui::ArtPixels> { return std::nullopt; }});
  t.world().resource_mut<ui::Panes>().open("duel_result", 205, 70, 230, 222);
  t.fight().result = {"ann", "bob"};
  t.frame();
  const std::vector<engine::Entity> oks = t.with<duel::OkButton>();
  ASSERT_EQ(oks.size(), 1u);
  const engine::Entity ok = oks.front();
  EXPECT_FALSE(t.world().has<engine::ImageNode>(ok));
  // from_rect takes a corner and a size: 293 + 54 / 2 = 320 is also the middle of the pane, 205 +
  // 230 / 2.
  EXPECT_EQ(*t.world().get<canvas::Virt>(ok), canvas::Virt::from_rect(293, 242, 54, 30));
  const auto* label = t.world().get<engine::Children>(ok);
  ASSERT_TRUE(label && label->size() == 1);
  EXPECT_EQ(t.world().get<engine::Text>((*label)[0])->text, "OK");
  // The word "OK" is a child of the button and is not counted among the pane's nodes.
  EXPECT_EQ(t.pane_nodes("duel_result").size(), 4u) << "the three lines and the OK";
  t.set_interaction(ok, engine::Interaction::Pressed);
  t.frame();
  EXPECT_FALSE(t.world().resource<duel::Fight>().result);
  EXPECT_TRUE(t.pane_nodes("duel_result").empty());
}

TEST(DuelBoxes, TheScoreWindowMovesUpOnSmallTouchScreens) {
  // The window moves up only when touch is on and the height is under 460: 459 moves it to 96, 460
  // does not, and without touch even 300 leaves it at 359.
  for (auto [h, touch, y] : {std::tuple{459u, true, 96.0f}, {460u, true, 359.0f}, {300u, false, 359.0f}}) {
    DuelWorld t(h);
    touch::set_touch_active(touch);
    t.fight() = {.ours = "ann", .theirs = "bob", .our_score = 1, .their_score = 2, .window = true};
    t.frame();
    // The touch switch is shared by the whole process, so it is turned off as soon as the frame is
    // drawn.
    touch::set_touch_active(false);
    // Stays empty if no picture of the pane is found, so a window that was not drawn fails the
    // comparison instead of passing for a position.
    std::optional<float> top;
    for (auto [e, part, rect, image] : t.world().query<const ui::Part, const canvas::Virt, const engine::ImageNode>())
      if (part.pane == "duel_score") top = rect.y0;
    EXPECT_EQ(top, y) << h;
    EXPECT_THAT(t.pane_texts("duel_score"), testing::UnorderedElementsAre("1", "ann", "2", "bob"));
  }
  DuelWorld t;
  t.fight() = {.ours = "ann", .theirs = "bob", .our_score = 1, .their_score = 2, .window = true};
  t.frame();
  const auto drawn = t.pane_nodes("duel_score");
  t.frame();
  EXPECT_EQ(t.pane_nodes("duel_score"), drawn) << "no change: nothing spawned";
  t.fight().their_score = 3;
  t.frame();
  EXPECT_THAT(t.pane_texts("duel_score"), testing::Contains("3"));
  t.fight().window = false;
  t.frame();
  EXPECT_TRUE(t.pane_nodes("duel_score").empty());
  // Joined with a plain space both pairs would read "a b c", and a change from one to the other
  // would go undrawn. The key has to keep the names apart.
  EXPECT_NE(duel::score_key({.ours = "a b", .theirs = "c", .window = true}, false),
            duel::score_key({.ours = "a", .theirs = "b c", .window = true}, false));
  // With the window flag off the key is empty whatever the names are.
  EXPECT_EQ(duel::score_key({.ours = "a", .theirs = "b"}, true), "");
}

}  // namespace
