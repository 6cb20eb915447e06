#pragma once
// What the client knows of the running siege war, the events the server's packets carry, and the
// buttons of the siege panes. The server drives the battle; War only mirrors it.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

namespace orv::siege_war {

inline constexpr std::uint16_t kSiegeMap = 30;

struct Tile2 {
  std::uint8_t x = 0, y = 0;
  friend bool operator==(const Tile2&, const Tile2&) = default;
};
struct WarNpc {
  std::uint8_t kind = 0, x = 0, y = 0;
  friend bool operator==(const WarNpc&, const WarNpc&) = default;
};
struct Order {
  std::uint8_t group = 0, x = 0, y = 0, order = 0;
  float at = 0.0f;
  friend bool operator==(const Order&, const Order&) = default;
};
struct WarBox {
  std::vector<std::string> lines;
  float start = 0.0f;
  float seconds = 0.0f;
  friend bool operator==(const WarBox&, const WarBox&) = default;
};
struct Holder {
  std::string guild, player;
  std::uint8_t extra = 0;
  friend bool operator==(const Holder&, const Holder&) = default;
};
struct TimeLeft {
  std::uint32_t minutes = 0;
  float at = 0.0f;
  friend bool operator==(const TimeLeft&, const TimeLeft&) = default;
};
struct Catapult {
  std::uint16_t index = 0;
  std::uint8_t kind = 0;
  std::uint8_t target = 0;  // 0 none, else 1..3
  friend bool operator==(const Catapult&, const Catapult&) = default;
};

struct War {
  std::vector<Tile2> members;  // allied players (drawn for an order giver only)
  std::vector<WarNpc> npcs;
  std::vector<Order> orders;  // at most one per group
  std::optional<WarBox> message_box;
  std::unordered_map<std::uint16_t, Holder> switch_holders;
  std::unordered_map<std::uint16_t, std::uint8_t> gates;   // gate or lever index -> 1 open, 0 closed
  std::unordered_map<std::uint16_t, std::uint8_t> builds;  // life stone (low 15 bits) -> building step
  std::optional<TimeLeft> time_left;
  std::optional<std::uint16_t> lever;
  std::optional<Catapult> catapult;
  std::uint8_t order_mode = 0;
  std::uint8_t order_group = 0;
  std::uint8_t awaiting_click = 0;
  std::uint8_t order_kind = 0;  // 0 attack, 1 defend, 2 wait
  std::uint8_t battle = 0;
  std::uint8_t crown_open = 0;
  std::uint8_t zoom = 0;  // 0: 128 tiles around the hero, 1: the whole map
  std::uint8_t side = 0;  // 0 not told, 1 defenders, 2..4 attacking teams
  std::uint8_t clearness = 0;  // mini-map opacity in percent; 0 until the frame first opens
  friend bool operator==(const War&, const War&) = default;
};

namespace ev {
struct Lever { std::uint8_t granted = 0; std::uint16_t lever = 0; };
struct Operate { std::uint8_t granted = 0; bool open = false; std::uint16_t gate = 0; };
struct Gate { bool open = false; std::uint16_t gate = 0; };
struct Switch { std::uint16_t switch_index = 0, user = 0; std::uint8_t state = 0; };
struct Seal { std::uint8_t kind = 0; std::uint32_t ms = 0; };
struct Crown { std::uint8_t state = 0; };
struct Battle { bool running = false; };
struct Process { std::uint8_t result = 0; std::string name; };
struct Side { std::uint8_t side = 0; };
struct Command { std::uint8_t group = 0, x = 0, y = 0, order = 0; };
struct Left { std::uint8_t hours = 0, minutes = 0; };
struct SwitchInfo { std::uint16_t switch_index = 0; bool held = false; std::uint8_t extra = 0; std::string guild, player; };
struct Members { std::vector<Tile2> list; };
struct Npcs { std::vector<WarNpc> list; };
struct Machine { std::uint8_t granted = 0, kind = 0; std::uint16_t catapult = 0; };
struct Fire { std::uint8_t hit = 0; std::uint16_t catapult = 0; std::uint8_t stone = 0, x = 0, y = 0; };
struct Incoming { std::uint8_t stone = 0, x = 0, y = 0; };
struct Build { std::uint16_t stone = 0; std::uint8_t step = 0; };
}  // namespace ev

using WarEvent = std::variant<ev::Lever, ev::Operate, ev::Gate, ev::Switch, ev::Seal, ev::Crown, ev::Battle, ev::Process,
                              ev::Side, ev::Command, ev::Left, ev::SwitchInfo, ev::Members, ev::Npcs, ev::Machine, ev::Fire,
                              ev::Incoming, ev::Build>;

// The event a received packet carries; nothing for packets of other codes, or too short.
std::optional<WarEvent> parse_war_packet(std::span<const std::uint8_t> b);

// "Gate(true, 12)": the variant's name with its fields in order.
std::string war_event_text(const WarEvent& event);

// A fixed-width name field: invalid UTF-8 replaced, trailing NULs removed.
std::string text_from_padded(std::span<const std::uint8_t> bytes);

// The side a buff list names: the first of 14, 15, 16, 17 found gives 1..4; none gives 0.
std::uint8_t siege_side_of(std::span<const std::uint8_t> buffs);

// The buttons of the siege panes.
struct Ctl {
  enum class Kind : std::uint8_t { Lever = 0, Target = 1, Fire = 2, Zoom = 3, Clearness = 4, Group = 5, Order = 6, Map = 7 };
  Kind kind = Kind::Lever;
  std::uint8_t value = 0;
  friend bool operator==(const Ctl&, const Ctl&) = default;
};

}  // namespace orv::siege_war
