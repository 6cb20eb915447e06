// The settings window as its draw system lays it out: the classic layout's labelled buttons at
// label size 7.5 centred on their buttons, its tab labels and the obtaining tab's notes, the
// named-items list's bordered back, the attack picker's columns, the golden switch, closing with
// the popup open, and the wide panel's grey notes in the panel's grey.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "helper_core/helper.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "shell/test_env.hpp"
#include "skills_core/skills.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace orv;

struct DrawnText {
  canvas::Virt at;
  float scale = 1.0f;
  engine::Color colour;
};

struct Window {
  toolkit_test::Toolkit t{false};

  explicit Window(std::uint8_t tab, bool wide = false) {
    t.world().insert_resource(ui::InterfaceArt{{}, &toolkit_test::any_art});
    t.world().init_resource<helper::Setup>();
    t.world().init_resource<helper::Helper>().on = true;  // the home line's Set button shows
    t.world().init_resource<skills::Skills>();
    t.world().insert_resource(engine::Time{});
    helper_ui::Ui ui;
    ui.tab = tab;
    if (wide) ui.wide = helper_ui::wide_panel_placement(640.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    t.world().insert_resource(ui);
    t.world().resource_mut<ui::Panes>().open_right(helper_ui::kPane);
    redraw();
  }

  void redraw() {
    t.world().run_system(helper_ui::draw_settings_window);
    t.world().flush();
  }

  // Every filled rectangle of the window, relative to its left edge, with its colour.
  std::vector<std::pair<canvas::Virt, engine::Color>> fills() {
    std::vector<std::pair<canvas::Virt, engine::Color>> out;
    for (engine::Entity e : t.pane_nodes(helper_ui::kPane))
      if (const auto* back = t.world().get<engine::BackgroundColor>(e)) {
        canvas::Virt at = *t.world().get<canvas::Virt>(e);
        at.x0 -= 450, at.x1 -= 450;
        out.emplace_back(at, back->color);
      }
    return out;
  }

  // Every text of the window by its words.
  std::multimap<std::string, DrawnText> texts() {
    std::multimap<std::string, DrawnText> out;
    for (engine::Entity e : t.pane_nodes(helper_ui::kPane)) {
      const auto* text = t.world().get<engine::Text>(e);
      if (!text) continue;
      const auto* scale = t.world().get<canvas::FontScale>(e);
      out.emplace(text->text,
                  DrawnText{*t.world().get<canvas::Virt>(e), scale ? scale->value : 1.0f, t.world().get<engine::TextColor>(e)->color});
    }
    return out;
  }
};

TEST(HelperWindowTexts, TheClassicButtonsTabsAndNotesKeepTheirSizes) {
  struct Label {
    std::uint8_t tab;
    const char* words;
    float top, scale;
    std::optional<std::pair<float, float>> across = std::nullopt;  // left (from the window's edge) and width
  };
  // A labelled button's label sits at its top + (height - 9) / 2 at scale 0.75; a tab's at 54; a
  // mode button's at 134; the obtaining tab's notes at 0.75, its column heads at 0.55 over their
  // columns.
  for (const Label& l : {Label{0, "Setting", 94 + 7.5f, 0.75f}, Label{0, "Set", 161 + 4.0f, 0.75f},
                         Label{0, "Stand", 134, 1.0f, std::pair{21.0f, 36.0f}}, Label{0, "Follow", 134, 1.0f},
                         Label{1, "Least +", 192, 0.55f, std::pair{92.0f, 30.0f}}, Label{1, "Skill", 192, 0.55f, std::pair{111.0f, 29.0f}},
                         Label{0, "Reset", 390 + 8.5f, 0.75f}, Label{0, "Save", 390 + 8.5f, 0.75f},
                         Label{0, "Hunting", 54, 1.0f}, Label{0, "Obtaining", 54, 1.0f}, Label{1, "Buff", 54, 1.0f},
                         Label{1, "Add", 269 + 7.5f, 0.75f}, Label{1, "Delete", 269 + 7.5f, 0.75f},
                         Label{1, "Mends gear", 96, 0.75f}, Label{1, "half durability", 105, 0.75f}}) {
    Window w(l.tab);
    const auto texts = w.texts();
    const auto [first, end] = texts.equal_range(l.words);
    ASSERT_NE(first, end) << l.words;
    // The words at their place, and every text of those words at its size.
    EXPECT_TRUE(std::any_of(first, end, [&](const auto& t) {
      return std::abs(t.second.at.y0 - l.top) < 1e-4f &&
             (!l.across || (std::abs(t.second.at.x0 - 450 - l.across->first) < 1e-4f &&
                            std::abs(t.second.at.width() - l.across->second) < 1e-4f));
    })) << l.words;
    for (auto it = first; it != end; ++it) EXPECT_FLOAT_EQ(it->second.scale, l.scale) << l.words;
  }
}

// Gather without an area basic skill: the classic stack row's label dims as the wide stepper's
// text does, and its buttons take no clicks.
TEST(HelperWindowTexts, TheStackRowDimsWithoutAnAreaSkill) {
  for (const bool wide : {false, true}) {
    Window w(0, wide);
    helper::Setup& s = w.t.world().resource_mut<helper::Setup>();
    s.home = false;
    s.gather = true;
    w.t.world().run_system(helper_ui::draw_settings_window);
    w.t.world().flush();
    const auto texts = w.texts();
    const auto it = texts.find("Stack 5");
    ASSERT_NE(it, texts.end()) << wide;
    EXPECT_EQ(it->second.colour, engine::Color::linear_rgba(0.47f, 0.47f, 0.47f, 1)) << wide;
  }
}

// The toolkit's click record goes on the small controls (checks, ticks, tabs, scroll buttons, the
// close button) and not on the labelled buttons or the named-items rows, in both layouts.
TEST(HelperWindowClicks, TheLabelledButtonsAndNameRowsCarryNoClickRecord) {
  for (const bool wide : {false, true}) {
    Window w(1, wide);
    helper::Setup& s = w.t.world().resource_mut<helper::Setup>();
    s.pick_named = true;
    s.names = {"Short Sword"};
    s.gear_rows[0].on = 1;
    w.redraw();
    std::map<std::string, bool> clicks;  // action text -> the node carries the record
    for (engine::Entity e : w.t.pane_nodes(helper_ui::kPane))
      if (const auto* ctl = w.t.world().get<helper_ui::Ctl>(e))
        clicks[helper_ui::action_text(ctl->action)] = w.t.world().get<ui::Clicks>(e) != nullptr;
    for (const auto& [action, carries] : std::initializer_list<std::pair<const char*, bool>>{
             {"Add", false}, {"Delete", false}, {"Row(0)", false}, {"Save", false}, {"Reset", false},
             {"Flag(Jewel)", true}, {"Flag(Tick(0, 0))", true}, {"Scroll(1)", true}, {"Tab(0)", true}, {"Close", true}}) {
      const auto it = clicks.find(action);
      ASSERT_NE(it, clicks.end()) << action << (wide ? " wide" : " classic");
      EXPECT_EQ(it->second, carries) << action << (wide ? " wide" : " classic");
    }
  }
}

// With "Pick all" on, the obtaining tab's other pick checks, the item-class rows with their ticks,
// the named-items entry, its buttons, rows and scroll buttons take no clicks; "Pick all" does.
TEST(HelperWindowClicks, PickAllLeavesOnlyItselfClickableInThePickBoxes) {
  for (const bool wide : {false, true}) {
    for (const bool all : {false, true}) {
      Window w(1, wide);
      helper::Setup& s = w.t.world().resource_mut<helper::Setup>();
      s.pick_all = all;
      s.pick_named = true;
      s.names = {"Short Sword"};
      s.gear_rows[0].on = 1;
      w.redraw();
      std::set<std::string> clickable;
      for (engine::Entity e : w.t.pane_nodes(helper_ui::kPane))
        if (const auto* ctl = w.t.world().get<helper_ui::Ctl>(e)) clickable.insert(helper_ui::action_text(ctl->action));
      const std::string where = std::string(wide ? "wide" : "classic") + (all ? ", pick all" : "");
      EXPECT_TRUE(clickable.contains("Flag(PickAll)")) << where;
      EXPECT_TRUE(clickable.contains("Flag(Repair)")) << where;
      for (const char* action : {"Flag(Jewel)", "Flag(Exc)", "Flag(Set)", "Flag(Pelk)", "Flag(Extra)", "Flag(Row(0))", "Flag(Row(3))",
                                 "Flag(Tick(0, 0))", "Flag(Tick(0, 2))", "Add", "Delete", "Row(0)", "Scroll(-1)", "Scroll(1)"})
        EXPECT_EQ(clickable.contains(action), !all) << action << " (" << where << ")";
    }
  }
}

// The wide panel's bottom-left button starts and stops the helper: "Start" while it is off,
// "Stop" while it runs, sending Play either way.
TEST(HelperWidePanel, TheStartStopButtonFollowsTheHelper) {
  for (const bool on : {true, false}) {
    Window w(0, true);
    w.t.world().resource_mut<helper::Helper>().on = on;
    w.redraw();
    const auto texts = w.texts();
    EXPECT_EQ(texts.count("Stop"), on ? 1u : 0u);
    EXPECT_EQ(texts.count("Start"), on ? 0u : 1u);
    std::size_t plays = 0;
    for (engine::Entity e : w.t.pane_nodes(helper_ui::kPane))
      if (const auto* ctl = w.t.world().get<helper_ui::Ctl>(e); ctl && ctl->action.kind == helper_ui::ActionKind::Play) ++plays;
    EXPECT_EQ(plays, 1u) << on;
  }
}

// The classic named-items list: a black back at alpha 0.549 with a 1-unit border round it.
TEST(HelperWindowTexts, TheNamedItemsListHasABorderedBack) {
  Window w(1);
  const auto fills = w.fills();
  const auto drawn = [&](canvas::Virt at) {
    return std::any_of(fills.begin(), fills.end(), [&](const auto& f) {
      return std::abs(f.first.x0 - at.x0) < 1e-3f && std::abs(f.first.y0 - at.y0) < 1e-3f &&
             std::abs(f.first.x1 - at.x1) < 1e-3f && std::abs(f.first.y1 - at.y1) < 1e-3f && f.second.a > 0.0f;
    });
  };
  EXPECT_TRUE(drawn({21, 292, 141, 329})) << "the back";
  for (const canvas::Virt edge : {canvas::Virt{21, 292, 141, 293}, canvas::Virt{21, 328, 141, 329}, canvas::Virt{21, 292, 22, 329},
                                  canvas::Virt{140, 292, 141, 329}})
    EXPECT_TRUE(drawn(edge)) << edge.x0 << ", " << edge.y0 << " to " << edge.x1 << ", " << edge.y1;
}

// An attack-row picker of 12 entries (the empty one and the 11 learned skills of use kind 0, 3 or
// 4, in the learned order) fills a column of 10 just left of the window and two entries of a
// second column 32 units further left, alternating below and above the centre 171.
TEST(HelperClassicWindow, TheAttackPickerGrowsLeftwardsInColumnsOfTen) {
  Window w(0);
  skills::Skills& skills = w.t.world().resource_mut<skills::Skills>();
  for (const std::uint16_t n : {1, 2, 3, 4, 7, 11, 8, 9, 10, 12, 5, 16})  // 16 is a buff
    skills.learned.push_back({static_cast<std::uint8_t>(skills.learned.size()), n});
  w.t.world().resource_mut<helper_ui::Ui>().picker = std::pair<std::uint8_t, std::uint8_t>{0, 0};
  w.redraw();
  std::vector<std::tuple<std::int32_t, float, float>> boxes;  // the skill, x, y
  for (engine::Entity e : w.t.pane_nodes(helper_ui::kPane))
    if (const auto* ctl = w.t.world().get<helper_ui::Ctl>(e); ctl && ctl->action.kind == helper_ui::ActionKind::Choose) {
      const canvas::Virt at = *w.t.world().get<canvas::Virt>(e);
      EXPECT_EQ(at.width(), 32.0f);
      EXPECT_EQ(at.height(), 38.0f);
      boxes.emplace_back(ctl->action.a, at.x0, at.y0);
    }
  std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return std::get<2>(a) < std::get<2>(b); });
  std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return std::get<1>(a) > std::get<1>(b); });
  const std::vector<std::tuple<std::int32_t, float, float>> want{
      {9, 418, 19},   {11, 418, 57},  {4, 418, 95},   {2, 418, 133},  {0, 418, 171},  {1, 418, 209},
      {3, 418, 247},  {7, 418, 285},  {8, 418, 323},  {10, 418, 361}, {12, 386, 171}, {5, 386, 209}};
  EXPECT_EQ(boxes, want);
}

// ORV_HELPER_GOLDEN present with any value makes the hero a golden member, an empty one and one
// that is not text included: the cost line says so.
TEST(HelperClassicWindow, TheGoldenSwitchCountsWhateverItHolds) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "\xff"}) {
    orv::test::ScopedEnv env;
    if (value) env.set("ORV_HELPER_GOLDEN", value);
    else env.unset("ORV_HELPER_GOLDEN");
    Window w(0);
    const std::vector<std::string> texts = w.t.pane_texts(helper_ui::kPane);
    const bool golden = std::any_of(texts.begin(), texts.end(),
                                    [](const std::string& t) { return t.find("(Golden Member -20%)") != std::string::npos; });
    EXPECT_EQ(golden, value != nullptr) << (value ? value : "unset");
  }
}

// Closing the window while its popup is open takes the nodes of both panes away in the same
// frame; opening it again draws it afresh, without the popup.
TEST(HelperClassicWindow, ClosingWithThePopupOpenClearsBothPanes) {
  Window w(0);
  w.t.world().resource_mut<helper_ui::Ui>().popup = std::pair<std::uint8_t, std::uint8_t>{0, 0};
  w.t.world().resource_mut<ui::Panes>().open(helper_ui::kPopupPane, 260, 0, 190, 429);
  w.redraw();
  const std::vector<std::string> popup = w.t.pane_texts(helper_ui::kPopupPane);
  ASSERT_NE(std::find(popup.begin(), popup.end(), "Auto Recovery"), popup.end());
  helper_ui::close_settings_window(w.t.world());
  w.redraw();
  EXPECT_TRUE(w.t.pane_nodes(helper_ui::kPane).empty());
  EXPECT_TRUE(w.t.pane_nodes(helper_ui::kPopupPane).empty());
  w.t.world().resource_mut<ui::Panes>().open_right(helper_ui::kPane);
  w.redraw();
  EXPECT_FALSE(w.t.pane_nodes(helper_ui::kPane).empty());
  EXPECT_TRUE(w.t.pane_nodes(helper_ui::kPopupPane).empty());
}

TEST(HelperWindowTexts, TheWidePanelsNotesAreInItsGrey) {
  struct Note {
    std::uint8_t tab;
    const char* words;
  };
  for (const Note& n : {Note{0, "It's every swing or cast"}, Note{1, "Mends gear half durability"}, Note{1, "0 / 12 names"},
                        Note{2, "Cast on you whenever one runs low."}}) {
    Window w(n.tab, true);
    const auto texts = w.texts();
    const auto it = texts.find(n.words);
    ASSERT_NE(it, texts.end()) << n.words;
    EXPECT_EQ(texts.count(n.words), 1u) << n.words;
    EXPECT_EQ(it->second.colour, engine::Color::linear_rgba(0.71f, 0.71f, 0.71f, 1)) << n.words;
  }
}

}  // namespace
