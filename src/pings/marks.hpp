#pragma once
// The party's pings and pins: the `Place` request, the stored marks with their per-owner throttles
// and lifetimes, the tag a mark travels in, and the filter of the marks to draw with their colour
// slots. Pure records and rules; the systems that feed and draw them are in pings_plugin.hpp.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::pings {

// A ping (false) or the hero's pin (true; near the hero's own pin it takes the pin away) at a tile.
struct Place {
  bool pin = false;
  std::pair<std::int32_t, std::int32_t> tile{0, 0};
  friend bool operator==(const Place&, const Place&) = default;
};

enum class MarkKind : std::uint16_t { Ping = 0, Pin = 1, PinOff = 2 };

// What a chat line carries; map, x and y are unused for PinOff.
struct MarkTag {
  MarkKind kind = MarkKind::Ping;
  std::uint16_t map = 0;
  std::int32_t x = 0, y = 0;
  friend bool operator==(const MarkTag&, const MarkTag&) = default;
};

struct PingMark {
  std::string owner;
  std::int32_t x = 0, y = 0;
  float placed_at = 0.0f;  // when this client stored it
  std::uint16_t map = 0;
  std::uint8_t kind = 0;  // 0 ping, 1 pin
  friend bool operator==(const PingMark&, const PingMark&) = default;
};

inline constexpr float kPingLife = 4.0f;
inline constexpr float kPinLife = 120.0f;

struct Marks {
  std::vector<PingMark> marks;  // in the order stored; per owner at most one ping and one pin
  struct Spot {
    std::uint16_t map = 0;
    std::int32_t x = 0, y = 0;
    friend bool operator==(const Spot&, const Spot&) = default;
  };
  std::optional<Spot> announced;      // the own pin as last told to the party
  std::optional<float> last_line_at;  // the last ping or pin chat line sent
  std::map<std::string, float, std::less<>> last_ping_at;
  std::map<std::string, float, std::less<>> last_pin_at;

  // Stores, replaces or removes the owner's mark; false when the owner's throttle refuses it
  // (nothing changed). A pin the owner already holds at the same spot changes nothing.
  bool place(std::string_view owner, const MarkTag& tag, bool received, float now);
  // The first pin of this owner.
  const PingMark* pin_of(std::string_view owner) const;
};

// A mark to draw and its colour slot (the owner's place in the party; 0 for the hero alone).
struct VisibleMark {
  PingMark mark;
  std::uint32_t slot = 0;
};
// The live marks of `map` whose owner is in the party or is the hero, in stored order.
std::vector<VisibleMark> visible_marks(const Marks& marks, std::uint16_t map, float now,
                                       const std::vector<std::string>& party, std::string_view hero);

// The party colour of a slot (slot mod 5), sRGB bytes.
struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
};
Rgb8 party_colour(std::uint32_t slot);

// "[ping:m:x:y]", "[pin:m:x:y]" or "[pin:off]".
std::string format_mark_tag(const MarkTag& tag);
// The text after a chat line's "~", read back; none for anything that is not a tag.
std::optional<MarkTag> read_mark_tag(std::string_view text);

// A mark's identity on screen: its placed time in whole milliseconds, saturated.
std::int32_t placed_millis(float placed_at);

}  // namespace orv::pings
