/*
 * Turns a wiki target into an address and opens it in the browser, telling the player in chat what
 * happened. page_path gives the part after the base, wiki_address joins base, path and sync token,
 * and open_wiki_target launches and reports. Requests from other modules arrive as
 * web::OpenWikiTarget messages, which open_asked_wiki_targets drains. The token is the one piece
 * of changing state here, and a mutex guards it.
 */
#include "wiki/wiki_target.hpp"

#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "wiki/log_target.hpp"
#include "i18n/text_table.hpp"
#include "settings/settings.hpp"
#include "shell/browser.hpp"
#include "shell/switches.hpp"
#include "web/under.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace orv::wiki {
namespace {

const engine::Color kNoticeColour = engine::Color::linear_rgba(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f);

std::mutex g_token_mutex;
// Empty until set_wiki_sync_token gives it a value; read and write it only with g_token_mutex
// held.
std::optional<std::string> g_token;

// A query value: a name from another player cannot add keys, an anchor or a path.
std::string query_value(std::string_view text) { return web::url_encode(text, ":"); }

// Quotes, backslashes and line breaks are escaped, so a name or page holding them stays one quoted
// piece on one log line. Other control characters pass unchanged.
std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

// The last branch takes whatever type is not listed, so a new kind of target logs as Home until it
// gets a branch of its own.
std::string debug_text(const WikiTarget& target) {
  return std::visit(
      [](const auto& t) -> std::string {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, ItemPage>) return fmt::format("Item({}, {})", t.group, t.index);
        else if constexpr (std::is_same_v<T, ItemLevelPage>) return fmt::format("ItemLevel({}, {}, {})", t.group, t.index, t.level);
        else if constexpr (std::is_same_v<T, ItemOfPage>)
          return fmt::format("ItemOf(Item {{ group: {}, number: {}, level: {}, option: {}, excellent: {}, ancient: {}, "
                             "ancient_bonus: {}, luck: {}, skill: {} }})",
                             t.item.group, t.item.index, t.item.level, t.item.option, t.item.excellent, t.item.ancient_set,
                             t.item.ancient_bonus, t.item.luck, t.item.skill);
        else if constexpr (std::is_same_v<T, MonsterPage>) return fmt::format("Monster({})", t.monster);
        else if constexpr (std::is_same_v<T, SkillPage>) return fmt::format("Skill({})", t.skill);
        else if constexpr (std::is_same_v<T, GuidePage>) return fmt::format("Guide({})", debug_quoted(t.page));
        else if constexpr (std::is_same_v<T, MapPage>) return fmt::format("Map({})", t.map);
        else if constexpr (std::is_same_v<T, PlayerPage>) return fmt::format("Player({})", t.index);
        else if constexpr (std::is_same_v<T, ProfilePage>) return fmt::format("Profile({})", debug_quoted(t.who));
        else if constexpr (std::is_same_v<T, StallPage>) return fmt::format("Stall({})", debug_quoted(t.seller));
        else if constexpr (std::is_same_v<T, LetterPage>) return fmt::format("Letter({}, {})", debug_quoted(t.sender), debug_quoted(t.time));
        else if constexpr (std::is_same_v<T, MarketPage>)
          return t.kind ? fmt::format("Market(Some(({}, {})))", t.kind->first, t.kind->second) : std::string("Market(None)");
        else return std::string("Home");
      },
      target);
}

std::string wiki_base() {
  // The environment variable ORV_WIKI wins over the setting. Trailing slashes are cut because the
  // paths from page_path begin with one and would otherwise double it.
  std::string base = shell::env_text("ORV_WIKI").value_or(std::string(settings::value("web.wiki_base")));
  while (base.ends_with('/')) base.pop_back();
  return base;
}

// Each path starts with a slash. Numbers go in as they are, free text such as names goes through
// query_value, and a guide's page is left unencoded so that its # anchor keeps working. Group 7,
// index 3, level 9 gives /go.html?i=7-3-9. A type without a branch ends on the front page.
std::string page_path(const WikiTarget& target) {
  return std::visit(
      [](const auto& t) -> std::string {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, ItemPage>) return fmt::format("/go.html?i={}-{}", t.group, t.index);
        else if constexpr (std::is_same_v<T, ItemLevelPage>) return fmt::format("/go.html?i={}-{}-{}", t.group, t.index, t.level);
        else if constexpr (std::is_same_v<T, ItemOfPage>)
          return fmt::format("/go.html?i={}-{}&{}", t.item.group, t.item.index, item_query_extras(t.item));
        else if constexpr (std::is_same_v<T, MonsterPage>) return fmt::format("/go.html?m={}", t.monster);
        else if constexpr (std::is_same_v<T, SkillPage>) return fmt::format("/guide-skills.html#skill-{}", t.skill);
        else if constexpr (std::is_same_v<T, GuidePage>) return fmt::format("/{}", t.page);
        else if constexpr (std::is_same_v<T, MapPage>) return fmt::format("/go.html?p=map{}", t.map);
        else if constexpr (std::is_same_v<T, ProfilePage>) return "/profile.html?who=" + query_value(t.who);
        else if constexpr (std::is_same_v<T, StallPage>) {
          std::string seller = t.seller;
          // A seller given as a/b is sent as a:b. The showcase anchor is added after encoding,
          // since an encoded # would become part of the name.
          std::ranges::replace(seller, '/', ':');
          return "/profile.html?who=" + query_value(seller) + "#showcase";
        } else if constexpr (std::is_same_v<T, LetterPage>) {
          std::string time = t.time;
          // Each space becomes a T, the mark ISO 8601 puts between date and time.
          std::ranges::replace(time, ' ', 'T');
          return "/messages.html?from=" + query_value(t.sender) + "&at=" + query_value(time);
        } else if constexpr (std::is_same_v<T, MarketPage>)
          return t.kind ? fmt::format("/market-item.html?i={}-{}", t.kind->first, t.kind->second) : std::string("/market.html");
        else return std::string("/");  // the player's index and the home page: the front page
      },
      target);
}

// Passing nullopt clears the token, and addresses built afterwards carry none.
void set_wiki_sync_token(std::optional<std::string> token) {
  std::lock_guard lock(g_token_mutex);
  g_token = std::move(token);
}

// Returns a copy made under the lock, so the caller can use it while another thread sets a new
// one.
std::optional<std::string> wiki_sync_token() {
  std::lock_guard lock(g_token_mutex);
  return g_token;
}

// The token has to go before the fragment, because browsers do not send what follows # to the
// server. With token abc, /guide-skills.html#skill-5 becomes /guide-skills.html?sync=abc#skill-5,
// and a path that already has a query gets & instead of the question mark.
std::string with_sync_token(std::string_view address, const std::optional<std::string>& token) {
  if (!token) return std::string(address);
  const std::size_t hash = address.find('#');
  // Without a # the position is npos, and substr then takes the whole address.
  const std::string_view head = address.substr(0, hash);
  std::string out = fmt::format("{}{}sync={}", head, head.find('?') == std::string_view::npos ? '?' : '&', query_value(*token));
  if (hash != std::string_view::npos) out += address.substr(hash);
  return out;
}

std::string wiki_address(const WikiTarget& target) {
  std::string address = wiki_base() + page_path(target);
  // ProfilePage is the one target type whose address is left without the token.
  if (!std::holds_alternative<ProfilePage>(target)) address = with_sync_token(address, wiki_sync_token());
  return address;
}

void open_wiki_target(WikiTarget target, std::string_view what, chat::ChatLog& log) {
  const std::string address = wiki_address(target);
  const std::string name = what.empty() ? std::string(i18n::tr("wiki.tarnvale_wiki")) : std::string(what);
  ORV_LOG(info, kLog, "lookup: open {}", address);
  // With ORV_OFFSCREEN present the browser is not launched at all, and the target counts as not
  // opened.
  const bool opened = !shell::switch_present("ORV_OFFSCREEN") && shell::open_in_browser(address);
  ORV_LOG(info, kLog, "wiki: {} -> {} ({})", debug_text(target), address, opened ? "opened" : "not opened");
  // When nothing opened, the notice carries the address itself in place of the name, so the player
  // still has the link.
  const std::string text = opened ? i18n::fill_placeholders(i18n::tr("wiki.wiki_what_opened"), {{"what", name}})
                                  : i18n::fill_placeholders(i18n::tr("wiki.wiki_link"), {{"link", address}});
  chat::post_notice(log, text, kNoticeColour);
}

void open_asked_wiki_targets(engine::World& world) {
  // The requests are copied out first, so nothing read from the message queue is held while the
  // chat log resource is set up and notices are posted. The copies can then give up their targets
  // by move.
  std::vector<web::OpenWikiTarget> asked;
  for (const web::OpenWikiTarget& a : world.read<web::OpenWikiTarget>()) asked.push_back(a);
  if (asked.empty()) return;
  chat::ChatLog& log = world.init_resource<chat::ChatLog>();
  for (web::OpenWikiTarget& a : asked) open_wiki_target(std::move(a.target), a.what, log);
}

}  // namespace orv::wiki
