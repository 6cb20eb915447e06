#pragma once
// A game session of the test's own: logged in, and every packet the code under test sends is kept
// in `out` for the test to read.
#include "engine/os/channel.hpp"
#include "net/server.hpp"

#include <memory>
#include <vector>

namespace test_support {

inline orv::net::Server recording_server(engine::Receiver<orv::net::Packet>& out,
                                         std::shared_ptr<orv::net::SessionShared>& shared) {
  auto state = std::make_unique<orv::net::ServerState>();
  auto [event_tx, event_rx] = engine::channel<orv::net::NetEvent>();
  auto [out_tx, out_rx] = engine::channel<orv::net::Packet>();
  (void)event_tx;
  out = std::move(out_rx);
  state->events = std::move(event_rx);
  state->out = std::move(out_tx);
  state->shared = shared = std::make_shared<orv::net::SessionShared>();
  shared->online = true;
  return orv::net::Server(std::move(state));
}

// The packets sent since the last call.
inline std::vector<orv::net::Packet> drain(engine::Receiver<orv::net::Packet>& out) {
  std::vector<orv::net::Packet> all;
  for (auto r = out.try_recv(); r.ok(); r = out.try_recv()) all.push_back(*r);
  return all;
}

}  // namespace test_support
