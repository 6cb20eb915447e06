#include "net/events.hpp"

#include <type_traits>

namespace orv::net {

NetEvent::NetEvent() = default;
NetEvent::NetEvent(const NetEvent& other) = default;
NetEvent::NetEvent(NetEvent&& other) noexcept = default;
NetEvent& NetEvent::operator=(const NetEvent& other) = default;
NetEvent& NetEvent::operator=(NetEvent&& other) noexcept = default;
NetEvent::~NetEvent() = default;

template <std::size_t N, class T>
constexpr bool numbered = std::is_same_v<std::variant_alternative_t<N, NetEventVariant>, T>;
static_assert(numbered<0, Status> && numbered<6, EnteredWorld> && numbered<7, Moved> &&
              numbered<18, Gauge> && numbered<25, InventoryList> && numbered<32, HeroStats> &&
              numbered<40, ItemList> && numbered<42, GearChanged> && numbered<46, Raw>);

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
  static_assert(std::size(kNames) == std::variant_size_v<NetEventVariant>);
  return kNames[event.index()];
}

}  // namespace orv::net
