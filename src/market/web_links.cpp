/*
 * Hands back an owned copy of a name that net::command_safe_name accepts.
 */
#include "market/web_links.hpp"

#include "net/wire.hpp"

namespace orv::market {

std::optional<std::string> checked_seller_name(std::string_view name) {
  if (!net::command_safe_name(name, 10)) return std::nullopt;
  return std::string(name);
}

}  // namespace orv::market
