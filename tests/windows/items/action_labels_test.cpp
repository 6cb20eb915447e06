// The labels of what a click on the item under the pointer would do, and their box by the pointer.
#include "windows/items/action_labels.hpp"

#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "windows/windows_rig.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;
using orv::items::Item;

// Group and index are enough for these tests; the other fields keep their defaults.
Item label_item(std::uint8_t group, std::uint16_t index) {
  Item it;
  it.group = group;
  it.index = index;
  return it;
}

// Inventory column at 450 (bag cell 12 at 465..485, 200..220), the side window's at 260 (its first
// grid's cell 0 at 275..295, 36..56).
Open labelled_side(std::string name, std::uint8_t kind) {
  Open o;
  o.inventory_open = true;
  o.side = SideWindow{.name = std::move(name)};
  WindowGrid g = *make_window_grid(kind, 15, 36, 8, 15);
  // The grid holds one item, in cell 0, so a point at x 300 falls in cell 1, which is empty.
  g.items[0] = label_item(0, 1);
  o.side->grids.push_back(g);
  return o;
}

// Slots 12 and 13 are the first two bag cells and slot 0 is worn. The potion is there because it
// can be used and the sword because it cannot.
const SlotItems kBag{{12, label_item(14, 3)}, {13, label_item(0, 1)}, {0, label_item(0, 1)}};
const std::pair<float, float> kBagPotion{470, 205}, kBagSword{490, 205}, kWorn{470, 100}, kGridCell{280, 40};

TEST(ActionLabels, ByWindowAndByItem) {
  // A window state, a point on the canvas and the labels expected for the left and right button,
  // where no value means that the line is not shown.
  struct Case {
    const char* what;
    Open open;
    std::pair<float, float> at;
    std::optional<std::string> primary, secondary;
  };
  Open bare;
  bare.inventory_open = true;
  // Copied from the bare state, so repair mode is the single difference between the two sword
  // rows.
  Open repair = bare;
  repair.repair_mode = true;
  Open trade = labelled_side("trade", kTradeBoxGrid);
  const Case cases[] = {
      {"a potion with nothing open uses", bare, kBagPotion, "Move", "Use"},
      {"a sword does not", bare, kBagSword, "Move", std::nullopt},
      {"a worn item only moves", bare, kWorn, "Move", std::nullopt},
      {"repair mode only repairs", repair, kBagSword, "Repair", std::nullopt},
      {"the NPC's goods buy a bag item", labelled_side("shop", kNpcGoodsGrid), kBagSword, "Move", "Sell"},
      {"and sell their own", labelled_side("shop", kNpcGoodsGrid), kGridCell, "Buy", std::nullopt},
      {"the vault stores", labelled_side("vault", kVaultGrid), kBagSword, "Move", "Store"},
      {"and gives back", labelled_side("vault", kVaultGrid), kGridCell, "Move", "Take"},
      {"a trade adds", trade, kBagSword, "Move", "Add"},
      {"grid 253 says nothing", labelled_side("store", 253), kGridCell, std::nullopt, std::nullopt},
      {"an empty cell of a grid still counts", labelled_side("vault", kVaultGrid), {300, 40}, "Move", "Take"},
  };
  for (const Case& c : cases) {
    const Pointed p = action_labels(c.open, kBag, 0, c.at);
    EXPECT_EQ(p.primary, c.primary) << c.what;
    EXPECT_EQ(p.secondary, c.secondary) << c.what;
  }
  Open held = labelled_side("vault", kVaultGrid);
  // The sword of slot 13 is on the cursor while the pointer is over that same slot, where "Store"
  // would show otherwise.
  held.held = {true, 0, 13};
  EXPECT_FALSE(action_labels(held, kBag, 0, kBagSword).primary) << "an item on the cursor hides every label";
  // The limit is the left edge of the side window's column, and it is given even when there is no
  // label.
  EXPECT_EQ(action_labels(held, kBag, 0, kBagSword).right_limit, 260.0f);
  EXPECT_FALSE(action_labels(bare, kBag, 0, std::nullopt).primary);
}

TEST(ActionLabels, TheBoxShowsThemByThePointerAboveAndLeftOfItsTip) {
  windows_test::WindowsRig t;  // a 640 x 480 window: canvas units are pixels
  t.open() = labelled_side("shop", kNpcGoodsGrid);
  t.world().resource_mut<orv::inventory::Inventory>().items[12] = label_item(14, 3);
  // Looked up again at every call, so it reads the current node; at(0) throws if no box exists.
  const auto box = [&]() -> const engine::Node& { return *t.world().get<engine::Node>(t.with<ActionLabelBox>().at(0)); };
  // A query promises no order, so each text gets its line number in front and the list is sorted.
  // Hidden lines are left out, which is how "Buy" can come back alone after two lines were shown.
  const auto lines = [&] {
    std::vector<std::string> out;
    for (auto [e, text, node, line] : t.world().query<const engine::Text, const engine::Node, const ActionLabelLine>())
      if (node.display != engine::Display::None) out.push_back(std::to_string(line.line) + " " + text.text);
    std::sort(out.begin(), out.end());
    return out;
  };
  t.frame();
  EXPECT_EQ(box().display, engine::Display::None) << "no item under the pointer";

  t.pointer(470, 205);  // the bag item
  t.frame();
  ASSERT_EQ(box().display, engine::Display::Flex);
  EXPECT_EQ(lines(), (std::vector<std::string>{"0 Move", "1 Sell"}));
  // The offset counts from the canvas's right edge: 470 - 2 = 468, and 640 - 468 = 172.
  EXPECT_EQ(box().right, engine::Val::px(640 - 468)) << "its right edge 2 left of the pointer, not at the shop's column";
  // Counted from the canvas's lower edge in the same way: 205 - 2 = 203, and 480 - 203 = 277.
  EXPECT_EQ(box().bottom, engine::Val::px(480 - 203)) << "its bottom 2 above the pointer";
  // The box hangs on its bottom edge, so it grows upwards with the number of lines; a fixed top
  // would stretch it.
  EXPECT_EQ(box().top, engine::Val::Auto);

  t.pointer(280, 40);  // the shop's goods
  t.frame();
  EXPECT_EQ(lines(), (std::vector<std::string>{"0 Buy"}));
  EXPECT_EQ(box().right, engine::Val::px(640 - 278));
  EXPECT_EQ(box().bottom, engine::Val::px(480 - 38));

  t.pointer(100, 300);  // the meadow
  t.frame();
  EXPECT_EQ(box().display, engine::Display::None);
}

TEST(ActionLabels, AStillPointerDoesNotRewriteTheRecord) {
  windows_test::WindowsRig t;
  t.open().inventory_open = true;
  t.world().resource_mut<orv::inventory::Inventory>().items[12] = label_item(14, 3);
  t.pointer(470, 205);
  t.frame();
  // Makes sure that the record is filled first, so the zero at the end speaks of a steady label
  // and not of an empty record.
  ASSERT_EQ(t.world().resource<Pointed>().secondary, std::optional<std::string>("Use"));
  struct Seen {
    int changes = 0;
  };
  t.world().insert_resource(Seen{});
  // Runs in the Last schedule, after the frame's other work, so a write made earlier in the frame
  // is seen in that same frame.
  t.app.add_systems(engine::Last, engine::named("count Pointed changes", [](engine::World& w) {
                      if (w.resource_changed<Pointed>()) w.resource_mut<Seen>().changes += 1;
                    }));
  t.frame();  // the counter's first run sees the record as new
  // Drops the count of that first run, so the two frames below start from zero.
  t.world().resource_mut<Seen>().changes = 0;
  t.frame();
  t.frame();
  EXPECT_EQ(t.world().resource<Seen>().changes, 0);
}

}  // namespace
