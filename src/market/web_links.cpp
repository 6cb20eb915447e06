#include "market/web_links.hpp"

#include "engine/net/this_computer.hpp"
#include "market/web.hpp"
#include "net/wire.hpp"
#include "shell/browser.hpp"
#include "web/front.hpp"
#include "web/under.hpp"

#include <fmt/format.h>

namespace orv::market {

std::string market_page_url(const std::optional<Kind>& kind, std::string_view name) {
  const std::string base = web::front_http_base();
  // Plain HTTP only to this computer's own front.
  const bool local = engine::net::is_local_host(web::address_host(base));
  std::string url = fmt::format("{}://{}/market", local ? "http" : "https", base);
  if (kind) url += fmt::format("/item/{}-{}/{}", kind->group, kind->index, web::url_encode(name));
  return url;
}

void open_market_page(const std::optional<Kind>& kind, std::string_view name) {
  (void)shell::open_in_browser(market_page_url(kind, name));
}

std::optional<std::string> checked_seller_name(std::string_view name) {
  if (!net::command_safe_name(name, 10)) return std::nullopt;
  return std::string(name);
}

}  // namespace orv::market
