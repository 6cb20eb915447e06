/*
 * Decides from the game server's host whether a developer switch may act, preferring the running
 * session's host over the configured address. The verdict is worked out anew on each call; only
 * the warnings are remembered.
 */
#include "dev_core/acts_here.hpp"

#include "engine/log/log.hpp"
#include "engine/net/this_computer.hpp"
#include "net/server.hpp"
#include "net/server_address.hpp"

#include <mutex>
#include <set>
#include <string>

namespace orv::dev {
namespace {

std::string game_server_host(const engine::World& world) {
  if (const auto* server = world.get_resource<net::Server>(); server && server->state && !server->state->host.empty())
    return server->state->host;
  return net::parse_host_port(net::server_address()).host;
}

}  // namespace

bool acts_here(const engine::World& world, std::string_view name) {
  const std::string host = game_server_host(world);
  if (engine::net::is_local_host(host)) return true;
  static std::mutex lock;
  static std::set<std::string, std::less<>> refused;
  std::scoped_lock held(lock);
  // The insertion succeeds once per name, so later refusals stay silent, even for another host.
  if (refused.emplace(name).second)
    ORV_LOG(warn, "orv_client::dev", "dev: {} refused: the game server {} is not this computer", name, host);
  return false;
}

}  // namespace orv::dev
