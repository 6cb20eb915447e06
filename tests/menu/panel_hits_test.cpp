// The menu panels' hit test: which canvas points the open panels cover, with and without the
// touch layouts' enlargements.
#include "menu/panel_hits.hpp"

#include <gtest/gtest.h>

namespace orv::menu {
namespace {

TEST(PanelHits, EachOpenPanelCoversItsAreaBoundsIncluded) {
  struct Case {
    std::uint32_t flags;
    float x, y;
    bool phone, over;
  };
  const Case cases[] = {
      {kSystemMenuOpen, 320, 200, false, true},  // the system menu blocks the whole screen
      {kSystemMenuOpen, 0, 479, false, true},
      {kOptionsOpen, 225, 5, false, true},
      {kOptionsOpen, 415, 303, false, true},
      {kOptionsOpen, 224.9f, 100, false, false},
      {kOptionsOpen, 300, 303.1f, false, false},
      {kMoveOpen, 231, 428, false, true},
      {kMoveOpen, 232, 10, false, false},
      {kBarMenuOpen, 528, 304, false, true},
      {kBarMenuOpen, 528, 280, false, false},
      {kBarMenuOpen, 528, 280, true, true},  // the phone's bar menu reaches higher
      {0, 320, 200, false, false},
      {kOptionsOpen | kMoveOpen, 100, 100, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pointer_over_panels(c.flags, c.x, c.y, c.phone), c.over)
        << "flags " << std::hex << c.flags << std::dec << " at (" << c.x << ", " << c.y << ")";
}

// The enlargements the menu's drawing stored are what the test reads: the compact Move window
// is 1..342.6 high, enlarged on a short touch screen to 1..428 and 1..288.5 wide; the bar's menu
// grown from its bottom-right corner.
TEST(PanelHits, TheStoredEnlargementsMoveThePanels) {
  struct Case {
    const char* name;
    PanelZooms zooms;
    std::uint32_t flags;
    float x, y;
    bool over;
  };
  PanelZooms compact;
  compact.move_compact = true;
  PanelZooms touch = compact;
  touch.move = {true, 1, 1, 1.25f};
  PanelZooms grown;
  grown.bar_menu = {true, 527.13f, 440.42f, 2.4398f};
  const Case cases[] = {
      {"compact", compact, kMoveOpen, 100, 342.6f, true},
      {"compact", compact, kMoveOpen, 100, 342.7f, false},
      {"compact, enlarged", touch, kMoveOpen, 288.5f, 428, true},
      {"compact, enlarged", touch, kMoveOpen, 288.6f, 100, false},
      {"compact, enlarged", touch, kMoveOpen, 100, 428.1f, false},
      {"bar's menu grown", grown, kBarMenuOpen, 530, 12, true},   // its top-left corner lands at (529.25, 10)
      {"bar's menu grown", grown, kBarMenuOpen, 528.5f, 100, false},
  };
  for (const Case& c : cases) {
    set_panel_zooms(c.zooms);
    EXPECT_EQ(pointer_over_panels(c.flags, c.x, c.y, true), c.over) << c.name << " at (" << c.x << ", " << c.y << ")";
  }
  set_panel_zooms({});
}

TEST(PanelHits, ThePhoneFormsDrawnAreaReplacesTheComputers) {
  set_phone_panel_rect(PanelRect{40, 10, 600, 470});
  EXPECT_TRUE(pointer_over_panels(kOptionsOpen, 500, 450, true));
  set_phone_panel_rect(std::nullopt);
  EXPECT_FALSE(pointer_over_panels(kOptionsOpen, 500, 450, false)) << "back to the computer form's area";
  EXPECT_TRUE(pointer_over_panels(kOptionsOpen, 300, 100, false));
}

}  // namespace
}  // namespace orv::menu
