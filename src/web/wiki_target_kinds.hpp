#pragma once
// What a wiki link points at, and the message that asks the wiki to open one. The kinds live
// here, below every producer of the look-up's hot spots; the wiki module builds the addresses and
// opens them.
#include "items/item.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orv::web {

struct ItemPage { std::uint8_t group = 0; std::uint16_t index = 0; friend bool operator==(const ItemPage&, const ItemPage&) = default; };
struct ItemLevelPage { std::uint8_t group = 0; std::uint16_t index = 0; std::uint8_t level = 0; friend bool operator==(const ItemLevelPage&, const ItemLevelPage&) = default; };
struct ItemOfPage { items::Item item; friend bool operator==(const ItemOfPage&, const ItemOfPage&) = default; };
struct MonsterPage { std::uint16_t monster = 0; friend bool operator==(const MonsterPage&, const MonsterPage&) = default; };
struct SkillPage { std::uint16_t skill = 0; friend bool operator==(const SkillPage&, const SkillPage&) = default; };
struct GuidePage { std::string page; friend bool operator==(const GuidePage&, const GuidePage&) = default; };  // may hold "#anchor"
struct MapPage { std::uint16_t map = 0; friend bool operator==(const MapPage&, const MapPage&) = default; };
struct PlayerPage { std::uint16_t index = 0; friend bool operator==(const PlayerPage&, const PlayerPage&) = default; };
struct ProfilePage { std::string who; friend bool operator==(const ProfilePage&, const ProfilePage&) = default; };
struct StallPage { std::string seller; friend bool operator==(const StallPage&, const StallPage&) = default; };
struct LetterPage { std::string sender, time; friend bool operator==(const LetterPage&, const LetterPage&) = default; };
struct MarketPage { std::optional<std::pair<std::uint8_t, std::uint16_t>> kind; friend bool operator==(const MarketPage&, const MarketPage&) = default; };
struct HomePage { friend bool operator==(const HomePage&, const HomePage&) = default; };

using WikiTarget = std::variant<ItemPage, ItemLevelPage, ItemOfPage, MonsterPage, SkillPage, GuidePage, MapPage, PlayerPage,
                                ProfilePage, StallPage, LetterPage, MarketPage, HomePage>;

// A wiki page asked for by a module below the wiki's (the market's web buttons): the wiki opens
// it as it opens its own links, with the chat notice naming `what` (empty: the wiki itself).
struct OpenWikiTarget {
  WikiTarget target;
  std::string what;
};

}  // namespace orv::web
