// A name box drawn over an actor on lavapipe: the name row sits on the point above the actor's
// head with the guild lines stacked above it, in the guild's colours.
#include "actors/actor.hpp"
#include "actors/names/guild_lines.hpp"
#include "actors/names/name_box.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "engine/render/capture_frame.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"
#include "guild_core/guild.hpp"
#include "hud/hud_plugin.hpp"
#include "screen/screen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace orv;

// Draws one name box through the UI and render plugins and checks both its layout and its pixels.
// The fixture builds an app with a headless 1280x960 window and a camera; the test adds guild data
// and an actor, spawns the box for that actor and draws four frames. The computed node rectangles
// then say where to look in the last captured picture. Two helpers read pixels there and turn the
// expected linear colours into the same 0-255 sRGB scale, so the two can be compared.
struct Rgb {
  int r, g, b;
};

// Truncates the position to a whole pixel and reads its first three bytes, leaving the fourth out.
// A position past the right or bottom edge gives -1 in each channel, a value no real pixel can
// hold.
Rgb pixel(const engine::ImageData& image, float x, float y) {
  const auto px = static_cast<std::uint32_t>(x), py = static_cast<std::uint32_t>(y);
  if (px >= image.width || py >= image.height) return {-1, -1, -1};
  // Rows are packed without gaps, four bytes to a pixel: in a picture 1280 wide, (2, 1) starts at
  // byte (1280 + 2) * 4 = 5128. Widening py first keeps the product from wrapping at 32 bits.
  const std::size_t i = (std::size_t{py} * image.width + px) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

int srgb(float linear) { return static_cast<int>(std::lround(engine::linear_to_srgb(linear) * 255.0f)); }

class NameBoxOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    engine::log::init({.filter = "warn", .to_stderr = true});
    app_ = std::make_unique<engine::App>();
    app_->add_plugins(engine::TransformPlugin{});
    engine::WindowPlugin window;
    window.headless = true;
    window.primary_window.resolution.physical_width = 1280;  // the canvas at scale 2
    window.primary_window.resolution.physical_height = 960;
    app_->add_plugins(std::move(window));
    app_->add_plugins(engine::RenderPlugin{.validation = false, .prefer_software = true});
    // A fatal failure in SetUp makes googletest skip the test body, so without a device neither
    // the rest of the setup nor the test runs.
    ASSERT_TRUE(world().has_resource<engine::RenderDiagnostics>()) << "no Vulkan device";
    app_->add_plugins(engine::UiPlugin{.load_system_fonts = true});
    app_->add_plugins(engine::UiRenderPlugin{});
    screen::init_screen_state(*app_);
    app_->add_plugins(hud::HudPlugin{});
    app_->add_systems(engine::Update, actors::update_name_boxes);
    // Black gives the undrawn parts of the picture a known colour, which the last check beside the
    // guild line relies on.
    world().insert_resource(engine::ClearColor{engine::colors::black});
    world().spawn(engine::Camera3d{}, engine::Transform::from_xyz(0.0f, 0.0f, 600.0f));
  }
  engine::World& world() { return app_->world(); }

  engine::ImageData frame() { return render_test::capture_frame(*app_); }

  std::unique_ptr<engine::App> app_;
};

TEST_F(NameBoxOnScreen, TheNameRowStandsOverTheActorWithTheGuildLinesAbove) {
  guild::Guild g;  // the hero's Wolves and the Bears share the alliance North
  g.hero_in_guild = true;
  g.hero_guild_id = 1;
  g.guilds[1] = {1, "Wolves", "North"};
  g.guilds[2] = {2, "Bears", "North"};
  // The key 7 has to equal the actor's index below. It puts the actor in guild 2, so the box must
  // name the Bears and not the hero's own Wolves.
  g.members[7] = {2, 0};
  world().insert_resource(std::move(g));

  actors::Actor brannoc;
  brannoc.kind = actors::ActorKind::Player;
  brannoc.index = 7;
  brannoc.name = "Brannoc";
  // The label point is the actor's y plus the label height, -50 + 120 = 70, which is the world
  // point projected further down.
  const engine::Entity actor =
      world().spawn(std::move(brannoc), actors::LabelHeight{120.0f}, engine::Transform::from_xyz(-80.0f, -50.0f, 0.0f));
  engine::SystemState spawner;
  engine::Entity root;
  world().run_as(spawner, [&](engine::World& w) {
    auto cmd = w.commands();
    root = actors::spawn_name_box(cmd, actor);
  });

  frame();
  frame();
  frame();
  const engine::ImageData img = frame();
  // The node rectangles are used as pixel positions without conversion, so the picture must have
  // the window's size.
  ASSERT_EQ(img.width, 1280u);

  const engine::Entity camera = std::get<0>(*world().single<const engine::Camera3d>());
  const glm::vec2 head = *engine::world_to_viewport(*world().get<engine::ComputedCamera>(camera),
                                                    *world().get<engine::GlobalTransform>(camera),
                                                    glm::vec3(-80.0f, 70.0f, 0.0f));
  const auto& children = *world().get<engine::Children>(root);
  // The children are taken by position: alliance line, guild line, name row. A change in the order
  // they are spawned breaks the checks below.
  const engine::ComputedNode& alliance = *world().get<engine::ComputedNode>(children[0]);
  const engine::ComputedNode& guild_line = *world().get<engine::ComputedNode>(children[1]);
  const engine::ComputedNode& row = *world().get<engine::ComputedNode>(children[2]);

  // The name row is centred on the point above the head (the window's scale factor is 1).
  EXPECT_NEAR(row.position.x + row.size.x / 2.0f, head.x, 1.5f);
  EXPECT_NEAR(row.position.y + row.size.y / 2.0f, head.y, 2.0f);
  // The text alone comes to 10 * 2 = 20 pixels, so a row of 18 or less would mean the canvas scale
  // was not applied.
  EXPECT_GT(row.size.y, 18.0f) << "10-unit text at scale 2 with its margins";
  // The guild lines stand above it, the alliance line on top.
  EXPECT_LE(guild_line.position.y + guild_line.size.y, row.position.y + 0.5f);
  // Y grows downwards, so a line stands above another when its bottom edge is not below the
  // other's top edge; half a pixel is allowed for rounding.
  EXPECT_LE(alliance.position.y + alliance.size.y, guild_line.position.y + 0.5f);

  // The row's margin shows the friendly background; the name is drawn light on it.
  const engine::Color bg = actors::kFriendlyColors.background;
  // Two pixels in from the left edge at mid height falls in the margin, before the first glyph.
  const Rgb margin = pixel(img, row.position.x + 2.0f, row.position.y + row.size.y / 2.0f);
  EXPECT_NEAR(margin.r, srgb(bg.r), 3);
  EXPECT_NEAR(margin.g, srgb(bg.g), 3);
  EXPECT_NEAR(margin.b, srgb(bg.b), 3);
  int light = 0;
  for (float x = row.position.x; x < row.position.x + row.size.x; x += 1.0f)
    for (float y = row.position.y; y < row.position.y + row.size.y; y += 1.0f)
      if (pixel(img, x, y).b > 200) ++light;
  EXPECT_GT(light, 20) << "the name's glyphs";

  // The guild line in the friendly name colour (yellow-green, no blue), on no background.
  int green = 0;
  for (float x = guild_line.position.x; x < guild_line.position.x + guild_line.size.x; x += 1.0f)
    for (float y = guild_line.position.y; y < guild_line.position.y + guild_line.size.y; y += 1.0f) {
      const Rgb p = pixel(img, x, y);
      // High green with low blue leaves out both the black behind the text and any white or light
      // blue glyph.
      if (p.g > 150 && p.b < 40) ++green;
    }
  EXPECT_GT(green, 20) << "the guild line's glyphs";
  // The first eight characters include the closing bracket and the space; what follows them is not
  // checked here.
  EXPECT_EQ(world().get<engine::Text>(children[1])->text.substr(0, 8), "[Bears] ");
  const Rgb beside = pixel(img, guild_line.position.x - 3.0f, guild_line.position.y + guild_line.size.y / 2.0f);
  EXPECT_LT(beside.r + beside.g + beside.b, 10) << "nothing drawn beside the lines";
}

}  // namespace
