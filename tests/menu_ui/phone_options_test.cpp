// The options window's phone form: its layout from the screen, its rows per tab, and the sizes of
// its switches and choice buttons as drawn.
#include "canvas/canvas.hpp"
#include "engine/image/image.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "i18n/text_table.hpp"
#include "menu_ui/menu_click.hpp"
#include "menu_ui/phone_options.hpp"
#include "menu_world.hpp"
#include "ui/art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace orv::menu_ui {
namespace {

// The whole height is usable and the canvas scale is 1, so screen sizes and canvas units are the
// same numbers in these tests.
PhoneScreen screen(float w, float h, bool tablet) {
  PhoneScreen s;
  s.width = w;
  s.height = h;
  s.usable_height = h;
  s.canvas_scale = 1;
  s.tablet = tablet;
  return s;
}

TEST(PhoneOptions, TheLayoutFollowsTheScreen) {
  // The panel is 640 wide and centred: (1000 - 640) / 2 = 180. Its height is six rows of 58 plus
  // 204 for everything else, 552 in all.
  const PhoneMenuLayout tall = phone_options_layout(screen(1000, 700, true));
  EXPECT_TRUE(tall.tall);
  EXPECT_EQ(tall.rows_per_page, 6u);
  EXPECT_EQ(tall.width, 640.0f);
  EXPECT_EQ(tall.x, 180.0f);
  EXPECT_EQ(tall.panel_height, 6 * 58.0f + 204);
  const PhoneMenuLayout phone = phone_options_layout(screen(800, 400, false));
  EXPECT_FALSE(phone.tall);
  EXPECT_EQ(phone.rows_per_page, 5u);
  // 0.6 * 800 = 480 already lies within the limits, so neither of them applies here.
  EXPECT_FLOAT_EQ(phone.width, 480.0f) << "0.6 of the width within 472..520";
  EXPECT_EQ(phone.top, 6.0f);
  // Here the rows take what the screen leaves: 214 / 5 = 42.8. The tall form above has rows of 58
  // instead.
  EXPECT_FLOAT_EQ(phone.row_height, 42.8f) << "(400 - 6 - 17 - 2 - 161) / 5 lies in 36..50";
  // The same size of screen gave five rows without the tablet flag, so the number of rows depends
  // on the kind of device and not on the height alone.
  EXPECT_EQ(phone_options_layout(screen(800, 400, true)).rows_per_page, 6u) << "a short tablet keeps six";
  PhoneScreen offset = screen(800, 400, false);
  // The window's middle is measured from the window's edge, but x counts from the canvas, so the
  // origin is taken off: 160 - 133 = 27.
  offset.origin_x = 133;  // a 4:3 canvas in the middle of a wide window
  EXPECT_NEAR(phone_options_layout(offset).x, 160.0f - 133, 1e-3) << "centred in the window, not on the canvas";
}

TEST(PhoneOptions, TheTabsRows) {
  OptionValues v;
  v.tab = 0;
  EXPECT_EQ(phone_option_rows(v).size(), 7u);
  v.tab = 1;
  v.tablet = true;
  v.pad_layout = 1;
  const auto tablet = phone_option_rows(v);
  EXPECT_EQ(tablet.size(), 6u) << "a tablet chooses its pad layout";
  const char* const pads[] = {"menu.pad_tablet", "menu.pad_phone", "menu.pad_desktop"};
  ASSERT_EQ(tablet[0].choices.size(), 3u);
  // The payload is the layout code that a kPadLayout click stores, so the order of the choices
  // must follow the codes. Only code 1, set above, may be marked.
  for (std::uint8_t code = 0; code < 3; ++code) {
    const PhoneChoice& c = tablet[0].choices[code];
    EXPECT_EQ(c.text, i18n::tr(pads[code])) << int(code);
    EXPECT_EQ(c.click, click::kPadLayout) << int(code);
    EXPECT_EQ(c.payload, code);
    EXPECT_EQ(c.selected, code == 1) << int(code);
  }
  // Without the pad layout row the others move up by one, so Quality is now row 0 and the frame
  // rate row 2.
  v.tablet = false;
  const auto display = phone_option_rows(v);
  ASSERT_EQ(display.size(), 5u);
  EXPECT_EQ(display[2].choices.size(), 2u) << "120 fps only where the phone layout is in force";
  // These three values together are the Saver preset. Changing the frame rate alone, as below,
  // must leave no preset marked.
  v.frame_rate = 30, v.resolution = 50, v.enhanced_effects = false;
  EXPECT_TRUE(phone_option_rows(v)[0].choices[0].selected) << "Saver marked";
  v.frame_rate = 60;
  // Kept in a variable because the loop walks a member of the result; looping over the call itself
  // could leave the rows destroyed before the first pass.
  const auto off_preset = phone_option_rows(v);
  for (const PhoneChoice& c : off_preset[0].choices) EXPECT_FALSE(c.selected) << c.text;
  v.tab = 3;
  // One volume above 0 is enough for the download switch in row 2 to show as on.
  v.effects = 44;
  const auto sound = phone_option_rows(v);
  EXPECT_EQ(sound[0].click, click::kSoundSlider);
  EXPECT_TRUE(sound[2].on) << "sounds downloaded while a volume is up";
}

struct Sizes {
  int switches = 0, knobs = 0, quality_cells = 0;
};
Sizes g_sizes;
// The drawing system takes nothing but the world, so a test hands it the layout and the values
// through these globals. Both must be set before each run, as they keep what the test before left
// in them.
PhoneMenuLayout g_layout;
OptionValues g_values;

// It only draws; the tests measure the entities afterwards, once the world is flushed.
void draw_and_measure(engine::World& world) {
  {
    ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, "phone test");
    draw_phone_options(p, g_values, g_layout, engine::text::kDefaultFont);
  }
}

TEST(PhoneOptions, SwitchesAndChoicesTakeTheirSizeFromTheScreen) {
  struct Case {
    float w, h;
    float sw, sh, knob, quality;
  };
  // Neither screen is a tablet, so the larger controls on the first come from its size alone. A
  // switch is twice as wide as high: 78 x 39 with a knob of 35, and 68 x 34 with a knob of 30.
  for (const Case c : {Case{1000, 700, 78, 39, 35, 107}, Case{800, 400, 68, 34, 30, 84}}) {
    engine::World world;
    g_layout = phone_options_layout(screen(c.w, c.h, false));
    g_values = {};
    g_values.open = true;
    g_values.tab = 1;  // Quality, Enhanced effects (a switch), ...
    world.run_system(draw_and_measure);
    world.flush();
    int switches = 0, knobs = 0, cells = 0;
    // The background is not read, it only narrows the query: switches and knobs are plain coloured
    // boxes. This tab has a single switch, so exactly one of each is expected.
    for (auto [e, v, back] : world.query<const canvas::Virt, const engine::BackgroundColor>()) {
      if (std::abs(v.width() - c.sw) < 0.01f && std::abs(v.height() - c.sh) < 0.01f) ++switches;
      if (std::abs(v.width() - c.knob) < 0.01f && std::abs(v.height() - c.knob) < 0.01f) ++knobs;
    }
    // The click id is checked too, since the width alone could match a choice in another row.
    for (auto [e, v, cl] : world.query<const canvas::Virt, const MenuClick>())
      if (cl.id == click::kQuality && std::abs(v.width() - c.quality) < 0.01f) ++cells;
    EXPECT_EQ(switches, 1) << c.w;
    EXPECT_EQ(knobs, 1) << c.w;
    EXPECT_EQ(cells, 3) << c.w;
  }
}

// The frame's bottom slices lie one layer above its top slices and side strips.
TEST(PhoneOptions, TheBottomSlicesStandOverTheTop) {
  engine::World world;
  // The frame is made of pictures, and the query below looks for image nodes, so this world needs
  // art where the one above did without.
  world.insert_resource(ui::InterfaceArt{{}, [](std::string_view) -> std::optional<ui::ArtPixels> {
                                           engine::ImageData img = engine::make_image(12, 12, engine::ImageFormat::rgba8);
                                           std::fill(img.pixels.begin(), img.pixels.end(), std::uint8_t{200});
                                           return ui::ArtPixels{std::move(img), 4, 4};
                                         }});
  g_layout = phone_options_layout(screen(1000, 700, false));
  g_values = {};
  g_values.open = true;
  world.run_system(draw_and_measure);
  world.flush();
  // The height of the bottom slices is rounded to whole units while that of the top ones, 64 * t,
  // is not; the search must do the same to find them within 0.01.
  const float t = g_layout.art, bottom = std::round(45 * t);
  // Sets, so that a size of one means all slices of a row share one layer.
  std::set<std::int32_t> top_z, bottom_z;
  for (auto [e, image, v, z] : world.query<const engine::ImageNode, const canvas::Virt, const engine::GlobalZIndex>()) {
    if (std::abs(v.y0 - g_layout.top) < 0.01f && std::abs(v.height() - 64 * t) < 0.01f) top_z.insert(z.value);
    // A bottom slice ends exactly at the panel's lower edge, so it starts its own height above it.
    if (std::abs(v.y0 - (g_layout.top + g_layout.panel_height - bottom)) < 0.01f && std::abs(v.height() - bottom) < 0.01f)
      bottom_z.insert(z.value);
  }
  ASSERT_EQ(top_z.size(), 1u);
  ASSERT_EQ(bottom_z.size(), 1u);
  EXPECT_EQ(*bottom_z.begin(), *top_z.begin() + 1);
}

}  // namespace
}  // namespace orv::menu_ui
