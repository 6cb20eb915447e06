#include "web/front.hpp"

#include "net/server_address.hpp"
#include "settings/settings.hpp"
#include "shell/switches.hpp"

#include "engine/os/once_cell.hpp"

#include <fmt/format.h>

namespace orv::web {

std::string front_http_base() {
  if (auto front = shell::env_text("ORV_FRONT")) return *front;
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
      [] { return pack_sources_for(shell::env_text("ORV_PACK"), shell::env_text("ORV_FRONT"), front_http_base()); });
}

}  // namespace orv::web
