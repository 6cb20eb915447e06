/*
 * Pins down the item record on the wire: five fixed bytes, then up to four optional bytes
 * announced by flag bits in the fifth, then an optional extension block. Two readers are checked
 * against each other and against the fixture writer: parse_item decodes the fields, and
 * item_record_len finds where a record ends. The last test follows the parser's log report for
 * kinds that the installed predicate does not list.
 */
#include "items/item_wire.hpp"

#include "engine/log/log.hpp"
#include "fixtures/item_writer.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace orv::items;
using Bytes = std::vector<std::uint8_t>;

TEST(ParseItem, TheDocumentedRecord) {
  // Flag byte 0x39 announces all four optional bytes. 0x53 holds option 3 in its low half and
  // option_high 5 in its high half, while 0xA4 is the other way round for harmony: kind 10 high,
  // level 4 low.
  auto item = parse_item(Bytes{0x10, 0x2A, 0x07, 0xFF, 0x39, 0x53, 0x3F, 0x12, 0xA4});
  ASSERT_TRUE(item);
  Item want;
  want.group = 1;
  want.index = 42;
  want.level = 7;
  want.durability = 255;
  want.option = 3;
  want.option_high = 5;
  want.excellent = 0x3F;
  want.ancient_set = 2;
  want.ancient_bonus = 1;
  want.harmony_kind = 10;
  want.harmony_level = 4;
  EXPECT_EQ(*item, want);
  EXPECT_TRUE(is_excellent(*item));
  EXPECT_TRUE(is_ancient(*item));
}

TEST(ParseItem, ShortRecordsAndFlagBits) {
  // Five bytes are the minimum, because the fifth says what follows.
  EXPECT_FALSE(parse_item(Bytes{0x00, 0x01, 0x00, 0x00}));
  auto plain = parse_item(Bytes{0x00, 0x01, 0x00, 0x00, 0x00});
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, (Item{.index = 1}));
  EXPECT_FALSE(parse_item(Bytes{0x00, 0x01, 0x00, 0x00, 0x01})) << "option byte missing";
  // 0x09 asks for two bytes, option and excellent; the single 0x11 is used up as the option.
  EXPECT_FALSE(parse_item(Bytes{0x00, 0x01, 0x00, 0x00, 0x09, 0x11})) << "excellent byte missing";
  // 0x38 leaves the option bit clear, so 0x11 and 0x22 serve as the excellent and ancient bytes
  // and none is left for harmony.
  EXPECT_FALSE(parse_item(Bytes{0x00, 0x01, 0x00, 0x00, 0x38, 0x11, 0x22})) << "harmony byte missing";

  auto skill_add = parse_item(Bytes{0x00, 0x01, 0x00, 0x00, 0x44});
  EXPECT_TRUE(skill_add->skill && skill_add->add_option && !skill_add->luck);
  auto luck = parse_item(Bytes{0x00, 0x01, 0x00, 0x00, 0x02});
  EXPECT_TRUE(luck->luck && !luck->skill && !luck->add_option);

  // All ones still parses, as group 15 and index 4095; the parser itself does not turn it into "no
  // item".
  auto empty = parse_item(Bytes{0xFF, 0xFF, 0x00, 0x00, 0x00});
  EXPECT_EQ(empty->group, 15);
  EXPECT_EQ(empty->index, 4095);
}

// Every combination of the four optional bytes, with and without an extension block: the writer
// and the reader agree, and item_record_len measures exactly what was written.
TEST(ParseItem, EveryOptionalByteCombinationRoundTrips) {
  const std::uint8_t optional_bits[] = {kItemHasOption, kItemHasExcellent, kItemHasAncient, kItemHasHarmony};
  const Bytes extension{0xE1, 0xE2, 0xE3};
  // Bit b of the mask switches on optional_bits[b]: mask 5 gives option and ancient. The same mask
  // also drives luck, skill and add_option, so those flags vary along with the optional bytes.
  for (int mask = 0; mask < 16; ++mask) {
    for (bool with_extension : {false, true}) {
      std::uint8_t present = 0;
      for (int b = 0; b < 4; ++b)
        if (mask & (1 << b)) present |= optional_bits[b];
      Item item{.index = 0x9AB, .group = 12, .level = 13, .durability = 44, .luck = (mask & 1) != 0,
                .skill = (mask & 2) != 0, .add_option = (mask & 4) != 0};
      // Fields are filled only when their byte is sent. The parser leaves absent ones at their
      // defaults, so a value set here without its byte would break the comparison.
      if (present & kItemHasOption) item.option = 2, item.option_high = 9;
      if (present & kItemHasExcellent) item.excellent = 0xC1;
      if (present & kItemHasAncient) item.ancient_set = 1, item.ancient_bonus = 3;
      if (present & kItemHasHarmony) item.harmony_kind = 6, item.harmony_level = 13;
      Bytes wire = orv::fixtures::item_wire(item, present, with_extension ? extension : Bytes{});
      const std::string where = "mask " + std::to_string(mask) + (with_extension ? " ext" : "");

      auto len = item_record_len(wire);
      EXPECT_TRUE(len.complete) << where;
      EXPECT_EQ(len.length, wire.size()) << where;
      auto parsed = parse_item(wire);
      ASSERT_TRUE(parsed) << where;
      EXPECT_EQ(*parsed, item) << where;

      // One byte short: incomplete, and unparseable when an optional byte is cut.
      Bytes cut(wire.begin(), wire.end() - 1);
      EXPECT_FALSE(item_record_len(cut).complete) << where;
      // With an extension the lost byte belongs to that block, and with no optional bits it is the
      // flag byte, so neither case tests a cut optional byte.
      if (!with_extension && present != 0) {
        EXPECT_FALSE(parse_item(cut)) << where;
      }
      // Followed by another record: the length does not change.
      Bytes two = wire;
      two.insert(two.end(), wire.begin(), wire.end());
      EXPECT_EQ(item_record_len(two).length, wire.size()) << where;
    }
  }
}

TEST(ItemRecordLen, ExtensionCountByte) {
  // Without the flag byte there is no length to give at all, unlike the partial length reported
  // below.
  EXPECT_EQ(item_record_len(Bytes{1, 2, 3, 4}).length, std::nullopt);
  // Bit 7 with no count byte: the length so far, not complete.
  auto no_count = item_record_len(Bytes{1, 2, 3, 4, 0x81, 0x00});
  EXPECT_FALSE(no_count.complete);
  // Five fixed bytes plus the option byte that bit 0 of 0x81 announces.
  EXPECT_EQ(no_count.length, 6u);
  // Count byte 0xF2: two more bytes after it.
  auto ext = item_record_len(Bytes{1, 2, 3, 4, 0x80, 0xF2, 9, 9});
  EXPECT_TRUE(ext.complete);
  // Only the low half of 0xF2 counts: 5 fixed bytes, 1 count byte and 2 extension bytes make 8.
  EXPECT_EQ(ext.length, 8u);
  EXPECT_FALSE(item_record_len(Bytes{1, 2, 3, 4, 0x80, 0xF2, 9}).complete);
}

// Collects the item log lines for as long as it lives. The layer holds a pointer to this object,
// so the destructor must remove it before the members go away.
struct LogCapture {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id;
  LogCapture() {
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target != "orv_client::items") return;
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~LogCapture() { engine::log::remove_layer(id); }
};

TEST(ParseItem, UnlistedKindsAreReportedOncePerRun) {
  engine::log::init({});
  LogCapture capture;
  set_item_kind_listed([](std::uint8_t group, std::uint16_t index) { return !(group == 3 && index >= 500); });
  parse_item(Bytes{0x31, 0xF4, 0, 0, 0});  // 3/500
  // Level and durability differ from the first record, yet no second line is logged: the report
  // goes by group and index alone.
  parse_item(Bytes{0x31, 0xF4, 5, 5, 0});  // the same kind again
  auto second = parse_item(Bytes{0x31, 0xF5, 0, 0, 0});  // 3/501
  parse_item(Bytes{0x30, 0x01, 0, 0, 0});  // listed
  parse_item(Bytes{0xFF, 0xFF, 0, 0, 0});  // never looked up
  // The predicate is process-wide, so it is taken out before the checks rather than left for the
  // next test.
  set_item_kind_listed(nullptr);
  EXPECT_TRUE(second) << "an unlisted kind is still returned";
  EXPECT_EQ(capture.lines, (std::vector<std::string>{
                               "items: no definition for item 3/500: kept as a 1x1 slot that draws nothing",
                               "items: no definition for item 3/501: kept as a 1x1 slot that draws nothing"}));
}

}  // namespace
