// The position box's tap areas and the choice pads in a headless world, with the touch layout on.
#include "canvas/canvas.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "menu/menu_options.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/touch.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace touch_play = orv::touch_play;

// Runs the systems for the position box's tap areas and the choice pads frame by frame, and checks
// the menu options and nodes they leave behind. The rig builds an 800x400 world with touch on,
// adds the systems to the update and enters the playing screen. The tests then write an
// Interaction, MenuOptions or Pointed by hand, run frames and read the outcome back. MenuOptions
// is shared by both sides: it holds the requests as well as the results.
struct PadsRig : toolkit_test::Toolkit {
  PadsRig() : toolkit_test::Toolkit(false, 800, 400) {
    orv::touch::set_touch_active(true);
    world().init_resource<orv::menu::MenuOptions>();
    world().insert_resource(orv::touch::TouchPictures{});
    app.add_systems(engine::Update, {touch_play::tap_position_box, touch_play::show_choice_pads});
    // Ordered after the tap system, so that what it writes to the menu options is there for
    // set_move_compact in the same frame.
    app.add_systems(engine::Update, touch_play::set_move_compact).after(touch_play::tap_position_box);
    go(orv::screen::Screen::Playing);
    frame();
  }
  // The touch flag is set without a world, so it would outlive this one and reach the next test.
  ~PadsRig() { orv::touch::set_touch_active(false); }
  orv::menu::MenuOptions& menu() { return world().resource_mut<orv::menu::MenuOptions>(); }
  std::vector<engine::Entity> taps() { return with<orv::canvas::PinCorner, engine::Interaction>(); }
  // Gathers the text of direct children only; a caption nested deeper under a pad would be missed.
  // The order is the query's, so callers with several pads sort before comparing.
  std::vector<std::string> pad_captions() {
    std::vector<std::string> out;
    for (auto [e, text, parent] : world().query<const engine::Text, const engine::ChildOf>())
      if (world().has<touch_play::ChoicePad>(parent.parent)) out.push_back(text.text);
    return out;
  }
};

TEST(PositionBoxTapsInTheWorld, AHeldPressTogglesTheMoveListOnceAndLeavingTheWorldTakesTheAreasAway) {
  PadsRig t;
  ASSERT_EQ(t.taps().size(), 2u);
  EXPECT_TRUE(t.menu().position_box_shown) << "a logical height of 400";
  EXPECT_TRUE(t.menu().move_compact) << "the Move list the box opens takes its short form";
  engine::Entity box{};
  for (engine::Entity e : t.taps())
    if (t.world().get<orv::canvas::Virt>(e)->x0 == 0.0f) box = e;
  // A press held over several frames toggles the list once; the next press closes it.
  t.set_interaction(box, engine::Interaction::Pressed);
  t.frame();
  EXPECT_TRUE(t.menu().move_open);
  t.frame();
  t.frame();
  EXPECT_TRUE(t.menu().move_open) << "held on: one toggle";
  // The release needs a frame of its own, or the system would see one unbroken press and not
  // toggle again.
  t.set_interaction(box, engine::Interaction::None);
  t.frame();
  t.set_interaction(box, engine::Interaction::Pressed);
  t.frame();
  EXPECT_FALSE(t.menu().move_open) << "a second press closes it";
  // Opened by hand, since the second press closed it: otherwise the last check could not tell a
  // list left alone from one closed on leaving.
  t.menu().move_open = true;

  t.go(orv::screen::Screen::Select);
  t.frame();
  EXPECT_TRUE(t.taps().empty());
  EXPECT_FALSE(t.menu().position_box_shown);
  EXPECT_FALSE(t.menu().move_compact);
  EXPECT_TRUE(t.menu().move_open) << "the list's own state stays";
}

TEST(ChoicePadsInTheWorld, PadsFollowTheMenusAskAndThePointedCaptions) {
  PadsRig t;
  t.world().insert_resource(orv::windows::Pointed{std::string("Use"), std::string("Sell"), 300.0f});
  t.frame();
  EXPECT_TRUE(t.pad_captions().empty()) << "the menu has not asked";
  t.menu().choice_pads_wanted = true;
  t.frame();
  t.frame();
  auto first = t.pad_captions();
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::string>{"Sell", "Use"}));
  // Only the first caption changes. Exactly two captions must come back, so the check also fails
  // if the old Use pad stays or Sell is doubled.
  t.world().resource_mut<orv::windows::Pointed>().primary = std::string("Move");
  t.frame();
  t.frame();
  auto captions = t.pad_captions();
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{"Move", "Sell"})) << "a new caption rebuilds both";
  t.menu().choice_pads_wanted = false;
  t.frame();
  t.frame();
  EXPECT_TRUE(t.with<touch_play::ChoicePad>().empty());
}

TEST(ChoicePadsInTheWorld, EachPadIsTheRoundFaceWithItsCaptionInTheFacesGold) {
  PadsRig t;
  const auto face = engine::Handle<engine::Image>::weak(engine::AssetId{engine::AssetIdKind::fixed, 54, 7});
  orv::touch::TouchPictures& pictures = t.world().resource_mut<orv::touch::TouchPictures>();
  pictures.pictures["face_54"] = face;
  pictures.font = engine::text::FontId{3, 1};  // the touch buttons' own font, loaded
  // With no second caption just one pad is expected, and the assert on that count keeps pads[0] in
  // range.
  t.world().insert_resource(orv::windows::Pointed{std::string("Use"), std::nullopt, 300.0f});
  t.menu().choice_pads_wanted = true;
  t.frame();
  t.frame();
  const auto pads = t.with<touch_play::ChoicePad>();
  ASSERT_EQ(pads.size(), 1u);
  int faces = 0, captions = 0;
  for (auto [e, parent] : t.world().query<const engine::ChildOf>()) {
    if (parent.parent != pads[0]) continue;
    if (const auto* image = t.world().get<engine::ImageNode>(e)) {
      ++faces;
      EXPECT_EQ(image->image, face);
      const engine::Node& n = *t.world().get<engine::Node>(e);
      EXPECT_EQ(n.width, engine::Val::px(84.0f)) << "52 across and the picture's 16 px margin round it";
      // The picture spans -16 to 68, so its margin falls outside and the round face fills 0 to 52.
      EXPECT_EQ(n.left, engine::Val::px(-16.0f));
    }
    if (const auto* text = t.world().get<engine::Text>(e)) {
      ++captions;
      EXPECT_EQ(text->text, "Use");
      EXPECT_EQ(t.world().get<engine::TextColor>(e)->color, engine::Color::srgba(0.91f, 0.77f, 0.42f, 0.75f))
          << "the gold is given in sRGB";
      const engine::TextFont& font = *t.world().get<engine::TextFont>(e);
      EXPECT_EQ(font.font_size, 11.0f);
      EXPECT_EQ(font.weight, 400);
      EXPECT_EQ(font.font, engine::text::kDefaultFont) << "the default font, not the touch buttons' own";
    }
  }
  // The checks in the loop run only for children that are found; these counts make a pad without a
  // face or caption fail.
  EXPECT_EQ(faces, 1);
  EXPECT_EQ(captions, 1);
}

}  // namespace
