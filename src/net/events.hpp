#pragma once
// NetEvent: everything the game session tells the world, one variant per kind, in their fixed
// numbered order (other modules name variants by number too, see kNetEventNames).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace orv::net {

// The wire index that stands for the local hero.
inline constexpr std::uint16_t kHeroIndex = 512;

// One worn piece decoded from a 27-byte gear block.
struct GearPiece {
  std::uint16_t index = 0;  // within its group, 12 bits used
  std::uint8_t group = 0;
  std::uint8_t glow = 0;    // 0 or an odd number 3..31
  std::uint8_t extra = 0;   // companion piece only
  std::uint8_t flag = 2;    // 0 or 1 present, 2 empty slot (then the other fields mean nothing)
  bool operator==(const GearPiece&) const = default;
};
using Gear = std::array<GearPiece, 9>;

struct CharacterEntry {
  std::string name;
  std::uint32_t class_code = 0;
  Gear gear{};
  std::int16_t level = 0;
  std::uint8_t stage = 0;
  bool operator==(const CharacterEntry&) const = default;
};

struct ItemEntry {
  std::uint8_t slot = 0;
  std::vector<std::uint8_t> bytes;  // one item record, undecoded
  bool operator==(const ItemEntry&) const = default;
};

struct SkillEntry {
  std::uint8_t slot = 0;
  std::uint16_t skill = 0;
  bool operator==(const SkillEntry&) const = default;
};

struct PlayerLook {
  std::string name;
  std::optional<std::uint16_t> ring;  // monster number of a worn transformation ring
  std::uint32_t class_code = 0;
  std::uint32_t state_bits = 0;
  Gear gear{};
  std::uint8_t stage = 0;
  bool operator==(const PlayerLook&) const = default;
};

struct MonsterLook {
  std::uint16_t monster = 0;
  bool operator==(const MonsterLook&) const = default;
};

using ViewKind = std::variant<PlayerLook, MonsterLook>;

// 0..5: the session's own lines.
struct Status { std::string text; bool operator==(const Status&) const = default; };
struct Connected { bool operator==(const Connected&) const = default; };
struct Refused { std::string text; bool operator==(const Refused&) const = default; };
struct Gates { std::string text; bool operator==(const Gates&) const = default; };
struct CharacterList {
  std::vector<CharacterEntry> characters;
  std::uint8_t list_flags = 0;
  bool operator==(const CharacterList&) const = default;
};
struct CreateRefused { std::string text; bool operator==(const CreateRefused&) const = default; };
struct EnteredWorld {
  std::string name;
  std::uint64_t experience = 0;
  std::uint32_t class_code = 0;
  std::uint32_t money = 0;
  std::uint16_t map = 0;
  std::int16_t level = 0;
  std::uint8_t x = 0, y = 0, stage = 0;
  bool operator==(const EnteredWorld&) const = default;
};
// 7..46: decoded server messages.
struct Moved {
  std::optional<std::uint16_t> who;  // absent: the hero
  std::optional<std::uint16_t> map;
  std::uint8_t x = 0, y = 0;
  bool operator==(const Moved&) const = default;
};
struct InView {
  ViewKind kind;
  std::uint16_t index = 0;
  std::uint8_t x = 0, y = 0, target_x = 0, target_y = 0, direction = 0;
  bool operator==(const InView&) const = default;
};
struct SummonOwner { std::string owner; std::uint16_t index = 0; bool operator==(const SummonOwner&) const = default; };
struct OutOfView { std::vector<std::uint16_t> indexes; bool operator==(const OutOfView&) const = default; };
struct Walked { std::uint16_t index = 0; std::array<std::uint8_t, 4> route{}; bool operator==(const Walked&) const = default; };
struct Swing { std::uint16_t actor = 0; std::optional<std::uint16_t> target; bool operator==(const Swing&) const = default; };
struct Hit {
  std::optional<std::uint16_t> target;
  std::uint32_t damage = 0;
  std::uint8_t kind = 0, extra = 0;
  bool operator==(const Hit&) const = default;
};
struct Killed { std::optional<std::uint16_t> victim; std::uint16_t killer = 0; bool operator==(const Killed&) const = default; };
struct Vitals { std::uint32_t life = 0, mana = 0; bool operator==(const Vitals&) const = default; };
struct VitalsMax { std::uint32_t life = 0, mana = 0; bool operator==(const VitalsMax&) const = default; };
struct Speeds { std::uint16_t attack = 0, magic = 0; bool operator==(const Speeds&) const = default; };
// current == 0xFFFFFFFF means unchanged.
struct Gauge { std::optional<std::uint32_t> max; std::uint32_t current = 0; bool operator==(const Gauge&) const = default; };
struct Respawned { std::uint16_t map = 0; std::uint8_t x = 0, y = 0; bool operator==(const Respawned&) const = default; };
struct ExpGained { std::uint32_t amount = 0; bool operator==(const ExpGained&) const = default; };
struct Experience { std::uint64_t total = 0; bool operator==(const Experience&) const = default; };
struct LevelUp { std::uint16_t level = 0, points = 0; bool operator==(const LevelUp&) const = default; };
struct GroundDrop {
  std::optional<std::vector<std::uint8_t>> item;
  std::optional<std::uint32_t> money;
  std::uint16_t index = 0;
  std::uint8_t x = 0, y = 0;
  bool operator==(const GroundDrop&) const = default;
};
struct GroundGone { std::vector<std::uint16_t> indexes; bool operator==(const GroundGone&) const = default; };
struct InventoryList { std::vector<ItemEntry> items; bool operator==(const InventoryList&) const = default; };
struct ItemAdded { std::vector<std::uint8_t> bytes; std::uint8_t kind = 0; bool operator==(const ItemAdded&) const = default; };
struct Blob { std::vector<std::uint8_t> bytes; std::uint8_t kind = 0; bool operator==(const Blob&) const = default; };
struct BuffOn { std::uint8_t buff = 0, value = 0; bool operator==(const BuffOn&) const = default; };
struct BuffOff { std::uint8_t buff = 0; bool operator==(const BuffOff&) const = default; };
struct ItemMoved {
  std::uint8_t target = 0, slot = 0;
  std::optional<std::vector<std::uint8_t>> item;
  bool operator==(const ItemMoved&) const = default;
};
struct Toggle { bool on = false; std::uint8_t value = 0; bool operator==(const Toggle&) const = default; };
struct HeroStats { std::array<std::uint16_t, 5> stats{}; std::uint16_t points = 0; bool operator==(const HeroStats&) const = default; };
struct StatAdded { std::uint16_t amount = 0; std::uint8_t stat = 0; bool operator==(const StatAdded&) const = default; };
struct SkillList { std::vector<SkillEntry> skills; bool operator==(const SkillList&) const = default; };
struct SkillAdded { std::uint16_t skill = 0; std::uint8_t slot = 0; bool operator==(const SkillAdded&) const = default; };
struct SkillRemoved { std::uint8_t slot = 0; bool operator==(const SkillRemoved&) const = default; };
struct SkillUsed { std::uint16_t skill = 0, caster = 0, target = 0; bool operator==(const SkillUsed&) const = default; };
struct AreaSkill {
  std::uint16_t skill = 0, caster = 0;
  std::uint8_t x = 0, y = 0, direction = 0;
  bool operator==(const AreaSkill&) const = default;
};
struct NpcTalk { std::uint8_t kind = 0; bool operator==(const NpcTalk&) const = default; };
struct ItemList { std::vector<ItemEntry> items; bool operator==(const ItemList&) const = default; };
struct Sold { std::uint32_t money = 0; bool ok = false; bool operator==(const Sold&) const = default; };
struct GearChanged {
  std::uint16_t index = 0, item = 0;
  std::uint8_t group = 0, level = 0, grade = 0;
  std::optional<bool> has_options;  // absent when group is 0xFF
  std::uint8_t slot = 0;
  bool operator==(const GearChanged&) const = default;
};
struct Money { std::uint32_t amount = 0; bool operator==(const Money&) const = default; };
struct ChatLine { std::string name, text; bool operator==(const ChatLine&) const = default; };
struct Notice { std::string text; bool operator==(const Notice&) const = default; };
struct Raw { std::vector<std::uint8_t> bytes; bool operator==(const Raw&) const = default; };

using NetEventVariant = std::variant<
    Status, Connected, Refused, Gates, CharacterList, CreateRefused, EnteredWorld,           // 0-6
    Moved, InView, SummonOwner, OutOfView, Walked, Swing, Hit, Killed, Vitals, VitalsMax,    // 7-16
    Speeds, Gauge, Respawned, ExpGained, Experience, LevelUp, GroundDrop, GroundGone,        // 17-24
    InventoryList, ItemAdded, Blob, BuffOn, BuffOff, ItemMoved, Toggle, HeroStats,          // 25-32
    StatAdded, SkillList, SkillAdded, SkillRemoved, SkillUsed, AreaSkill, NpcTalk, ItemList,  // 33-40
    Sold, GearChanged, Money, ChatLine, Notice, Raw>;                                        // 41-46

static_assert(std::variant_size_v<NetEventVariant> == 47);

// The number of T among the events, or the count of them when T is none of them (a plain fold, so
// asking it instantiates nothing of the variant's own machinery).
template <class T, class... Events>
constexpr std::size_t net_event_number(const std::variant<Events...>*) {
  std::size_t number = 0;
  (void)((std::is_same_v<T, Events> || (++number, false)) || ...);
  return number;
}
template <class T>
inline constexpr std::size_t kNetEventNumber = net_event_number<T>(static_cast<const NetEventVariant*>(nullptr));

// One event from the game server: the variant above (std::get_if, std::visit and index() take it
// as they take the variant). Everything that builds, copies, moves or ends one is compiled once, in
// events.cpp: inline, each of the hundred files that read or made events built the 47-way tables
// behind them again (a constructor that builds the variant also names its destructor, whose table
// visits every kind). Made from one of its kinds, an event takes the value through a constructor
// that only passes its number and address on.
struct NetEvent : NetEventVariant {
  NetEvent();
  template <class T>
    requires(kNetEventNumber<T> < std::variant_size_v<NetEventVariant>)
  NetEvent(T value) : NetEvent(kNetEventNumber<T>, &value) {}
  template <class T>
    requires(kNetEventNumber<T> < std::variant_size_v<NetEventVariant>)
  NetEvent& operator=(T value) {
    return *this = NetEvent(kNetEventNumber<T>, &value);
  }
  NetEvent(const NetEvent& other);
  NetEvent(NetEvent&& other) noexcept;
  NetEvent& operator=(const NetEvent& other);
  NetEvent& operator=(NetEvent&& other) noexcept;
  ~NetEvent();

 private:
  // Moves the kind numbered `number` out of `value` (its address).
  NetEvent(std::size_t number, void* value);
};

// The variant's name by its number ("Status", ..., "Raw"), for logs and tests.
const char* net_event_name(const NetEvent& event);

}  // namespace orv::net
