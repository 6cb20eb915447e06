// The toolkit on the screen: a message box, a focused text field with its caret bar and the set
// tooltip, drawn offscreen at two window sizes, each where the canvas placement puts it.
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "engine/render/capture_frame.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"
#include "hud/hud_plugin.hpp"
#include "inventory/inventory.hpp"
#include "screen/screen.hpp"
#include "ui/tooltip_placement.hpp"
#include "ui/art.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/ui_plugin.hpp"
#include "ui/window_env.hpp"
#include "windows/character/set_tooltip.hpp"
#include "windows/windows_plugin.hpp"
#include "windows_core/components.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orv;

// Channels are ints, not bytes, so that pixel() can answer -1 for a spot past the image and near()
// can subtract either way round without wrapping.
struct Rgb {
  int r, g, b;
};

// Each piece of art a flat colour of its own, so a pixel tells which piece covers it.
Rgb art_colour(std::string_view file) {
  if (file == "newui_msgbox_top.OZT") return {200, 40, 40};
  if (file == "newui_msgbox_bottom.OZT") return {40, 200, 40};
  if (file == "newui_button_ok.OZT") return {40, 40, 200};
  return {120, 120, 120};
}

// Serves the four message box pictures by name and nothing else: an unlisted name gives nullopt.
// The fixture passes this function to InterfaceArt, so the box is drawn without any art files on
// disk.
std::optional<ui::ArtPixels> art(std::string_view file) {
  struct Size {
    std::string_view file;
    std::uint32_t w, h;
  };
  static constexpr Size kSizes[] = {{"newui_msgbox_back.OZJ", 222, 200}, {"newui_msgbox_top.OZT", 230, 67},
                                    {"newui_msgbox_bottom.OZT", 230, 50}, {"newui_button_ok.OZT", 54, 90}};
  for (const Size& s : kSizes) {
    if (s.file != file) continue;
    // The image has three pixels to each unit of the listed size, so the 54 x 90 button becomes
    // 162 x 270 pixels, while ArtPixels still gets 54 and 90. One flat colour throughout means a
    // sample reads the same whichever part of the picture is drawn.
    engine::ImageData img = engine::make_image(3 * s.w, 3 * s.h, engine::ImageFormat::rgba8);
    const Rgb c = art_colour(file);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
      img.pixels[i] = static_cast<std::uint8_t>(c.r);
      img.pixels[i + 1] = static_cast<std::uint8_t>(c.g);
      img.pixels[i + 2] = static_cast<std::uint8_t>(c.b);
      // Full alpha keeps whatever lies beneath from mixing into the sampled colour.
      img.pixels[i + 3] = 255;
    }
    return ui::ArtPixels{std::move(img), s.w, s.h};
  }
  return std::nullopt;
}

// Positions are cut down to the pixel they fall in, so x 30.9 reads column 30. A spot past the
// right or bottom edge returns -1 in each channel instead of reading beyond the buffer.
Rgb pixel(const engine::ImageData& image, float x, float y) {
  const auto px = static_cast<std::uint32_t>(x), py = static_cast<std::uint32_t>(y);
  const std::size_t i = (std::size_t{py} * image.width + px) * 4;
  if (px >= image.width || py >= image.height) return {-1, -1, -1};
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

// The tolerance is inclusive and holds for each channel by itself: with 3, a wanted 182 accepts
// 179 to 185. Returning an AssertionResult lets a failed EXPECT_TRUE print both colours.
testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 3) {
  auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
    return testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
  return testing::AssertionSuccess();
}

// The colours given to the art and to rgb255 act as linear light, while the captured frame holds
// sRGB bytes, so a wanted value has to be encoded first: 120 is read back as 182. 0 and 255 stay
// as they are, which is why black and white are written plainly below.
int srgb(int linear_byte) {
  return static_cast<int>(std::lround(engine::linear_to_srgb(static_cast<float>(linear_byte) / 255.0f) * 255.0f));
}

// The type table is indexed by kind key and is sized so that the key of (15, 511) is still a valid
// index. Only the kinds (7, 1) and (8, 1) point to set 1; sets[0] stays blank, and the other kinds
// hold {0, 0}.
items::ItemSets one_set() {
  items::ItemSets sets;
  sets.types.resize(items::item_kind_key(15, 511) + 1, {0, 0});
  sets.types[items::item_kind_key(7, 1)] = {1, 0};
  sets.types[items::item_kind_key(8, 1)] = {1, 0};
  sets.sets.resize(2);
  sets.sets[1].name = "Alpha";
  sets.sets[1].tiers[0] = {{4, 10}};
  sets.sets[1].pieces = 2;
  return sets;
}

// The parameter is the window's width and height in physical pixels. The whole test runs once for
// each size, with a new app each time.
class ToolkitOnScreen : public testing::TestWithParam<std::pair<std::uint32_t, std::uint32_t>> {
 protected:
  void SetUp() override {
    engine::log::init({.filter = "warn", .to_stderr = true});
    const auto [w, h] = GetParam();
    app_ = std::make_unique<engine::App>();
    app_->add_plugins(engine::TransformPlugin{});
    engine::WindowPlugin window;
    window.headless = true;
    window.primary_window.resolution.physical_width = w;
    window.primary_window.resolution.physical_height = h;
    app_->add_plugins(std::move(window));
    app_->add_plugins(engine::RenderPlugin{.validation = false, .prefer_software = true});
    // A fatal failure in SetUp makes gtest skip the test body, so without a device nothing below
    // runs on a half-built app.
    ASSERT_TRUE(world().has_resource<engine::RenderDiagnostics>()) << "no Vulkan device";
    app_->add_plugins(engine::UiPlugin{.load_system_fonts = true});
    app_->add_plugins(engine::UiRenderPlugin{});
    screen::init_screen_state(*app_);
    app_->add_plugins(hud::HudPlugin{});
    app_->add_plugins(ui::UiPlugin{});
    app_->add_plugins(windows::WindowsPlugin{});
    world().insert_resource(engine::ClearColor{engine::colors::black});
    world().insert_resource(ui::InterfaceArt{{}, &art});
    world().insert_resource(windows::SetTables{&sets_});
    // This only asks for the screen; the update at the start of the test body carries the change
    // out.
    world().resource_mut<engine::NextState<screen::Screen>>().set(screen::Screen::Playing);
  }
  engine::World& world() { return app_->world(); }

  engine::ImageData frame() { return render_test::capture_frame(*app_); }

  // SetTables holds a pointer to this member, so it must outlive the app. Members are destroyed in
  // reverse order, so it has to stay declared before app_.
  items::ItemSets sets_ = one_set();
  std::unique_ptr<engine::App> app_;
};

TEST_P(ToolkitOnScreen, BoxFieldAndTooltipStandWhereTheCanvasPutsThem) {
  const auto [w, h] = GetParam();
  app_->update();  // start-up and the world screen

  world().resource_mut<ui::Asks>().tell("Hello");
  world().resource_mut<ui::Panes>().open("form", 20, 300, 160, 40);
  world().run_system([](engine::World& wd) {
    ui::Painter p = ui::Painter::begin(wd, {}, "form");
    p.fill({20, 300, 160, 40}, ui::rgb255(0, 0, 120), 0);
    p.field_box("name", {30, 310, 120, 16}, 12, false, 1);
  });
  world().flush();
  // The key must repeat the painter's name "form" and the field's name "name" from above, or the
  // focus would belong to another field and no caret would show in this one.
  world().resource_mut<ui::Fields>().focus = ui::FieldKey("form", "name");

  // The inventory docks at the visible right edge (450 at 640 x 480, further right on a wider
  // screen): the set tooltip's strip runs from its left edge 95 units, y 20..35.
  world().resource_mut<windows::Open>().inventory_open = true;
  inventory::Inventory inv;
  items::Item a, b;
  // Groups 7 and 8 with index 1 are the two kinds one_set() assigns to set 1, so both worn pieces
  // belong to "Alpha".
  a.group = 7;
  b.group = 8;
  a.index = b.index = 1;
  a.durability = b.durability = 10;
  a.ancient_set = b.ancient_set = 1;
  inv.items[item_info::slot::kGloves] = a;
  inv.items[item_info::slot::kBoots] = b;
  world().insert_resource(inv);

  const auto metrics = ui::primary_window_metrics(world());
  ASSERT_TRUE(metrics);
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*metrics, ui::placement_env());
  const float s = fit.scale;
  // Turns canvas units into window pixels by scale and offset. The sample points go through it, so
  // one set of canvas numbers serves both window sizes.
  auto at = [&](float u, float v) { return std::pair{fit.x + u * s, fit.y + v * s}; };
  // The visible right edge in canvas units, less the inventory's 190-unit column.
  const float strip = std::round((metrics->width() - fit.x) / s) - 190.0f;
  // Compares the shape without dividing: 1280 x 720 gives 3840 against 2880 and is checked, 640 x
  // 480 gives 1920 on both sides and is not.
  if (w * 3 > h * 4) EXPECT_GT(strip, 450.0f) << "a wide screen's right edge lies past canvas x 640";
  {
    // 50 units along the 95-unit strip and y 30 within 20..35, so the cursor rests on the strip.
    auto [px, py] = at(strip + 50, 30);
    world().get_mut<engine::Window>(*engine::primary_window(world()))->cursor_position = glm::vec2(px, py);
  }

  // Two frames are drawn and dropped so that the requests above can take effect; only the third is
  // examined.
  frame();
  frame();
  const engine::ImageData img = frame();
  ASSERT_EQ(img.width, w);
  EXPECT_EQ(windows::dock_slots(world().resource<windows::Open>()).inventory.x, strip);
  ASSERT_EQ(img.height, h);

  // The message box: its top strip at canvas (205..435, 100..167), the bottom strip below it, OK
  // at (293, 167) 54 x 30.
  auto look = [&](float u, float v) { auto [x, y] = at(u, v); return pixel(img, x, y); };
  EXPECT_TRUE(near(look(215, 105), {srgb(200), srgb(40), srgb(40)})) << "top strip " << w;
  // The top strip is 67 high, so the bottom one covers y 167 to 217; x 215 keeps the sample clear
  // of the OK button, which starts at 293.
  EXPECT_TRUE(near(look(215, 210), {srgb(40), srgb(200), srgb(40)})) << "bottom strip";
  EXPECT_TRUE(near(look(320, 182), {srgb(40), srgb(40), srgb(200)})) << "the OK button";
  EXPECT_TRUE(near(look(200, 105), {0, 0, 0})) << "left of the box";

  // The focused, empty field: the white caret bar at its left edge over the blue backing.
  EXPECT_TRUE(near(look(31, 318), {255, 255, 255})) << "caret bar";
  // Nothing has been typed, so past the caret there are no letters and the form's blue fill must
  // show.
  EXPECT_TRUE(near(look(40, 318), {0, 0, srgb(120)})) << "right of the caret";

  // The set tooltip: a dark panel where place_tooltip puts it, under the strip's anchor.
  const ui::TooltipLayout layout = ui::tooltip_layout(*metrics, ui::placement_env());
  const engine::Entity panel = std::get<0>(*world().single<const engine::Node>(engine::With<windows::SetTip>{}));
  // Checked before the size is read, because a node that is not displayed has no useful layout.
  ASSERT_EQ(world().get<engine::Node>(panel)->display, engine::Display::Flex);
  const engine::ComputedNode& computed = *world().get<engine::ComputedNode>(panel);
  const float box_w = computed.logical_size().x / s;
  // The anchor is a single point, the same corner given twice, at the strip's left edge plus 95
  // and not at the cursor. The width is the measured one, since it depends on the fonts the system
  // has.
  const ui::TooltipPlace place = ui::place_tooltip({strip + 95, 40, strip + 95, 40}, layout, 40, box_w, 22);
  EXPECT_NEAR(computed.position.x, std::round(place.x), 1.5f);
  EXPECT_NEAR(computed.position.y, std::round(place.y), 1.5f);
  // Checks the centre without place_tooltip, by taking the node's middle back to canvas units.
  EXPECT_NEAR((computed.position.x + computed.size.x / 2 - fit.x) / s, strip + 95, 3.0f) << "centred under the anchor";
  // The panel is black at 0.8 over whatever lies beneath (the docked inventory's body): a fifth
  // of the light of the body beside it is left.
  const float edge_y = computed.position.y + computed.size.y - 2;
  // The fifth holds only in linear light, so the byte is decoded first: 0.5 beside the panel
  // should leave 0.1 under it. Red alone is enough for the ratio.
  const auto light = [&](float x) { return engine::srgb_to_linear(static_cast<float>(pixel(img, x, edge_y).r) / 255.0f); };
  EXPECT_NEAR(light(computed.position.x + 2), 0.2f * light(computed.position.x - 3), 0.03f) << "the dark panel";
}

INSTANTIATE_TEST_SUITE_P(TwoWindows, ToolkitOnScreen,
                         testing::Values(std::pair{640u, 480u}, std::pair{1280u, 720u}));

}  // namespace
