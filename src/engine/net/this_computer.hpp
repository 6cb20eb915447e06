#pragma once
// Two questions about this computer, kept apart.
//
// Named as this computer (`is_local_host`): the name localhost (any letter case) and the loopback
// addresses, 127.0.0.0/8 and ::1 (also written in full, mapped from IPv4, or in brackets).
// Nothing else is: not a private LAN address, not 10.0.2.2, not a name that merely resolves to a
// loopback address, not "localhost." or "127.0.0.1." (a final dot makes a name the transport
// looks up, and a resolver may answer anything for it). This is what a password over plain
// HTTP, a developer's switch or the demo's front asks.
//
// Lands on this computer (`lands_here`): where a connection to the host (a name or an address)
// reaches this computer's listeners, whatever it names: the hosts named as this computer, the
// unspecified address (0.0.0.0/8, ::, also mapped from IPv4), a name under "localhost" (the
// transport connects those to a loopback address itself), such a host written with the root's
// final dot (which many resolvers answer with a loopback address), and every address one of this
// computer's interfaces holds (a LAN address, a link-local one whatever its zone, also mapped
// from IPv4). This is what the web requests' landing judge asks.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

bool is_local_host(std::string_view host);

// The addresses this computer's interfaces hold now ("192.0.2.5", "fe80::1"), read from the
// system at each call; empty when it cannot tell.
std::vector<std::string> interface_addresses();

// Whether a connection to `host` lands on this computer, asking the interfaces afresh.
bool lands_here(std::string_view host);
// The same over a list of the interfaces' addresses (as interface_addresses() gives them), for
// a judge that weighs several answers against one reading.
bool lands_here(std::string_view host, std::span<const std::string> interface_addresses);

}  // namespace engine::net
