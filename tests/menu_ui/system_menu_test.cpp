// The system menu on a short touch screen grows so a finger can hit its rows.
#include "canvas/canvas.hpp"
#include "engine/ui/text.hpp"
#include "menu_ui/system_menu.hpp"
#include "menu_world.hpp"
#include "web/news_feed.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orv::menu_ui {
namespace {

TEST(SystemMenu, GrowsOnAShortTouchScreenWithinTheScreen) {
  // Rows are 30 units high and should reach 44 pixels, a factor of 1.467. The box of 282 units
  // allows only 400 / 282 = 1.418, and the smaller factor wins.
  const MenuGrowth landscape = menu_growth(true, 400, 1, 0);
  EXPECT_TRUE(landscape.enlarged);
  EXPECT_NEAR(landscape.k, 400.0f / 282.0f, 1e-4) << "the 282-unit box must fit (44/30 is larger)";
  EXPECT_FLOAT_EQ(landscape.centre_y, 200.0f);
  // At scale 0.5 a row is 15 pixels high, so it needs 44 / 15 = 2.93. The box is only 141 pixels
  // high and leaves room for that.
  EXPECT_FLOAT_EQ(menu_growth(true, 450, 0.5f, 20).k, 44.0f / 15.0f) << "a row of 44 logical pixels";
  // At scale 2 a row already has 60 pixels; the factor would come out below 1 and is held there.
  EXPECT_FLOAT_EQ(menu_growth(true, 400, 2, 0).k, 1.0f) << "never smaller";
  EXPECT_FALSE(menu_growth(false, 400, 1, 0).enlarged) << "a mouse needs no growth";
  EXPECT_FALSE(menu_growth(true, 460, 1, 0).enlarged);
}

// The badge's count and where it stands, or none when the menu shows no badge.
std::optional<std::pair<std::string, canvas::Virt>> news_badge(engine::World& world) {
  world.run_system(draw_system_menu);
  world.flush();
  for (auto [e, t, v] : world.query<const engine::Text, const canvas::Virt>())
    if (t.text == "9+" || (t.text.size() == 1 && t.text[0] >= '1' && t.text[0] <= '9')) return std::pair{t.text, v};
  return std::nullopt;
}

TEST(SystemMenu, TheNewsEntryCarriesTheUnreadCount) {
  engine::World world;
  menu_ui_test::insert_options(world);
  world.resource_mut<menu::MenuOptions>().menu_open = true;
  web::NewsFeed feed;
  for (std::uint32_t id = 1; id <= 3; ++id) feed.items.push_back({id, "head", "title", "body"});
  // Items with an id above this one are unread: here 2 and 3.
  feed.seen = 1;
  world.insert_resource(feed);
  const auto badge = news_badge(world);
  ASSERT_TRUE(badge) << "two items are newer than the seen one";
  EXPECT_EQ(badge->first, "2");
  EXPECT_NEAR(badge->second.x0, 364.5f, 0.01f);
  // Entries are 30 units apart from y 123 and News is the fifth, so its top is at 243; the badge's
  // text starts 3 units higher, at 240.
  EXPECT_NEAR(badge->second.y0, 123.0f + 4 * 30.0f + 2.0f - 6.5f + 1.5f, 0.01f) << "over the News entry's top";

  // Ids 2 to 12 make eleven unread items, more than the one digit the badge has room for.
  for (std::uint32_t id = 4; id <= 12; ++id) world.resource_mut<web::NewsFeed>().items.push_back({id, "h", "t", "b"});
  EXPECT_EQ(news_badge(world)->first, "9+") << "the list changed, so the menu is drawn again";
  // 12 is the newest id. Only the seen mark changes this time, and that too must redraw the menu.
  world.resource_mut<web::NewsFeed>().seen = 12;
  EXPECT_FALSE(news_badge(world)) << "nothing unread, no badge";
}

}  // namespace
}  // namespace orv::menu_ui
