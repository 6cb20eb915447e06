// Which worn pieces warn, in which colour and where their icons stand; the icons, the tip and the
// wiki hot spot the per-frame system keeps.
#include "canvas/canvas.hpp"
#include "endurance/endurance_plugin.hpp"
#include "endurance/wear.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "inventory/inventory.hpp"
#include "item_info/item_figures.hpp"
#include "items/item.hpp"
#include "screen/screen.hpp"
#include "trade_core/state.hpp"
#include "web/under.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::endurance;
using orv::items::Item;

// Passed in as the durability lookup, so the expected limits below follow from a maximum of 60.
// Group 15 gets 0 to reach the case of a piece without any durability.
std::uint8_t max_sixty(const Item& item) { return item.group == 15 ? 0 : 60; }

// Slots that are not listed stay empty. Every listed piece gets group 7, so a test that needs
// another kind changes the group and index afterwards.
orv::item_info::Equipment worn_with(std::initializer_list<std::pair<std::size_t, std::uint8_t>> pieces) {
  orv::item_info::Equipment worn{};
  for (auto [slot, dur] : pieces) {
    Item item;
    item.group = 7;
    item.durability = dur;
    worn[slot] = item;
  }
  return worn;
}

// With a maximum of 60 the steps fall at 30 (a half), 18 (three tenths), 12 (a fifth) and 0. The
// cases sit on both sides of each step: 31 gives no warning while 30 does, and 19 still has the
// first colour while 18 has the second.
TEST(WornGear, HalfOrLessWarnsInColoursThatDeepenWithWear) {
  struct Case {
    std::uint8_t dur;
    std::optional<std::uint32_t> colour;
  } cases[] = {{31, std::nullopt}, {30, 0x80FFFF00u}, {19, 0x80FFFF00u}, {18, 0x80FF8000u}, {13, 0x80FF8000u},
               {12, 0x80FF3300u},  {1, 0x80FF3300u},  {0, 0x80FF0000u}};
  for (const Case& c : cases) {
    const auto w = worn_gear_warnings(worn_with({{3, c.dur}}), 600, max_sixty);
    if (!c.colour) {
      EXPECT_TRUE(w.empty()) << int(c.dur);
      continue;
    }
    ASSERT_EQ(w.size(), 1u) << int(c.dur);
    // An entry holds the layer, the equipment slot and the colour. Layer 0 is used by a piece with
    // an icon of its own; the ring icon uses layers 1 and 2.
    EXPECT_EQ(w[0].tints, (std::vector<TintEntry>{{0, 3, *c.colour}})) << int(c.dur);
    EXPECT_EQ(w[0].icon, "upper");
  }
  // Durability 0 of 0 would pass a plain "half or less" comparison, so this case needs its own
  // rule.
  orv::item_info::Equipment zero_max = worn_with({{2, 0}});
  zero_max[2]->group = 15;
  EXPECT_TRUE(worn_gear_warnings(zero_max, 600, max_sixty).empty()) << "a maximum of 0 never warns";
  // The value runs from 0 at no durability to 1 at half the maximum, but not in a straight line:
  // 12 of 60 gives 83/255, about 0.33, where a straight line would give 0.4.
  EXPECT_EQ(tip_green(0, 60), 0.0f);
  EXPECT_EQ(tip_green(12, 60), 83.0f / 255.0f);
  EXPECT_EQ(tip_green(30, 60), 1.0f);
}

TEST(WornGear, IconsFillColumnsOfTwoAndRingsShareOne) {
  // The first icon stands 25 left of the 600 passed in, at (575, 140). The second goes 25 below
  // it, and the third opens a new column 25 further left, back at the top.
  const auto three = worn_gear_warnings(worn_with({{2, 1}, {3, 1}, {6, 1}}), 600, max_sixty);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ((std::pair{three[0].x, three[0].y}), (std::pair{575.0f, 140.0f}));
  EXPECT_EQ((std::pair{three[1].x, three[1].y}), (std::pair{575.0f, 165.0f}));
  EXPECT_EQ((std::pair{three[2].x, three[2].y}), (std::pair{550.0f, 140.0f}));

  // Slots 10 and 11 give one warning with two tints, each ring coloured by its own wear: 30 of 60
  // gets the first colour, 0 gets the last.
  const auto rings = worn_gear_warnings(worn_with({{10, 30}, {11, 0}}), 600, max_sixty);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0].tints, (std::vector<TintEntry>{{1, 10, 0x80FFFF00u}, {2, 11, 0x80FF0000u}}));
  // The icon is 23 wide and split at 11.5. The split point already belongs to the second ring, and
  // the right edge at 23 is outside the icon.
  EXPECT_EQ(hovered_slot(rings, 575.0f, 141.0f), 10);
  EXPECT_EQ(hovered_slot(rings, 575.0f + 11.5f, 141.0f), 11);
  EXPECT_EQ(hovered_slot(rings, 575.0f + 23.0f, 141.0f), std::nullopt);
  const auto second = worn_gear_warnings(worn_with({{11, 5}}), 600, max_sixty);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].tints.front().layer, 2);
  EXPECT_EQ(hovered_slot(second, 576.0f, 141.0f), std::nullopt) << "only the right half is tinted";

  // The pet, arrows, bolts and the two special rings never warn.
  orv::item_info::Equipment skipped = worn_with({{8, 0}, {0, 0}, {1, 0}, {10, 0}});
  // All four pieces have durability 0, so only their kind or slot can keep them from warning. Slot
  // 8 keeps the helper's group 7 and is passed over by its slot alone.
  skipped[0]->group = 4, skipped[0]->index = 15;
  skipped[1]->group = 4, skipped[1]->index = 7;
  skipped[10]->group = 13, skipped[10]->index = 20, skipped[10]->level = 2;
  EXPECT_TRUE(worn_gear_warnings(skipped, 600, max_sixty).empty());
  // The log text is slot and colour for each tint, parted by spaces: 30 of 60 in slot 2, then 12
  // of 60 in slot 5.
  EXPECT_EQ(warnings_log_text(worn_gear_warnings(worn_with({{2, 30}, {5, 12}}), 600, max_sixty)), "2:80FFFF00 5:80FF3300");
}

// Builds a world with the resources set up by hand and a 640 by 480 window, then adds the plugin
// and asks for the World screen. Nodes are worth reading only after an update.
struct WearRig {
  engine::App app;
  Item helm;
  WearRig() {
    engine::World& w = app.world();
    orv::screen::init_screen_state(app);
    w.init_resource<orv::inventory::Inventory>();
    w.init_resource<orv::windows::Open>();
    w.init_resource<orv::web::Under>();
    w.init_resource<orv::canvas::BoldFont>();
    engine::Window window;
    window.resolution.physical_width = 640;
    window.resolution.physical_height = 480;
    w.spawn(std::move(window), engine::PrimaryWindow{});
    app.add_plugins(EndurancePlugin{});
    w.resource_mut<engine::NextState<orv::screen::Screen>>().set(orv::screen::Screen::World);
    // A kind whose row the item table supplies (its durability is not a placeholder's 0).
    helm.group = 0;
    helm.index = 0;
  }
  engine::World& w() { return app.world(); }
  // Sorted by slot, because the order in which a query visits entities is not something to index
  // by. The slot here is the icon's place in the row, not the equipment slot: a helm worn in slot
  // 2 shows up as icon 0.
  std::vector<std::pair<std::uint8_t, engine::Display>> icons() {
    std::vector<std::pair<std::uint8_t, engine::Display>> out;
    for (auto [e, piece, node] : w().query<const Piece, const engine::Node>()) out.emplace_back(piece.slot, node.display);
    std::sort(out.begin(), out.end());
    return out;
  }
  const engine::Node& tip() {
    // Dereferenced without a check, so the plugin must already have spawned the tip.
    return std::get<1>(*w().single<const engine::Node>(engine::With<Tip>{}));
  }
  std::string tip_text() { return std::get<1>(*w().single<const engine::Text>(engine::With<TipText>{})).text; }
  void pointer(std::optional<glm::vec2> at) {
    for (auto [e, win] : w().query<engine::Window>()) win.cursor_position = at;
  }
};

TEST(WornGearIcons, ShowTheWarningsWithATipAndHideDuringATrade) {
  WearRig rig;
  const std::uint8_t max = orv::item_info::item_max_durability(rig.helm);
  ASSERT_GT(max, 0);
  // A quarter of the maximum lies below the half at which warnings start. The check above matters
  // because a maximum of 0 would never warn.
  rig.helm.durability = max / 4;
  rig.w().resource_mut<orv::inventory::Inventory>().items[2] = rig.helm;
  rig.app.update();
  auto icons = rig.icons();
  // Twelve icon nodes exist whatever is worn. One warning shows the first and leaves the others
  // hidden.
  ASSERT_EQ(icons.size(), 12u);
  EXPECT_EQ(icons[0].second, engine::Display::Flex);
  EXPECT_EQ(icons[1].second, engine::Display::None);
  EXPECT_EQ(rig.tip().display, engine::Display::None);

  // No icon pictures here: the icon keeps the engine's default image (white), nothing over it but
  // its wear tint.
  engine::Entity first{};
  for (auto [e, piece] : rig.w().query<const Piece>())
    if (piece.slot == 0) first = e;
  std::size_t images = 0;
  for (auto [e, image, parent] : rig.w().query<const engine::ImageNode, const engine::ChildOf>(engine::With<PieceImage>{})) {
    if (parent.parent != first) continue;
    ++images;
    EXPECT_EQ(image.image, engine::Handle<engine::Image>{});
    EXPECT_EQ(image.color, engine::colors::white);
    EXPECT_FALSE(rig.w().has<engine::Children>(e)) << "no letters of the client's own";
  }
  EXPECT_EQ(images, 1u);

  rig.pointer(glm::vec2{620.0f, 150.0f});  // over the icon at (615, 140)
  rig.app.update();
  EXPECT_EQ(rig.tip().display, engine::Display::Flex);
  EXPECT_NE(rig.tip_text().find(fmt::format("({}/{})", max / 4, max)), std::string::npos) << rig.tip_text();
  // The tip's centre keeps clear of the right edge by half its width.
  EXPECT_EQ(rig.tip().left, engine::Val::px(620.0f));
  // The test writes the laid-out size itself. Until then the tip sits at the pointer's x of 620;
  // with a width of 60 its centre may go no further right than 640 - 30 = 610.
  for (auto [e, laid] : rig.w().query<engine::ComputedNode>(engine::With<Tip>{})) laid.size = {60.0f, 12.0f};
  rig.app.update();
  EXPECT_EQ(rig.tip().left, engine::Val::px(610.0f));
  const orv::web::Spot* worn = rig.w().resource<orv::web::Under>().find("endurance");
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->target, orv::web::WikiTarget{orv::web::GuidePage{"guide-durability-and-repair.html#worn-gear-gets-weaker"}});
  EXPECT_EQ(worn->label, "Worn gear") << "the look-up's hint names it";

  // A trade in progress hides them.
  rig.w().insert_resource(orv::trade::Trade{.partner = "Ivo", .open = true});
  rig.app.update();
  icons = rig.icons();
  EXPECT_EQ(icons[0].second, engine::Display::None);
  EXPECT_EQ(rig.tip().display, engine::Display::None);
  EXPECT_EQ(rig.w().resource<orv::web::Under>().find("endurance"), nullptr);
}

}  // namespace
