/*
 * Reads one fixed-size entry out of an event result packet, checking its whole length before
 * touching any byte.
 */
#include "effects/events/event_result_entries.hpp"

#include "orv/text.hpp"

#include <algorithm>

namespace orv::effects {
namespace {

constexpr std::size_t kHeaderBytes = 5;
constexpr std::size_t kEntryBytes = 24;
constexpr std::size_t kNameBytes = 10;

std::int32_t le_i32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Lowest byte first: 0x2C, 0x01, 0, 0 gives 300.
  for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::optional<NamedEntry> named_entry_at(std::span<const std::uint8_t> packet, std::size_t a) {
  const std::size_t start = kHeaderBytes + kEntryBytes * a;
  // Entry 1 starts at byte 29, so the packet needs at least 53 bytes.
  if (packet.size() < start + kEntryBytes) return std::nullopt;  // no name, or no values
  const std::span<const std::uint8_t> name_bytes = packet.subspan(start, kNameBytes);
  // Without a zero byte the name takes all ten bytes.
  const auto end = std::ranges::find(name_bytes, std::uint8_t{0});
  NamedEntry entry;
  entry.name = lossy_utf8(name_bytes.first(static_cast<std::size_t>(end - name_bytes.begin())));
  // The values start at offset 12, so the two bytes after the name are passed over.
  entry.value1 = le_i32(packet, start + 12);
  entry.value2 = le_i32(packet, start + 16);
  entry.value3 = le_i32(packet, start + 20);
  return entry;
}

}  // namespace orv::effects
