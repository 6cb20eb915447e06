#include "web/front.hpp"

#include "engine/http/http.hpp"
#include "engine/net/this_computer.hpp"
#include "net/server_address.hpp"
#include "settings/settings.hpp"
#include "settings/trust_switches.hpp"
#include "shell/switches.hpp"

#include "engine/os/once_cell.hpp"

#include <fmt/format.h>

namespace orv::web {

std::string address_host(std::string_view address) {
  std::optional<engine::http::UrlOrigin> origin = engine::http::url_origin(fmt::format("http://{}", address));
  // A bare IPv6 literal ("::1") is no address as written; it is read whole.
  if (!origin && address.find(':') != address.rfind(':')) origin = engine::http::url_origin(fmt::format("http://[{}]", address));
  if (!origin) return {};
  std::string_view host = origin->host;
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  return std::string(host);
}

std::optional<std::string> orv_front_taken(std::optional<std::string> value, std::string_view game_host, bool built) {
  if (!value || built) return value;
  // The game server's own plain front is on this computer then too: nothing is trusted anew.
  if (engine::net::is_local_host(address_host(*value)) && engine::net::is_local_host(game_host)) return value;
  settings::note_ignored_trust_switch("ORV_FRONT");
  return std::nullopt;
}

std::optional<std::string> orv_front() {
  std::optional<std::string> value = shell::env_text("ORV_FRONT");
  if (!value) return value;
  return orv_front_taken(std::move(value), net::parse_host_port(net::server_address()).host,
                         settings::trust_switches_built());
}

std::string front_http_base() {
  if (auto front = orv_front()) return *front;
  return fmt::format("{}:{}", net::parse_host_port(net::server_address()).host, kFrontPort);
}

std::vector<shell::PackSource> pack_sources_for(const std::optional<std::string>& orv_pack,
                                                const std::optional<std::string>& orv_front,
                                                std::string_view front_base) {
  if (orv_pack) return shell::parse_pack_sources(*orv_pack);
  if (orv_front) return shell::parse_pack_sources(fmt::format("http://{}/pack", front_base));
  return shell::parse_pack_sources(fmt::format("hash:https://{}/pack,https://{}/front/pack,http://{}/pack",
                                               settings::value("web.download_host"),
                                               settings::value("web.front_host"), front_base));
}

const std::vector<shell::PackSource>& pack_sources() {
  static engine::OnceCell<std::vector<shell::PackSource>> cell;
  return cell.get_or_init(
      [] { return pack_sources_for(shell::env_text("ORV_PACK"), orv_front(), front_http_base()); });
}

}  // namespace orv::web
