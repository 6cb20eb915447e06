// The corner panel of companions: which lines it shows for pets, the raven and summons, the
// Lunethe's ammunition line, name scaling, bar looks, the raven's frame and the panel's edge; and
// the raven command icon beside the raven's frame.
#include "canvas/canvas.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/image/image.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/hud_types.hpp"
#include "hud/targets/pet_panel.hpp"
#include "hud/targets/raven_icon.hpp"
#include "hud_core/pet_panel_edge.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "pet/pets.hpp"
#include "screen/screen.hpp"
#include "ui/art.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::hud;
using orv::items::Item;

// The default durability of 255 is a full bar, so a pet made without one gives a line with 255.
// The item's other fields keep their defaults.
Item pet_item(std::uint8_t group, std::uint16_t index, std::uint8_t durability = 255) {
  Item it;
  it.group = group;
  it.index = index;
  it.durability = durability;
  return it;
}

// Holds the inputs of pet_panel_lines as plain data, so the line rules can be tested without an
// App. The tests put a pet in worn[8], the raven in worn[1], and weapons or ammunition in worn[0]
// and worn[1]. panel() computes afresh from the current fields, so a test may change one and call
// again.
struct Gear {
  orv::item_info::Equipment worn{};
  std::map<std::uint8_t, Item> bag;
  Summon summon;
  TargetHealth health;
  PetPanel panel(std::uint32_t class_code) const { return pet_panel_lines(class_code, worn, bag, summon, health); }
};

// A frame is 23 high and the next starts 24 lower, so n lines from a top of 26 end at 26 + 24n -
// 1: 49 for one, 97 for three and 25 for none. The raven's line follows the pet's, which puts its
// frame at 26 + 24 = 50, ending at 73.
TEST(PetPanelLines, PetRavenAndSummonsWithTheirBars) {
  Gear g;
  g.worn[8] = pet_item(13, 3);  // Pothrak
  PetPanel p = g.panel(1);
  ASSERT_EQ(p.lines, (std::vector<PetLine>{{"Pothrak", 255}}));
  EXPECT_EQ(pet_frames_top(p), 26.0f);
  EXPECT_EQ(pet_panel_edge(p), 49.0f);
  EXPECT_FALSE(raven_frame_of(p).shown);

  g.worn[1] = pet_item(13, 5, 90);
  EXPECT_EQ(g.panel(1).lines.size(), 1u) << "only an Ostrane's raven counts";
  p = g.panel(5);
  EXPECT_EQ(p.lines.back(), (PetLine{"Night Raven", 90}));
  EXPECT_EQ(raven_frame_of(p), (RavenFrame{true, 2, 50, 59, 73}));

  g.worn[8] = pet_item(13, 9);  // not a pet of the table
  g.summon.entries = {{400, "Goblin"}, {401, "Golem"}};
  // Summon health counts to 250 but a bar counts to 255: 125 * 255 / 250 = 127.5, cut to 127.
  // Summon 401 has no health entry and shows a full 255.
  g.health.health[400] = 125;
  p = g.panel(5);
  EXPECT_EQ(p.lines, (std::vector<PetLine>{{"Night Raven", 90}, {"Goblin", 127}, {"Golem", 255}}));
  EXPECT_EQ(p.living_summons, 0u) << "the blue look is a Lunethe's";
  EXPECT_EQ(pet_panel_edge(p), 26.0f + 72.0f - 1.0f) << "lines beyond the two frames still count";

  // A known health of 0 keeps a summon out of the living count, so with 400 at 0 and 401 at 100
  // class code 3 gets 1.
  g.health.health[400] = 0;
  g.health.health[401] = 100;
  EXPECT_EQ(g.panel(3).living_summons, 1u);
  EXPECT_EQ(pet_panel_edge(Gear{}.panel(3)), 25.0f);
}

TEST(PetPanelLines, ALunethesAmmunitionLine) {
  Gear g;
  g.worn[1] = pet_item(4, 0);
  EXPECT_FALSE(g.panel(3).ammunition) << "nothing to count";
  // The first number is the durability of the worn stack, 40; the second comes from the bag. Slots
  // 12 and 203 count and 204 does not, so 203 is the last one included. At durability 1 apiece,
  // the number of stacks and the sum of their durabilities are both 3.
  g.worn[0] = pet_item(4, 15, 40);
  for (std::uint8_t slot : {12, 30, 203}) g.bag[slot] = pet_item(4, 15, 1);
  g.bag[204] = pet_item(4, 15, 1);  // past the counted slots
  const PetPanel p = g.panel(3);
  EXPECT_EQ(p.ammunition, orv::item_info::game_text_fmt(351, {40, 3}));
  EXPECT_EQ(pet_frames_top(p), 41.0f);
  EXPECT_EQ(pet_panel_edge(p), 39.0f);
  EXPECT_FALSE(g.panel(4).ammunition) << "another class";
  // Here the weapon is in worn[0], and the ammunition has index 7 and text 352 instead of index 15
  // and text 351. Nothing is worn in the other hand, so the first number is 0, yet one stack in
  // the bag is enough for the line to show.
  Gear crossbow;
  crossbow.worn[0] = pet_item(4, 8);
  crossbow.bag[20] = pet_item(4, 7, 1);
  EXPECT_EQ(crossbow.panel(3).ammunition, orv::item_info::game_text_fmt(352, {0, 1}));
}

// These are Helvetica's advance widths at size 10: I 2.78 + m 8.33 + p 5.56 = 16.67. The last name
// ends in a two-byte UTF-8 character that adds 5.56 once, so the text must be walked by character.
TEST(PetPanelLines, NamesScaleByTheirHelveticaWidth) {
  EXPECT_FLOAT_EQ(name_width("Voravaze Zuzav"), 72.25f);
  EXPECT_FLOAT_EQ(name_width("Imp"), 16.67f);
  EXPECT_FLOAT_EQ(name_width("W@\xc3\xa9"), 9.44f + 10.15f + 5.56f) << "one character, however many bytes";
}

// Acts as the art loader and knows one file, so a request for another picture finds nothing. The
// sheet is 240 pixels wide with cells 60 apart, hence the left edges of 180 for cell 3 and 60 for
// cell 1 in the icon tests.
std::optional<orv::ui::ArtPixels> command_sheet(std::string_view file) {
  if (file != "newui_command.OZJ") return std::nullopt;
  engine::ImageData img = engine::make_image(240, 84, engine::ImageFormat::rgba8);
  return orv::ui::ArtPixels{std::move(img), 80, 28};
}

// Builds by hand the nodes that the panel and icon systems update: two frames with a track, a bar
// and a text, the ammunition line, and the raven's icon with its tip. Tests change resources, call
// app.update() and read the components of the stored entities.
struct CornerRig {
  engine::App app;
  std::vector<engine::Entity> frames;
  engine::Entity arrow, icon, tip;
  CornerRig() {
    engine::World& w = app.world();
    orv::screen::init_screen_state(app);
    w.init_resource<orv::canvas::Stats>();
    w.init_resource<orv::inventory::Inventory>();
    w.init_resource<TargetHealth>();
    w.init_resource<orv::pet::Pets>();
    w.insert_resource(orv::ui::InterfaceArt{{}, &command_sheet});
    add_pet_panel_systems(app);
    const engine::Handle<engine::Image> life = w.init_resource<engine::Assets<engine::Image>>().add(engine::default_image());
    add_raven_icon_systems(app);
    for (std::uint8_t i = 0; i < 2; ++i) {
      const engine::Entity f = w.spawn(engine::Node{}, canvas_virt(), orv::canvas::FontScale{}, PetFrame{i});
      w.spawn(engine::Node{}, engine::BackgroundColor{engine::colors::transparent}, PetTrack{}, engine::ChildOf{f});
      engine::ImageNode bar;
      if (i == 0) bar.image = life;  // the second frame's bar has no picture: the default image
      w.spawn(engine::Node{}, std::move(bar), engine::BackgroundColor{engine::colors::transparent}, PetBar{}, engine::ChildOf{f});
      w.spawn(engine::Node{}, engine::Text{}, engine::ChildOf{f});
      frames.push_back(f);
    }
    arrow = w.spawn(engine::Node{}, ArrowLine{});
    w.spawn(engine::Node{}, engine::Text{}, engine::ChildOf{arrow});
    icon = w.spawn(engine::Node{}, engine::ImageNode{}, canvas_virt(), engine::Interaction::None, RavenMode{});
    tip = w.spawn(engine::Node{}, canvas_virt(), RavenModeTip{});
    // This text has to stay the tip's first child, because the tests reach it through entities[0].
    w.spawn(engine::Node{}, engine::Text{}, engine::ChildOf{tip});
    // The screen change is only queued here. The first app.update() applies it, so tests need no
    // extra update before checking the panel.
    w.resource_mut<engine::NextState<orv::screen::Screen>>().set(orv::screen::Screen::World);
  }
  static orv::canvas::Virt canvas_virt() { return {}; }
  engine::World& w() { return app.world(); }
  engine::Display display(engine::Entity e) { return w().get<engine::Node>(e)->display; }
  // Gives the first child with the marker, or the null entity if none has it. The parent must have
  // children, since its Children component is dereferenced straight away.
  template <class Marker>
  engine::Entity child(engine::Entity parent) {
    for (engine::Entity c : *w().get<engine::Children>(parent))
      if (w().has<Marker>(c)) return c;
    return engine::Entity::null();
  }
};

TEST(PetPanelFrames, FramesFollowTheLinesAndIdleWithoutChanges) {
  CornerRig rig;
  auto& inv = rig.w().resource_mut<orv::inventory::Inventory>();
  inv.items[8] = pet_item(13, 0);  // Voravaze Zuzav
  rig.app.update();
  EXPECT_EQ(rig.display(rig.frames[0]), engine::Display::Flex);
  EXPECT_EQ(rig.display(rig.frames[1]), engine::Display::None);
  EXPECT_EQ(*rig.w().get<orv::canvas::Virt>(rig.frames[0]), (orv::canvas::Virt{2, 26, 59, 49}));
  // This name is 72.25 wide and is shrunk to fit 51 units, a scale of about 0.71.
  EXPECT_FLOAT_EQ(rig.w().get<orv::canvas::FontScale>(rig.frames[0])->value, 51.0f / 72.25f);
  const engine::Entity bar = rig.child<PetBar>(rig.frames[0]);
  // A full bar takes 49 of the frame's 57 units, which is 85.96 percent. The picture is cut at
  // three texels a unit: 49 * 3 = 147.
  EXPECT_NEAR(rig.w().get<engine::Node>(bar)->width.value, 85.96f, 0.01f);
  EXPECT_EQ(rig.w().get<engine::ImageNode>(bar)->rect->max, (glm::vec2{147.0f, 9.0f}));
  EXPECT_EQ(rig.display(rig.arrow), engine::Display::None);
  EXPECT_EQ(pet_panel_bottom(), 49.0f);

  // Nothing the panel reads changed: it writes nothing.
  rig.w().insert(rig.frames[0], orv::canvas::Virt{0, 0, 1, 1});
  // A redraw would replace the odd rectangle just inserted, so finding it intact after the update
  // shows that the frame was skipped.
  rig.app.update();
  EXPECT_EQ(*rig.w().get<orv::canvas::Virt>(rig.frames[0]), (orv::canvas::Virt{0, 0, 1, 1}));

  // A Lunethe's living summon as the last line gets the blue look.
  rig.w().resource_mut<orv::canvas::Stats>().class_code = 3;
  rig.w().resource_mut<Summon>().entries = {{500, "Spirit"}};
  rig.w().resource_mut<TargetHealth>().health[500] = 125;
  rig.app.update();
  const engine::Entity summon_bar = rig.child<PetBar>(rig.frames[1]);
  // The blue look hides the picture by its tint and paints the background instead. The pet's bar
  // above keeps its white tint, so the look belongs to the summon's line and not to the whole
  // panel.
  EXPECT_EQ(rig.w().get<engine::ImageNode>(summon_bar)->color, engine::colors::transparent);
  EXPECT_NE(rig.w().get<engine::BackgroundColor>(summon_bar)->color, engine::colors::transparent);
  EXPECT_EQ(rig.w().get<engine::ImageNode>(bar)->color, engine::colors::white);
  // Health 125 becomes 127 of 255, which is 24.4 of the bar's 49 units and 42.8 percent of the
  // frame's 57.
  EXPECT_NEAR(rig.w().get<engine::Node>(summon_bar)->width.value, 127.0f * 49.0f / 255.0f / 57.0f * 100.0f, 0.01f);
}

TEST(RavenCommandIcon, SitsBesideTheRavensFrameWithItsCellAndTip) {
  CornerRig rig;
  rig.w().resource_mut<orv::canvas::Stats>().class_code = 5;
  rig.w().resource_mut<orv::inventory::Inventory>().items[1] = pet_item(13, 5);
  rig.w().resource_mut<orv::pet::Pets>().mode = 7;
  rig.app.update();
  // The raven alone: its frame at (2, 26)-(59, 49).
  EXPECT_EQ(rig.display(rig.icon), engine::Display::Flex);
  // The icon is 16 by 20, starts two units right of the frame's edge at 59 and is centred on its
  // height: the middle of 26 and 49 is 37.5, so it runs from 27.5 to 47.5.
  EXPECT_EQ(*rig.w().get<orv::canvas::Virt>(rig.icon), (orv::canvas::Virt{61, 27.5f, 77, 47.5f}));
  EXPECT_EQ(rig.w().get<engine::ImageNode>(rig.icon)->rect->min.x, 180.0f) << "a command above 3 shows cell 3";
  EXPECT_EQ(rig.display(rig.tip), engine::Display::None);

  // A pet above it moves the raven's frame to (2, 50): the icon follows in the same frame.
  rig.w().resource_mut<orv::inventory::Inventory>().items[8] = pet_item(13, 1);
  rig.w().insert(rig.icon, engine::Interaction::Hovered);
  // Without this old text, a tip that was never written would also pass the check for an empty
  // string.
  rig.w().get_mut<engine::Text>(rig.w().get<engine::Children>(rig.tip)->entities[0])->text = "stale";
  rig.app.update();
  EXPECT_EQ(*rig.w().get<orv::canvas::Virt>(rig.icon), (orv::canvas::Virt{61, 51.5f, 77, 71.5f}));
  EXPECT_EQ(rig.display(rig.tip), engine::Display::Flex);
  EXPECT_EQ(*rig.w().get<orv::canvas::Virt>(rig.tip), (orv::canvas::Virt{61, 72.5f, 181, 85.5f}));
  // The command's name is game text 1222, which this binary's texts lack: the tip reads nothing.
  EXPECT_EQ(rig.w().get<engine::Text>(rig.w().get<engine::Children>(rig.tip)->entities[0])->text, "");

  // The raven taken off: icon and tip go.
  rig.w().resource_mut<orv::inventory::Inventory>().items.erase(1);
  // The icon is still marked Hovered here, so the tip has to go because the raven did, not because
  // the pointer left.
  rig.app.update();
  EXPECT_EQ(rig.display(rig.icon), engine::Display::None);
  EXPECT_EQ(rig.display(rig.tip), engine::Display::None);
}

// Without the command sheet the icon is left as it was and nothing is remembered: the sheet is
// looked for again each frame, and shown as soon as it is there.
TEST(RavenCommandIcon, AMissingCommandSheetIsTriedAgainEachFrame) {
  CornerRig rig;
  // The loader lambda captures nothing, so the switch it reads must be static. A static outlives
  // the test, and the reset below gives a repeated run the same start.
  static bool there = false;
  there = false;
  rig.w().insert_resource(orv::ui::InterfaceArt{{}, [](std::string_view file) -> std::optional<orv::ui::ArtPixels> {
    return there ? command_sheet(file) : std::nullopt;
  }});
  rig.w().resource_mut<orv::canvas::Stats>().class_code = 5;
  rig.w().resource_mut<orv::inventory::Inventory>().items[1] = pet_item(13, 5);
  rig.w().resource_mut<orv::pet::Pets>().mode = 1;
  rig.app.update();
  // The second update matters: had the first failure been remembered as done, the unchanged frame
  // and command would give no reason to look for the sheet again.
  rig.app.update();
  EXPECT_EQ(*rig.w().get<orv::canvas::Virt>(rig.icon), CornerRig::canvas_virt()) << "the icon as it was built";
  EXPECT_FALSE(rig.w().has<engine::Children>(rig.icon)) << "no mark of the client's own";
  EXPECT_EQ(rig.w().get<engine::ImageNode>(rig.icon)->image, engine::Handle<engine::Image>{});

  there = true;  // the file appears while the frame, the command and the memory stay the same
  rig.app.update();
  EXPECT_EQ(rig.display(rig.icon), engine::Display::Flex);
  EXPECT_EQ(*rig.w().get<orv::canvas::Virt>(rig.icon), (orv::canvas::Virt{61, 27.5f, 77, 47.5f}));
  EXPECT_NE(rig.w().get<engine::ImageNode>(rig.icon)->image, engine::Handle<engine::Image>{});
  EXPECT_EQ(rig.w().get<engine::ImageNode>(rig.icon)->rect->min.x, 60.0f) << "cell 1";
}

}  // namespace
