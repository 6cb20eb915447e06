/*
 * Rules on walking speed, map entry and worn gear that work from their arguments, except
 * wear_override, which fetches the switch and hands its text to wear_override_from. Gear comes in
 * two shapes: GearSlots, indexed by slot, and for map entry a map from slot to item, where a
 * missing key means an empty slot. In both, slot 7 is the wings and slot 8 the mount. The override
 * text passes through split and parse_plus, which reject a malformed number instead of using part
 * of it.
 */
#include "player_core/move_rules.hpp"

#include "combat_core/targeting.hpp"
#include "shell/switches.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace orv::player {
namespace {

const EquippedItem* slot(const std::map<std::uint8_t, EquippedItem>& eq, std::uint8_t n) {
  auto it = eq.find(n);
  return it == eq.end() ? nullptr : &it->second;
}

bool is_ring(const EquippedItem* item) {
  if (!item || item->group != 13) return false;
  switch (item->index) {
    case 10: case 39: case 40: case 41: case 42: case 68: return true;
    default: return false;
  }
}

// A decimal number with an optional leading '+' that fits T.
template <class T>
std::optional<T> parse_plus(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" stops at the x and gives nothing, and so does "256" for
  // an 8-bit T, which is out of range.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Empty parts are kept, so the result has at least one part: "a,,b" gives three and an empty text
// gives one empty part.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(sep);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

// The first rule that matches wins, in the order safe tile, mount, wings, class, foot gear. Mounts
// 2 and 3 count only without wings; with wings 12/36 on, mount 2 is passed over and the speed is
// 400, not 375.
float move_speed_for(std::uint8_t class_code, const GearSlots& gear, bool safe, bool map7, float t) {
  if (safe) return kBaseSpeed;
  const WornSlot& mount = gear[8];
  const WornSlot& wings = gear[7];
  if (!mount.empty() && mount.group == 13) {
    if (mount.index == 4) return 425.0f;
    if (mount.index == 37) {
      if (t < 0.4f) return 375.0f;
      if (t < 0.8f) return 400.0f;
      return mount.spare != 0 || mount.state == 1 ? 475.0f : 425.0f;
    }
    if ((mount.index == 2 || mount.index == 3) && wings.empty()) return 375.0f;
  }
  if (!wings.empty()) {
    if (wings.group != 12) return 375.0f;
    return wings.index == 5 || wings.index == 36 ? 400.0f : 375.0f;
  }
  if (class_code == 4 || class_code == 5) return t >= 1.6f ? 375.0f : kBaseSpeed;
  // Map 7 reads slot 5 in place of slot 6. Level and time are both needed: level 5 after 1.6 s
  // gives 375, level 4 stays at 300.
  const WornSlot& feet = gear[map7 ? 5 : 6];
  return !feet.empty() && feet.level >= 5 && t >= 1.6f ? 375.0f : kBaseSpeed;
}

EntryRefusal map_entry_refusal(std::uint16_t map, const std::map<std::uint8_t, EquippedItem>& eq) {
  const EquippedItem* mount = slot(eq, 8);
  const bool mount13 = mount && mount->group == 13;
  if (map == 7) {
    if (mount13 && (mount->index == 2 || mount->index == 3)) return {true, 261};
    return {};
  }
  if (map != 10) return {};
  const EquippedItem* wings = slot(eq, 7);
  bool flying = false;
  // Wings with durability 0 do not count, but a listed mount with durability left can still make
  // up for them.
  if (wings && wings->durability != 0) flying = true;
  else if (mount13 && (mount->index == 3 || mount->index == 4 || mount->index == 37) && mount->durability != 0) flying = true;
  const bool ring = is_ring(slot(eq, 10)) || is_ring(slot(eq, 11));
  if (!flying) return {true, 263};
  // Being able to fly is not enough: a listed ring in slot 10 or 11, or mount 2, bars map 10 even
  // with good wings.
  if (ring || (mount13 && mount->index == 2)) return {true, 263};
  return {};
}

std::optional<EchoSummary> step_echo_summary(std::span<const float> latencies, std::uint32_t stalls) {
  if (latencies.empty()) return std::nullopt;
  std::vector<float> sorted(latencies.begin(), latencies.end());
  std::sort(sorted.begin(), sorted.end());
  const float last = static_cast<float>(sorted.size() - 1);
  const auto at = [&](float share) {
    // Nearest rank in the sorted list: with 10 latencies the last index is 9, so 0.5 gives 4.5,
    // rounded to index 5, and 0.95 gives 8.55, rounded to index 9.
    const auto i = static_cast<std::size_t>(std::round(share * last));
    const float v = std::round(sorted[std::min(i, sorted.size() - 1)]);
    // Converting a float outside the integer's range is undefined, so both ends are handled before
    // the cast.
    if (!(v > 0.0f)) return std::uint32_t{0};
    return v >= 4294967295.0f ? std::uint32_t{4294967295u} : static_cast<std::uint32_t>(v);
  };
  return EchoSummary{at(0.5f), at(0.95f), stalls};
}

void wear_override(GearSlots& gear) {
  // Read once per run; a value that is not valid text counts as unset: nothing changes, not even
  // the wings.
  const std::optional<std::string>& value = shell::orv_wear();
  wear_override_from(gear, value ? std::optional<std::string_view>(*value) : std::nullopt);
}

void wear_override_from(GearSlots& gear, std::optional<std::string_view> value) {
  if (!value) return;
  for (std::string_view entry : split(*value, ';')) {
    const auto colon = entry.find(':');
    if (colon == std::string_view::npos) continue;
    auto n = parse_plus<std::uint32_t>(entry.substr(0, colon));
    if (!n || *n > 7) continue;
    const auto fields = split(entry.substr(colon + 1), ',');
    WornSlot s;  // empty unless group and index both read
    if (fields.size() >= 2) {
      auto group = parse_plus<std::uint8_t>(fields[0]);
      auto index = parse_plus<std::uint16_t>(fields[1]);
      if (group && index) {
        s = WornSlot{*index, *group, 0, 0, 0};
        for (std::size_t i = 2; i < fields.size(); ++i) {
          if (fields[i] == "x") s.state = 1;
          else s.level = parse_plus<std::uint8_t>(fields[i]).value_or(0);
        }
      }
    }
    // A valid slot with an unreadable item is emptied, not skipped: "3:" clears slot 3, whereas
    // "3" without a colon changes nothing. A later entry for the same slot replaces an earlier
    // one.
    gear[*n] = s;
  }
  // Comes after the loop, so an entry for slot 7 passes the range check but has no effect.
  gear[7] = WornSlot{};
}

bool is_vault_or_shop(std::string_view kind) { return kind == "vault" || kind == "shop"; }

bool wears_cape(const GearSlots& gear) {
  const WornSlot& w = gear[7];
  if (w.holds(13, 30)) return true;
  if (!w.empty() && w.group == 12) {
    const auto i = w.index;
    if (i <= 6 || (i >= 36 && i <= 43) || i == 49 || i == 50 || (i >= 130 && i <= 135)) return true;
  }
  return gear[8].holds(13, 3);
}

}  // namespace orv::player
