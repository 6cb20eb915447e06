/*
 * Decodes the compact item record and measures its length, as two separate walks over the same
 * flag byte. parse_item reads the fields and stops before the extension block, while
 * item_record_len counts that block too, so a reader of consecutive records needs the length to
 * find the next one. Kinds the installed lookup does not know are logged but still decoded.
 */
#include "items/item_wire.hpp"

#include "engine/log/log.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace orv::items {
namespace {

// Atomic because the lookup may be installed while another thread is parsing; null means nothing
// is checked.
std::atomic<ItemKindListed> g_listed{nullptr};

struct ReportedKinds {
  std::mutex mutex;
  std::vector<std::pair<std::uint8_t, std::uint16_t>> kinds;
};

ReportedKinds& reported() {
  static ReportedKinds r;
  return r;
}

void report_unlisted(std::uint8_t group, std::uint16_t index) {
  ReportedKinds& r = reported();
  // The lock covers both the search and the insertion, so two threads meeting the same kind at
  // once still log it once.
  std::lock_guard lock(r.mutex);
  const auto kind = std::pair{group, index};
  if (std::find(r.kinds.begin(), r.kinds.end(), kind) != r.kinds.end()) return;
  r.kinds.push_back(kind);
  ORV_LOG(warn, "orv_client::items", "items: no definition for item {}/{}: kept as a 1x1 slot that draws nothing",
          group, index);
}

}  // namespace

void set_item_kind_listed(ItemKindListed listed) { g_listed.store(listed); }

std::optional<Item> parse_item(std::span<const std::uint8_t> b) {
  if (b.size() < 5) return std::nullopt;
  const std::uint8_t flags = b[4];
  std::size_t p = 5;
  std::uint8_t option = 0, excellent = 0, ancient = 0, harmony = 0;
  // The order of this list is the order of the bytes on the wire. A byte whose flag is clear is
  // absent, not zero, so with flags 0x11 the option is b[5] and the ancient byte b[6].
  for (auto [bit, byte] : {std::pair{kItemHasOption, &option}, std::pair{kItemHasExcellent, &excellent},
                           std::pair{kItemHasAncient, &ancient}, std::pair{kItemHasHarmony, &harmony}}) {
    if ((flags & bit) == 0) continue;
    if (p >= b.size()) return std::nullopt;
    *byte = b[p++];
  }
  Item item;
  item.group = b[0] >> 4;
  // The high nibble of b[0] is the group and the low one tops the index: 71 2C is group 7, index
  // 0x12C = 300.
  item.index = static_cast<std::uint16_t>((b[0] & 0x0F) << 8 | b[1]);
  item.level = b[2];
  item.durability = b[3];
  item.option = option & 0x0F;
  item.option_high = option >> 4;
  item.excellent = excellent;
  item.ancient_set = ancient & 0x0F;
  item.ancient_bonus = ancient >> 4;
  item.harmony_kind = harmony >> 4;
  item.harmony_level = harmony & 0x0F;
  item.luck = (flags & kItemLuck) != 0;
  item.skill = (flags & kItemSkill) != 0;
  item.add_option = (flags & kItemAddOption) != 0;

  if (!(b[0] == 0xFF && b[1] == 0xFF)) {
    const ItemKindListed listed = g_listed.load();
    if (listed && !listed(item.group, item.index)) report_unlisted(item.group, item.index);
  }
  return item;
}

ItemRecordLen item_record_len(std::span<const std::uint8_t> b) {
  if (b.size() < 5) return {false, std::nullopt};
  const std::uint8_t flags = b[4];
  std::size_t len = 5;
  for (std::uint8_t bit : {kItemHasOption, kItemHasExcellent, kItemHasAncient, kItemHasHarmony})
    if (flags & bit) ++len;
  if (flags & kItemHasExtension) {
    // Without the count byte the length so far is just a lower bound, so the record is reported
    // incomplete.
    if (len >= b.size()) return {false, len};
    // The count byte itself adds the 1: flags 0x81 with b[5] = 0x23 give 6 + 3 + 1 = 10 bytes.
    len += (b[len] & 0x0F) + 1u;
  }
  return {b.size() >= len, len};
}

}  // namespace orv::items
