#include "mapview/party_refresh.hpp"

#include "engine/core/time.hpp"
#include "net/server.hpp"
#include "party_core/party.hpp"
#include "ui/panes.hpp"

namespace orv::mapview {

void refresh_party_on_map(engine::World& world) {
  float& next = world.local<float>();  // kept for the whole run, as the server's pace is
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* party = world.get_resource<party::Party>();
  if (!panes || !panes->is_open("map") || !party || party->members.empty()) return;
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  if (now < next) return;
  // The wait restarts before the online test: a dropped request still waits its 2 s.
  next = now + 2.0f;
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, {0xC1, 0x03, 0x42});
}

}  // namespace orv::mapview
