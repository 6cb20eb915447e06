// The interface's one drawing order: every node's rank from its layer and its window's place, the
// covers of the windows, the raise of a pressed window, where the item models of a lower window
// must not show, and where a window has the pointer.
#include "canvas/stacking.hpp"
#include "canvas/world_text.hpp"
#include "engine/ui/node.hpp"
#include "toolkit_fixture.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/stacking.hpp"
#include "ui/window_covers.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace {

using namespace orv::ui;
using orv::canvas::Layer;
using orv::canvas::Virt;
using toolkit_test::Toolkit;

// Draws a few nodes of a pane over (x, y, w, h), their own z spread over `z` .. `z` + 9.
void draw(Toolkit& t, std::string_view pane, Rect r, std::int32_t z) {
  static std::string_view s_pane;
  static Rect s_rect;
  static std::int32_t s_z;
  s_pane = pane, s_rect = r, s_z = z;
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, s_pane);
    p.fill(s_rect, engine::colors::black, s_z);
    p.plain_label("text", {s_rect.x, s_rect.y, s_rect.w}, engine::colors::white, Justify::Left, s_z + 9);
  });
  t.world().flush();
}

// A pane's see-through body over (x, y, w, h): the flat window frame's black at 70 %.
void draw_body(Toolkit& t, std::string_view pane, Rect r) {
  static std::string_view s_pane;
  static Rect s_rect;
  s_pane = pane, s_rect = r;
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, s_pane);
    p.fill(s_rect, rgb255(0, 0, 0, 0.702f * 255.0f), 1);
  });
  t.world().flush();
}

// The rank every node of a pane has; fails when the pane's nodes disagree.
std::int64_t pane_rank(Toolkit& t, std::string_view pane) {
  std::set<std::int64_t> ranks;
  for (engine::Entity e : t.pane_nodes(pane)) {
    const auto* rank = t.world().get<engine::StackRank>(e);
    EXPECT_NE(rank, nullptr) << pane;
    if (rank) ranks.insert(rank->value);
  }
  EXPECT_EQ(ranks.size(), 1u) << pane << ": a window is ranked as one";
  return ranks.empty() ? 0 : *ranks.begin();
}

std::int64_t rank_of(Toolkit& t, engine::Entity e) {
  const auto* rank = t.world().get<engine::StackRank>(e);
  EXPECT_NE(rank, nullptr);
  return rank ? rank->value : 0;
}

TEST(Stacking, LabelsHudWindowsBoxesAndTipsStackInThatOrderAndWindowsStayWhole) {
  Toolkit t;
  Panes& panes = t.world().resource_mut<Panes>();
  panes.open("guild", 450, 0, 190, 429);
  panes.open("chat_room0", 300, 200, 250, 150);
  draw(t, "guild", {450, 0, 190, 429}, 1);         // z 1..10
  draw(t, "chat_room0", {300, 200, 250, 150}, 33);  // z 33..42, above the menu's own z
  draw(t, "system menu", {205, 100, 230, 282}, 30);
  draw(t, "news_badge", {600, 440, 20, 20}, 90);    // a HUD pane, never in the pane list
  const engine::Entity label = t.world().spawn(engine::Node{}, orv::canvas::WorldText{}, engine::GlobalZIndex{100});
  const engine::Entity tip = t.world().spawn(engine::Node{}, orv::canvas::InLayer{Layer::Tips});
  t.frame();

  const std::int64_t guild = pane_rank(t, "guild"), room = pane_rank(t, "chat_room0"), menu = pane_rank(t, "system menu");
  const std::int64_t badge = pane_rank(t, "news_badge");
  EXPECT_LT(rank_of(t, label), badge);
  EXPECT_LT(badge, guild);
  EXPECT_LT(guild, room);
  EXPECT_LT(room, menu);
  EXPECT_LT(menu, rank_of(t, tip));
  EXPECT_EQ(orv::canvas::rank_layer(guild), Layer::Windows);
  EXPECT_EQ(orv::canvas::rank_layer(rank_of(t, label)), Layer::WorldLabels);

  // The docked windows appear later: over both panes; the guild window opened again: over them all.
  const engine::Entity docked = t.world().spawn(engine::Node{}, Virt{450, 0, 640, 429}, WindowOf{kDockedWindows});
  t.frame();
  EXPECT_GT(rank_of(t, docked), room);
  t.world().resource_mut<Panes>().open("guild", 450, 0, 190, 429);
  t.frame();
  EXPECT_GT(pane_rank(t, "guild"), rank_of(t, docked));
  EXPECT_LT(pane_rank(t, "guild"), pane_rank(t, "system menu"));

  // The options window has no pane, yet it is a window: drawn now, it comes over the others; a room
  // the server opens beneath the open windows stays under it.
  draw(t, "options", {225, 5, 190, 289}, 1);
  t.frame();
  EXPECT_EQ(orv::canvas::rank_layer(pane_rank(t, "options")), Layer::Windows);
  EXPECT_GT(pane_rank(t, "options"), pane_rank(t, "guild"));
  t.world().resource_mut<Panes>().open_beneath("chat_room1", 100, 100, 250, 170);
  draw(t, "chat_room1", {100, 100, 250, 170}, 33);
  t.frame();
  EXPECT_LT(pane_rank(t, "chat_room1"), pane_rank(t, "options"));
  EXPECT_LT(pane_rank(t, "options"), pane_rank(t, "system menu"));
}

// Each window and box gets one cover at its rectangle and rank, hiding from the world's labels
// up; the full map, drawn over the whole world, hides nothing; a closed window's cover goes. A
// window whose body is see-through (the flat frame's black at 70 %) hides only what is ranked
// below the windows, so the windows beneath it show dimmed; a see-through strip over less than half
// of a window leaves it opaque.
TEST(Stacking, EachWindowAndBoxCoversWhatLiesBeneathIt) {
  Toolkit t;
  Panes& panes = t.world().resource_mut<Panes>();
  panes.open("friends", 390, 259, 250, 170);
  panes.open("map", 0, 0, 640, 430);
  panes.open("letter_read", 100, 100, 200, 180);
  panes.open("quest", 300, 0, 100, 100);
  draw(t, "friends", {390, 259, 250, 170}, 9);
  draw(t, "map", {0, 0, 640, 430}, 1);
  draw(t, "msgbox", {205, 100, 230, 117}, 80);
  draw_body(t, "letter_read", {100, 100, 200, 180});
  draw_body(t, "quest", {300, 0, 100, 40});
  t.frame();
  t.frame();
  constexpr std::int64_t kOpaque = std::numeric_limits<std::int64_t>::max();
  const auto covers = [&] {
    std::map<std::string_view, std::tuple<Virt, std::int64_t, std::int64_t>> out;
    for (auto [e, of, rect, rank, cover] :
         t.world().query<const CoverOf, const Virt, const engine::StackRank, const engine::UiCover>()) {
      EXPECT_EQ(cover.floor, orv::canvas::layer_rank(Layer::WorldLabels));
      EXPECT_TRUE(out.emplace(of.window, std::tuple{rect, rank.value, cover.ceiling}).second) << "one cover a window";
    }
    return out;
  };
  auto now = covers();
  ASSERT_EQ(now.size(), 4u);
  EXPECT_EQ(now.at("friends"), (std::tuple{Virt::from_rect(390, 259, 250, 170), pane_rank(t, "friends"), kOpaque}));
  EXPECT_EQ(now.at("msgbox"), (std::tuple{Virt::from_rect(205, 100, 230, 117), pane_rank(t, "msgbox"), kOpaque}));
  EXPECT_EQ(now.at("letter_read"), (std::tuple{Virt::from_rect(100, 100, 200, 180), pane_rank(t, "letter_read"),
                                               orv::canvas::layer_rank(Layer::Windows)}));
  EXPECT_EQ(std::get<2>(now.at("quest")), kOpaque) << "a see-through strip makes no see-through window";
  t.world().resource_mut<Panes>().close("friends");
  t.frame();
  t.frame();
  now = covers();
  EXPECT_EQ(now.size(), 3u);
  EXPECT_EQ(now.count("friends"), 0u);
}

TEST(Stacking, APressRaisesTheWindowUnderItButNotThroughABox) {
  Toolkit t;
  Panes& panes = t.world().resource_mut<Panes>();
  panes.open("friends", 100, 100, 200, 200);
  panes.open("letter_read", 200, 150, 200, 200);
  draw(t, "friends", {100, 100, 200, 200}, 5);
  draw(t, "letter_read", {200, 150, 200, 200}, 5);
  t.frame();
  auto top = [&] { return t.world().resource<Panes>().entries.back().name; };
  ASSERT_EQ(top(), "letter_read");

  struct Case {
    float x, y;
    bool with_menu;
    std::string_view top_after;
  };
  const Case cases[] = {
      {250, 250, false, "letter_read"},  // on the top window: nothing moves
      {120, 120, false, "friends"},      // on the lower window's free part: it comes up
      {350, 320, false, "letter_read"},  // and back
      {120, 120, true, "letter_read"},   // the system menu lies over that point: no window under it comes up
      {20, 20, false, "letter_read"},    // on no window
  };
  for (const Case& c : cases) {
    if (c.with_menu) {
      draw(t, "system menu", {100, 100, 60, 60}, 30);
      t.frame();
    }
    t.pointer(c.x, c.y);
    t.mouse(engine::ButtonState::Pressed);
    t.mouse(engine::ButtonState::Released);  // a quick click: both in one frame
    t.frame();
    t.frame();
    EXPECT_EQ(top(), c.top_after) << c.x << "," << c.y;
  }
}

TEST(Stacking, ACellIsCoveredOnlyByAWindowRankedAboveItsOwn) {
  Panes panes;
  panes.open("friends", 390, 259, 250, 170);
  panes.open("market", 0, 0, 450, 429);
  std::vector<OffListWindow> off = {{kDockedWindows, 0, {450, 0, 640, 429}}};  // up before both panes
  WindowStack stack;
  stack.order = window_order(panes, off);
  const std::int64_t docked = stack.rank_of(kDockedWindows), market = stack.rank_of("market");
  ASSERT_LT(docked, stack.rank_of("friends"));
  ASSERT_LT(stack.rank_of("friends"), market);
  struct Case {
    std::int64_t rank;
    Virt cell;
    bool covered;
  };
  const Case cases[] = {
      {docked, {460, 300, 480, 320}, true},   // under the friends window
      {docked, {460, 20, 480, 40}, false},    // the bag's top rows are free
      {docked, {440, 20, 460, 40}, true},     // a cell half under the market's edge
      {market, {100, 100, 120, 120}, false},  // the market's own picture: nothing above it there
      {0, {10, 440, 30, 460}, false},         // a quick slot in the bar, below every window
  };
  for (const Case& c : cases) EXPECT_EQ(stack.covered_above(c.rank, c.cell), c.covered) << c.cell.x0 << "," << c.cell.y0;
  // In the client the market has no pane: it is drawn in the docked column, and its pictures
  // (the rows' and the sell slot's) stand with the docked windows, not under them.
  Panes only_friends;
  only_friends.open("friends", 390, 259, 250, 170);
  WindowStack side;
  side.order = window_order(only_friends, {{kDockedWindows, 0, {70, 0, 640, 429}}});
  for (const std::string_view pane : {"market", "market_slot"}) {
    SCOPED_TRACE(pane);
    EXPECT_EQ(side.rank_of(pane), side.rank_of(kDockedWindows));
    EXPECT_FALSE(side.covered_above(side.rank_of(pane), {125, 80, 205, 144})) << "hidden by its own window";
    EXPECT_TRUE(side.covered_above(side.rank_of(pane), {460, 300, 480, 320})) << "the friends window lies over it";
  }
}

// A window has the pointer where no window or box ranked above it holds the point; a tip over it
// does not count, nor does a window beneath it. The HUD's panes have it only off every window.
TEST(Stacking, AWindowHasThePointerWhereNothingRankedAboveItHoldsThePoint) {
  Panes panes;
  panes.open("chat_win", 8, 50, 480, 340);
  panes.open("item help", 300, 200, 100, 50);
  WindowStack stack;
  stack.order = window_order(panes, {{kDockedWindows, 0, {70, 0, 640, 429}}});
  stack.order.push_back({"msgbox", Layer::Boxes, orv::canvas::layer_rank(Layer::Boxes), {205, 100, 435, 217}});
  struct Case {
    std::string_view window;
    float x, y;
    bool covered;
  };
  const Case cases[] = {
      {"market", 160, 300, true},     // the market, drawn in the docked column, under the chat window
      {"market", 550, 300, false},    // the docked column beside the chat window
      {"chat_win", 160, 300, false},  // the chat window itself
      {"chat_win", 320, 220, false},  // a tip over it takes nothing
      {"chat_win", 300, 150, true},   // the message box over it
      {"party", 160, 300, true},      // a HUD pane under a window
      {"party", 600, 440, false},     // and off every window
  };
  for (const Case& c : cases) EXPECT_EQ(stack.covered_at(c.window, c.x, c.y), c.covered) << c.window << " " << c.x << "," << c.y;
}

}  // namespace
