#pragma once
// What a wiki link points at, the page's address on the wiki, and opening it: the browser gets
// the address (one argument, no shell) and the chat log a notice.
#include "items/item.hpp"
#include "web/item_page.hpp"
#include "web/wiki_target_kinds.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {
class World;
}

namespace orv::chat {
struct ChatLog;
}

namespace orv::wiki {

using web::GuidePage;
using web::HomePage;
using web::ItemLevelPage;
using web::ItemOfPage;
using web::ItemPage;
using web::LetterPage;
using web::MapPage;
using web::MarketPage;
using web::MonsterPage;
using web::PlayerPage;
using web::ProfilePage;
using web::SkillPage;
using web::StallPage;
using web::WikiTarget;

// "Item(7, 21)", "Guide(\"guide-x.html\")", "Market(None)", "Home" and so on, for the log.
std::string debug_text(const WikiTarget& target);

// ORV_WIKI (even empty) else the "web.wiki_base" setting, without trailing slashes.
std::string wiki_base();
// The page's path and query. Texts from other players are percent-encoded.
std::string page_path(const WikiTarget& target);
using web::item_query_extras;
using web::item_wiki_target;

// The wiki sync's token, carried by every link but a profile's.
void set_wiki_sync_token(std::optional<std::string> token);
std::optional<std::string> wiki_sync_token();
std::string with_sync_token(std::string_view address, const std::optional<std::string>& token);

// The whole address: base, path and (but for a profile) the sync token.
std::string wiki_address(const WikiTarget& target);

// Opens the page (never under ORV_OFFSCREEN) and posts "Wiki: {what} opened", or the address
// when no browser started. An empty `what` names the wiki itself.
void open_wiki_target(WikiTarget target, std::string_view what, chat::ChatLog& log);

// Opens every page the modules below the wiki ask for with `web::OpenWikiTarget`, in every screen.
void open_asked_wiki_targets(engine::World& world);

}  // namespace orv::wiki
