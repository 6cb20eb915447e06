// Named entries of an event result packet.
#include "effects/events/event_result_entries.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace orv::effects {
namespace {

// Builds a five-byte header with the entry count in byte 4, then 24 bytes per entry: the name in
// the first 10, two zero bytes, and three 32-bit values from byte 12. Entry n therefore starts at
// 5 + 24 * n.
std::vector<std::uint8_t> result_packet(const std::vector<std::pair<std::string, std::array<std::int32_t, 3>>>& entries) {
  std::vector<std::uint8_t> p{0xC1, 0, 0x01, 0x02, static_cast<std::uint8_t>(entries.size())};
  for (const auto& [name, values] : entries) {
    // The zero fill ends a short name; a name of ten bytes fills its field and has no zero after
    // it.
    std::array<std::uint8_t, 24> e{};
    std::memcpy(e.data(), name.data(), std::min<std::size_t>(name.size(), 10));
    std::memcpy(e.data() + 12, values.data(), 12);  // little-endian on this machine, as on the wire
    p.insert(p.end(), e.begin(), e.end());
  }
  // Set last, once the size is known. One byte is enough for up to ten entries, 245 bytes.
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

TEST(EventResultEntry, ReadsTheNameAndThreeValuesOfAnEntryThatIsThere) {
  const auto packet = result_packet({{"Ardent", {1, -2, 300000}}, {"Fullname10", {4, 5, 6}}, {"x", {}}, {"y", {}}});
  EXPECT_EQ(named_entry_at(packet, 0), (NamedEntry{"Ardent", 1, -2, 300000}));
  EXPECT_EQ(named_entry_at(packet, 1), (NamedEntry{"Fullname10", 4, 5, 6})) << "ten bytes without a zero";
  EXPECT_FALSE(named_entry_at(packet, 4)) << "a packet of four entries has no fifth";
  // The packet shrinks from 101 to 97 bytes. Entry 3 covers bytes 77 to 100 and loses its last
  // value, while entry 2 ends at byte 76 and still reads.
  const std::vector<std::uint8_t> short_values(packet.begin(), packet.end() - 4);
  EXPECT_TRUE(named_entry_at(short_values, 2));
  EXPECT_FALSE(named_entry_at(short_values, 3)) << "the name is there, the values are cut";
  EXPECT_FALSE(named_entry_at(std::span<const std::uint8_t>{}, 0));

  auto bad = packet;
  // Byte 5 is the first letter of the first name. The entry is still returned, with the
  // replacement character U+FFFD in place of that byte.
  bad[5] = 0xFF;  // not UTF-8
  const auto entry = named_entry_at(bad, 0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "\xEF\xBF\xBD" "rdent");
}

}  // namespace
}  // namespace orv::effects
