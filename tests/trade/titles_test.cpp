// The store titles over sellers, the trade window's drawing and the accept-lock tint.
#include "actors/actor.hpp"
#include "canvas/world_text.hpp"
#include "chat/balloons.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "trade/components.hpp"
#include "trade/store_titles.hpp"
#include "trade/trade_window.hpp"
#include "trade_rig.hpp"
#include "ui/painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace trade_test {
namespace {

using orv::trade::split_title;
using orv::trade::wrap_speech;

TEST(TradeTitles, SplitAndWrap) {
  EXPECT_EQ(split_title("Cheap swords and shields"), "Cheap swords\nand shields");
  EXPECT_EQ(split_title("Swords"), "Swords");
  EXPECT_EQ(split_title("Swordsandmore x"), "Swordsandmore\nx");
  EXPECT_EQ(wrap_speech("buy my fine swords now", 10), "buy my\nfine\nswords now");
  EXPECT_EQ(wrap_speech("  a   b  ", 10), "a b");
}

orv::actors::Actor player(std::uint16_t index, std::string name) {
  orv::actors::Actor a;
  a.kind = orv::actors::ActorKind::Player;
  a.index = index;
  a.name = std::move(name);
  return a;
}

TEST(TradeTitles, SellersInViewGetBoxesThatBrowseTheirStore) {
  TradeRig rig;
  rig.world().spawn(player(7, "Ivo"));
  orv::actors::Actor dead = player(8, "Ardo");
  dead.dying = true;
  rig.world().spawn(std::move(dead));
  orv::actors::Actor monster;
  monster.index = 9;
  rig.world().spawn(std::move(monster));
  rig.store().titles = {{7, "Cheap swords"}, {8, "Axes"}, {9, "Bones"}};
  rig.frame();
  rig.frame();
  const auto boxes = rig.with<orv::trade::Title>();
  ASSERT_EQ(boxes.size(), 1u);
  const auto* title = rig.world().get<orv::trade::Title>(boxes[0]);
  EXPECT_EQ(title->name, std::optional<std::string>("Ivo"));
  const auto* anchor = rig.world().get<orv::canvas::WorldText>(boxes[0]);
  EXPECT_EQ(anchor->offset.y, -16.0f);
  // Pressed: a Social Buy for that seller.
  rig.set_interaction(boxes[0], engine::Interaction::Pressed);
  rig.frame();
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<orv::net::Packet>{cat({{0xC3, 0x10, 0x3F, 0x05, 0x00, 0x07}, name10("Ivo")})});
  // Hidden titles remove every box in the same frame.
  rig.social(orv::ui::SocialAction::StoreTitles, 0, {}, false);
  rig.frame();
  rig.frame();
  EXPECT_TRUE(rig.with<orv::trade::Title>().empty());
}

// A seller speaking: his line shows once, under his title in the box, and his balloon is told so.
TEST(TradeTitles, ASpeakingSellersLineShowsUnderHisTitle) {
  TradeRig rig;
  const engine::Entity ivo = rig.world().spawn(player(7, "Ivo"));
  const engine::Entity ardo = rig.world().spawn(player(8, "Ardo"));
  orv::chat::Balloon said;
  said.rows = {{"fine swords here", 100.0f}};
  said.speaker = ivo;
  const engine::Entity his = rig.world().spawn(said);
  said.speaker = ardo;
  const engine::Entity other = rig.world().spawn(said);
  rig.store().titles = {{7, "Cheap swords"}};
  rig.frame();
  rig.frame();
  const auto boxes = rig.with<orv::trade::Title>();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(rig.world().get<orv::trade::Title>(boxes[0])->speech, "fine swords here");
  EXPECT_TRUE(rig.world().get<orv::chat::Balloon>(his)->under_title);
  EXPECT_FALSE(rig.world().get<orv::chat::Balloon>(other)->under_title) << "no title over Ardo";
  // The store closes: the line goes back to his balloon.
  rig.store().titles.clear();
  rig.frame();
  EXPECT_FALSE(rig.world().get<orv::chat::Balloon>(his)->under_title);
}

// Two boxes over sellers standing together: the one whose bottom lies below the other's middle
// moves down to stand under it, the other keeps its place; a box apart is left alone.
TEST(TradeTitles, OverlappingBoxesArePushedApart) {
  TradeRig rig;
  const auto box = [&](float left, float top, float w, float h) {
    engine::Node node;
    node.left = engine::Val::px(left);
    node.top = engine::Val::px(top);
    engine::ComputedNode laid;
    laid.size = {w, h};
    orv::canvas::WorldText text;
    text.offset.y = -16.0f;
    return rig.world().spawn(orv::trade::Title{}, node, laid, text);
  };
  const engine::Entity upper = box(100, 200, 80, 30);
  const engine::Entity lower = box(120, 210, 80, 30);
  const engine::Entity apart = box(400, 205, 80, 30);
  orv::trade::spread_store_titles(rig.world());
  const auto offset = [&](engine::Entity e) { return rig.world().get<orv::canvas::WorldText>(e)->offset.y; };
  // The first box's bottom (230) lies below the second's middle (225): it moves down to 240.
  EXPECT_FLOAT_EQ(offset(upper), 40.0f - 16.0f);
  EXPECT_FLOAT_EQ(offset(lower), -16.0f) << "no longer overlapped once the first moved";
  EXPECT_FLOAT_EQ(offset(apart), -16.0f);
}

TEST(TradeWindow, LevelBandsAndAmountColours) {
  EXPECT_EQ(orv::trade::level_band(399).band, 300);
  EXPECT_EQ(orv::trade::level_band(400).band, 400);
  EXPECT_EQ(orv::trade::level_band(49).band, 10);
  EXPECT_EQ(orv::trade::pelk_amount_colour(100'000), orv::ui::rgb255(0, 201, 24));
  EXPECT_EQ(orv::trade::pelk_amount_colour(99'999), orv::ui::rgb255(255, 220, 150));
  EXPECT_EQ(orv::trade::pelk_amount_colour(10'000'000), orv::ui::rgb255(255, 0, 0));
}

TEST(TradeWindow, ThePartnersLevelShowsAsItsBandInTheBandsColour) {
  // The band reads as game text 369 filled with it; this data has no text 369, so below 400 the
  // band's place stays empty and no number of the level shows.
  struct Case {
    std::uint16_t level;
    std::string band;
    engine::Color colour;
  };
  for (const Case& c : {Case{399, "", orv::ui::rgb255(255, 153, 255)}, Case{400, "400", orv::ui::rgb255(255, 153, 153)},
                        Case{49, "", orv::ui::rgb255(255, 0, 0)}}) {
    SCOPED_TRACE(c.level);
    TradeRig rig;
    rig.open().inventory_open = true;
    rig.open_trade("Ivo", c.level);
    rig.frame();
    std::vector<std::string> in_band_colour;
    for (auto [e, part, text, colour] : rig.world().query<const orv::ui::Part, const engine::Text, const engine::TextColor>())
      if (part.pane == "trade" && colour.color == c.colour) in_band_colour.push_back(text.text);
    std::sort(in_band_colour.begin(), in_band_colour.end());
    std::vector<std::string> want{c.band, "Lv."};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(in_band_colour, want) << "the level word and the band";
    const auto texts = rig.pane_texts("trade");
    for (const std::string number : {"300", "399", "10", "49"})
      EXPECT_EQ(std::count(texts.begin(), texts.end(), number), 0) << number;
  }
}

TEST(TradeWindow, DrawnOnChangeOnlyAndGoneWithTheWindow) {
  TradeRig rig;
  rig.open().inventory_open = true;
  rig.open_trade("Ivo", 120);
  rig.frame();
  const auto texts = rig.pane_texts("trade");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Ivo"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Hero"), texts.end());
  const auto nodes = rig.pane_nodes("trade");
  rig.frame();
  EXPECT_EQ(rig.pane_nodes("trade"), nodes) << "nothing changed, nothing redrawn";
  // Accept locked: the accept button's tint is red.
  rig.trade().accept_unlock_at = rig.now() + 5.0f;
  rig.frame();
  const auto accept = rig.with<orv::trade::MyAccept>();
  ASSERT_EQ(accept.size(), 1u);
  ASSERT_TRUE(rig.world().get<engine::ImageNode>(accept[0]));
  EXPECT_EQ(rig.world().get<engine::ImageNode>(accept[0])->color, engine::Color::linear_rgba(1, 0, 0, 1));
  rig.raw({0xC1, 0x04, 0x3D, 0x00});
  rig.frame();
  rig.frame();
  EXPECT_TRUE(rig.pane_nodes("trade").empty());
}

}  // namespace
}  // namespace trade_test
