/*
 * Holds the rules of the mark store and the text form of a mark. Marks::place takes both the
 * hero's and received marks, applies the throttles and replaces the owner's earlier mark of that
 * kind, and visible_marks picks out what is to be drawn. The caller passes the time in as seconds,
 * which must come from the same clock throughout.
 */
#include "pings/marks.hpp"

#include "assets/helpers/position_marks.hpp"
#include "chat/server_chat.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::pings {

bool Marks::place(std::string_view owner, const MarkTag& tag, bool received, float now) {
  if (tag.kind == MarkKind::PinOff) {
    // Removal is not throttled and succeeds even when the owner has no pin.
    std::erase_if(marks, [&](const PingMark& m) { return m.kind == 1 && m.owner == owner; });
    return true;
  }
  const std::uint8_t kind = tag.kind == MarkKind::Pin ? 1 : 0;
  if (kind == 1) {
    // Has to come before the throttle: a pin announced again, as after someone joins, is accepted
    // without restarting its age or its gap.
    for (const PingMark& m : marks)
      if (m.kind == 1 && m.owner == owner && m.map == tag.map && m.x == tag.x && m.y == tag.y) return true;
    // Received pins come a little faster: the sender's own 2 s gap plus the line's travel.
    const float gap = received ? 1.5f : 2.0f;
    // Taking a pin away leaves this time in place, so a new pin set right afterwards still has to
    // wait out the gap.
    if (auto it = last_pin_at.find(owner); it != last_pin_at.end() && now - it->second < gap) return false;
    last_pin_at.insert_or_assign(std::string(owner), now);
  } else {
    if (auto it = last_ping_at.find(owner); it != last_ping_at.end() && now - it->second < 2.0f) return false;
    last_ping_at.insert_or_assign(std::string(owner), now);
  }
  // Erasing before adding keeps one mark per owner and kind, and moves a replaced mark to the end
  // of the order.
  std::erase_if(marks, [&](const PingMark& m) { return m.kind == kind && m.owner == owner; });
  marks.push_back(PingMark{std::string(owner), tag.x, tag.y, now, tag.map, kind});
  return true;
}

// The pointer leads into the marks vector, so it must not be used after marks are added or erased.
const PingMark* Marks::pin_of(std::string_view owner) const {
  for (const PingMark& m : marks)
    if (m.kind == 1 && m.owner == owner) return &m;
  return nullptr;
}

std::vector<VisibleMark> visible_marks(const Marks& marks, std::uint16_t map, float now,
                                       const std::vector<std::string>& party, std::string_view hero) {
  std::vector<VisibleMark> out;
  for (const PingMark& m : marks.marks) {
    // Only pings are tested for age; a pin is listed until receive_and_expire_marks erases it.
    if (m.map != map || !(m.kind == 1 || now - m.placed_at < kPingLife)) continue;
    const assets::PositionMark position{m.owner, static_cast<float>(m.x), static_cast<float>(m.y),
                                        static_cast<std::uint32_t>(placed_millis(m.placed_at)), m.map, m.kind};
    const std::optional<assets::ListedMark> listed = assets::name_listed_mark(party, hero, position);
    if (!listed) continue;
    out.push_back({m, static_cast<std::uint32_t>(listed->member)});
  }
  return out;
}

Rgb8 party_colour(std::uint32_t slot) {
  static constexpr Rgb8 kColours[5] = {{0xFF, 0xCD, 0x32}, {0x46, 0xC8, 0xFF}, {0x6E, 0xEB, 0x5A}, {0xF5, 0x64, 0xDC}, {0xFF, 0x8C, 0x32}};
  // Slots past the table wrap round: slot 6 takes entry 1.
  return kColours[slot % 5];
}

std::string format_mark_tag(const MarkTag& tag) {
  switch (tag.kind) {
    case MarkKind::PinOff: return "[pin:off]";
    case MarkKind::Pin: return fmt::format("[pin:{}:{}:{}]", tag.map, tag.x, tag.y);
    case MarkKind::Ping: break;
  }
  return fmt::format("[ping:{}:{}:{}]", tag.map, tag.x, tag.y);
}

std::optional<MarkTag> read_mark_tag(std::string_view text) {
  const std::optional<chat::PinTag> tag = chat::parse_pin_tag(text);
  if (!tag) return std::nullopt;
  switch (tag->kind) {
    case chat::PinKind::Off: return MarkTag{MarkKind::PinOff};
    case chat::PinKind::Pin: return MarkTag{MarkKind::Pin, tag->first, tag->second, tag->third};
    case chat::PinKind::Ping: break;
  }
  return MarkTag{MarkKind::Ping, tag->first, tag->second, tag->third};
}

std::int32_t placed_millis(float placed_at) {
  const double ms = std::trunc(static_cast<double>(placed_at) * 1000.0);
  // NaN has to go before the cast, as converting it to an integer is undefined; the clamp does the
  // same for values out of range. 12.3456 s gives 12345.
  if (std::isnan(ms)) return 0;
  return static_cast<std::int32_t>(std::clamp(ms, double(std::numeric_limits<std::int32_t>::min()),
                                               double(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace orv::pings
