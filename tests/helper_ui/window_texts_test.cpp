// The settings window's texts as its draw system lays them out: the classic layout's labelled
// buttons at label size 7.5 centred on their buttons, its tab labels and the obtaining tab's
// notes, and the wide panel's grey notes in the panel's grey.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "helper_core/helper.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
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
#include <string>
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
    t.world().run_system(helper_ui::draw_settings_window);
    t.world().flush();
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
