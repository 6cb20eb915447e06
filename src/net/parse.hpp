#pragma once
// Decoding of the server packets the world phase understands into NetEvent values.
#include "net/events.hpp"
#include "net/wire.hpp"

#include <optional>
#include <vector>

namespace orv::net {

// Nothing: the packet matched a row but was too short (or a counted record did not fit);
// an empty list: nothing in the tables matched. Either way no event is published, and the caller
// still publishes the packet as Raw. A packet gives all of its events or none.
std::optional<std::vector<NetEvent>> parse_server_packet(Bytes packet);

}  // namespace orv::net
