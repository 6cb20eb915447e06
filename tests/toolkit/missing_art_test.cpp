// Windows of several modules drawn once with every interface picture and once with none: without
// the pictures nothing is drawn that is not drawn with them (no plain boxes, lines or numbers of a
// window's own in a picture's place), every picture is left out, and each button whose picture is
// missing is a plain box with its word that still takes the clicks.
#include "audio_core/sound_state.hpp"
#include "canvas/canvas.hpp"
#include "cmdwin/command_state.hpp"
#include "cmdwin/command_window.hpp"
#include "engine/core/color.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "helper_core/helper.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_options.hpp"
#include "menu/menu_plugin.hpp"
#include "menu_ui/bar_menu.hpp"
#include "menu_ui/system_menu.hpp"
#include "party/windows.hpp"
#include "party_core/party.hpp"
#include "skills_core/skills.hpp"
#include "ui/art.hpp"
#include "ui/fields.hpp"
#include "ui/missing_art.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "web/news_feed.hpp"
#include "web/news_panel.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace orv;

std::optional<ui::ArtPixels> no_art(std::string_view) { return std::nullopt; }

struct Case {
  const char* window;
  std::vector<std::string> panes;
  std::function<void(toolkit_test::Toolkit&)> open;  // the resources the window reads, and the window opened
  void (*draw)(engine::World&);
  std::vector<std::string> words;  // words that boxes of buttons without their pictures carry
};

// What a node draws that is not a picture: where, its text and its fill.
using Drawn = std::tuple<float, float, float, float, std::string, std::optional<std::tuple<float, float, float, float>>>;

struct Drawing {
  std::multiset<Drawn> plain;          // the nodes that are not pictures nor a button's box
  std::size_t pictures = 0;            // nodes showing a picture
  std::map<std::string, bool> boxes;   // the boxes' words, and whether one with the word takes the clicks
};

Drawing draw(const Case& c, bool art) {
  toolkit_test::Toolkit t(false);
  t.world().insert_resource(ui::InterfaceArt{{}, art ? &toolkit_test::any_art : &no_art});
  c.open(t);
  t.world().run_system(c.draw);
  t.world().flush();
  Drawing run;
  for (const std::string& pane : c.panes)
    for (engine::Entity e : t.pane_nodes(pane)) {
      if (t.world().has<engine::ImageNode>(e)) {
        ++run.pictures;
        continue;
      }
      if (t.world().has<ui::StandInButton>(e)) {
        const auto* children = t.world().get<engine::Children>(e);
        const std::string word = children && !children->empty() ? t.world().get<engine::Text>((*children)[0])->text : "";
        run.boxes[word] = run.boxes[word] || t.world().has<engine::Interaction>(e);
        continue;
      }
      const canvas::Virt& v = *t.world().get<canvas::Virt>(e);
      const engine::Text* text = t.world().get<engine::Text>(e);
      std::optional<std::tuple<float, float, float, float>> fill;
      if (const auto* b = t.world().get<engine::BackgroundColor>(e))
        fill = std::tuple{b->color.r, b->color.g, b->color.b, b->color.a};
      run.plain.insert({v.x0, v.y0, v.x1, v.y1, text ? text->text : "", fill});
    }
  return run;
}

TEST(MissingArt, WindowsLeaveOutTheirPicturesAndKeepTheirButtonsAsLabelledBoxes) {
  const Case cases[] = {
      {"system menu",
       {"system menu"},
       [](toolkit_test::Toolkit& t) {
         t.world().insert_resource(menu::MenuOptions{});
         t.world().insert_resource(menu::GameOptions{});
         t.world().insert_resource(menu::MenuState{});
         t.world().insert_resource(audio::Volumes{});
         t.world().resource_mut<menu::MenuOptions>().menu_open = true;
       },
       menu_ui::draw_system_menu,
       {""}},
      {"bar menu",
       {"bar menu"},
       [](toolkit_test::Toolkit& t) {
         t.world().insert_resource(menu::MenuOptions{});
         t.world().resource_mut<menu::MenuOptions>().bar_menu_open = true;
       },
       menu_ui::draw_bar_menu,
       {}},
      {"news panel",
       {"news_icon", "news_badge", "news"},
       [](toolkit_test::Toolkit& t) {
         web::NewsFeed feed;
         feed.items.push_back({1, "head", "title", "body"});
         feed.received = feed.open = true;
         feed.canvas_right = 640.0f;
         t.world().insert_resource(std::move(feed));
       },
       web::paint_news,
       {"News", "x", "Close"}},
      {"command window",
       {std::string(cmdwin::kPane)},
       [](toolkit_test::Toolkit& t) {
         t.world().init_resource<cmdwin::Page>();
         t.world().init_resource<cmdwin::Armed>();
         t.world().resource_mut<ui::Panes>().open_right(cmdwin::kPane);
       },
       cmdwin::draw_command_window,
       {"Close", "Trade"}},
      {"party window",
       {"party"},
       [](toolkit_test::Toolkit& t) {
         canvas::Stats stats;
         stats.name = "Ann";
         t.world().insert_resource(stats);
         t.world().insert_resource(party::Party{{{"Ann", 50, 100, 0}, {"Bob", 100, 100, 1}}});
         t.world().resource_mut<ui::Panes>().open_right("party");
       },
       party::draw_party_window,
       {"Close", "x"}},
      {"settings window",
       {std::string(helper_ui::kPane)},
       [](toolkit_test::Toolkit& t) {
         t.world().init_resource<helper::Setup>();
         t.world().init_resource<helper::Helper>();
         t.world().init_resource<helper_ui::Ui>();
         t.world().init_resource<skills::Skills>();
         t.world().insert_resource(engine::Time{});
         t.world().resource_mut<ui::Panes>().open_right(helper_ui::kPane);
       },
       helper_ui::draw_settings_window,
       {"Close", "+", "-"}},
      {"wide settings panel",
       {std::string(helper_ui::kPane)},
       [](toolkit_test::Toolkit& t) {
         t.world().init_resource<helper::Setup>();
         t.world().init_resource<helper::Helper>();
         t.world().insert_resource(helper_ui::Ui{});
         t.world().resource_mut<helper_ui::Ui>().wide = helper_ui::wide_panel_placement(640.0f, 1.0f, 0.0f, 0.0f, 7.0f);
         t.world().init_resource<skills::Skills>();
         t.world().insert_resource(engine::Time{});
         t.world().resource_mut<ui::Panes>().open_right(helper_ui::kPane);
       },
       helper_ui::draw_settings_window,
       {"Close", "+", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const Drawing with = draw(c, true), without = draw(c, false);
    EXPECT_GT(with.pictures, 0u) << "the fixture: the window draws pictures";
    EXPECT_TRUE(with.boxes.empty());
    EXPECT_EQ(without.pictures, 0u);
    EXPECT_EQ(without.plain, with.plain) << "without its pictures the window draws only what it draws with them";
    for (const std::string& word : c.words) {
      const auto box = without.boxes.find(word);
      if (box == without.boxes.end()) ADD_FAILURE() << "no box with the word \"" << word << "\"";
      else EXPECT_TRUE(box->second) << "the box \"" << word << "\" takes no clicks";
    }
  }
}

}  // namespace
