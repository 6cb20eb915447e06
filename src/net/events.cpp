/*
 * Keeps the construction, copying, moving and destruction of NetEvent in one place, and gives each
 * kind its name. An event made from one of its kinds arrives as a number and an untyped address;
 * the number picks a function from a table, which moves the value into the matching alternative.
 * Numbers are positions in NetEventVariant, so its order binds both the table and the names.
 */
#include "net/events.hpp"

#include <array>
#include <type_traits>
#include <utility>

namespace orv::net {

NetEvent::NetEvent() = default;
NetEvent::NetEvent(const NetEvent& other) = default;
NetEvent::NetEvent(NetEvent&& other) noexcept = default;
NetEvent& NetEvent::operator=(const NetEvent& other) = default;
NetEvent& NetEvent::operator=(NetEvent&& other) noexcept = default;
NetEvent::~NetEvent() = default;

namespace {

using MakeEvent = NetEventVariant (*)(void* value);

template <std::size_t... N>
constexpr std::array<MakeEvent, sizeof...(N)> event_makers(std::index_sequence<N...>) {
  // Builds one function per alternative. The unary plus turns each captureless lambda into a plain
  // function pointer.
  return {+[](void* value) {
    using Kind = std::variant_alternative_t<N, NetEventVariant>;
    // The cast holds only if value really points to kind N. The caller's object is left
    // moved-from.
    return NetEventVariant(std::in_place_index<N>, std::move(*static_cast<Kind*>(value)));
  }...};
}

constexpr auto kEventMakers = event_makers(std::make_index_sequence<std::variant_size_v<NetEventVariant>>());

}  // namespace

// The number is used unchecked; the constraints on the public templates keep it below the table's
// size.
NetEvent::NetEvent(std::size_t number, void* value) : NetEventVariant(kEventMakers[number](value)) {}

template <std::size_t N, class T>
constexpr bool numbered = std::is_same_v<std::variant_alternative_t<N, NetEventVariant>, T>;
static_assert(numbered<0, Status> && numbered<6, EnteredWorld> && numbered<7, Moved> &&
              numbered<18, Gauge> && numbered<25, InventoryList> && numbered<32, HeroStats> &&
              numbered<40, ItemList> && numbered<42, GearChanged> && numbered<46, Raw>);
// NetEvent is not one of its own kinds, so its number is the count, 47. That keeps the templates
// from accepting a NetEvent and leaves it to the copy and move members.
static_assert(kNetEventNumber<Status> == 0 && kNetEventNumber<Raw> == 46 &&
              kNetEventNumber<NetEvent> == std::variant_size_v<NetEventVariant>);

const char* net_event_name(const NetEvent& event) {
  static constexpr const char* kNames[] = {
      "Status",     "Connected",    "Refused",      "Gates",       "CharacterList", "CreateRefused",
      "EnteredWorld", "Moved",      "InView",       "SummonOwner", "OutOfView",     "Walked",
      "Swing",      "Hit",          "Killed",       "Vitals",      "VitalsMax",     "Speeds",
      "Gauge",      "Respawned",    "ExpGained",    "Experience",  "LevelUp",       "GroundDrop",
      "GroundGone", "InventoryList", "ItemAdded",   "Blob",        "BuffOn",        "BuffOff",
      "ItemMoved",  "Toggle",       "HeroStats",    "StatAdded",   "SkillList",     "SkillAdded",
      "SkillRemoved", "SkillUsed",  "AreaSkill",    "NpcTalk",     "ItemList",      "Sold",
      "GearChanged", "Money",       "ChatLine",     "Notice",      "Raw"};
  // This proves the count, not the order: names must be kept in the variant's order by hand.
  static_assert(std::size(kNames) == std::variant_size_v<NetEventVariant>);
  return kNames[event.index()];
}

}  // namespace orv::net
