#pragma once
// What a wiki link points at, the page's address on the wiki, and opening it: the browser gets
// the address (one argument, no shell) and the chat log a notice.
#include "items/item.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace orv::chat {
struct ChatLog;
}

namespace orv::wiki {

struct ItemPage { std::uint8_t group = 0; std::uint16_t index = 0; friend bool operator==(const ItemPage&, const ItemPage&) = default; };
struct ItemLevelPage { std::uint8_t group = 0; std::uint16_t index = 0; std::uint8_t level = 0; friend bool operator==(const ItemLevelPage&, const ItemLevelPage&) = default; };
struct ItemOfPage { items::Item item; friend bool operator==(const ItemOfPage&, const ItemOfPage&) = default; };
struct MonsterPage { std::uint16_t monster = 0; friend bool operator==(const MonsterPage&, const MonsterPage&) = default; };
struct SkillPage { std::uint16_t skill = 0; friend bool operator==(const SkillPage&, const SkillPage&) = default; };
struct GuidePage { std::string_view page; friend bool operator==(const GuidePage&, const GuidePage&) = default; };  // may hold "#anchor"
struct MapPage { std::uint16_t map = 0; friend bool operator==(const MapPage&, const MapPage&) = default; };
struct PlayerPage { std::uint16_t index = 0; friend bool operator==(const PlayerPage&, const PlayerPage&) = default; };
struct ProfilePage { std::string who; friend bool operator==(const ProfilePage&, const ProfilePage&) = default; };
struct StallPage { std::string seller; friend bool operator==(const StallPage&, const StallPage&) = default; };
struct LetterPage { std::string sender, time; friend bool operator==(const LetterPage&, const LetterPage&) = default; };
struct MarketPage { std::optional<std::pair<std::uint8_t, std::uint16_t>> kind; friend bool operator==(const MarketPage&, const MarketPage&) = default; };
struct HomePage { friend bool operator==(const HomePage&, const HomePage&) = default; };
// A thing the interface names without a page of its own kind (a skill or buff by its name): the
// wiki's page of that title.
struct TitlePage { std::string title; friend bool operator==(const TitlePage&, const TitlePage&) = default; };

using WikiTarget = std::variant<ItemPage, ItemLevelPage, ItemOfPage, MonsterPage, SkillPage, GuidePage, MapPage, PlayerPage,
                                ProfilePage, StallPage, LetterPage, MarketPage, HomePage, TitlePage>;

// "Item(7, 21)", "Guide(\"guide-x.html\")", "Market(None)", "Home" and so on, for the log.
std::string debug_text(const WikiTarget& target);

// ORV_WIKI (even empty) else the "web.wiki_base" setting, without trailing slashes.
std::string wiki_base();
// The page's path and query. Texts from other players are percent-encoded.
std::string page_path(const WikiTarget& target);
// The extra query of an item's own page ("lvl=7&luck=1&exc=1,3"); empty for kinds without one.
std::string item_query_extras(const items::Item& item);
// The page of a concrete item; with `gate`, the gold shop's guide for an item whose content is off.
WikiTarget item_wiki_target(const items::Item& item, bool gate);

// The wiki sync's token, carried by every link but a profile's.
void set_wiki_sync_token(std::optional<std::string> token);
std::optional<std::string> wiki_sync_token();
std::string with_sync_token(std::string_view address, const std::optional<std::string>& token);

// The whole address: base, path and (but for a profile) the sync token.
std::string wiki_address(const WikiTarget& target);
// Whether the address may be opened: an absolute http(s) address on the wiki's own host.
bool on_wiki_host(std::string_view address, std::string_view base);

// Opens the page (never under ORV_OFFSCREEN) and posts "Wiki: {what} opened", or the address
// when no browser started. An empty `what` names the wiki itself.
void open_wiki_target(WikiTarget target, std::string_view what, chat::ChatLog& log);

}  // namespace orv::wiki
