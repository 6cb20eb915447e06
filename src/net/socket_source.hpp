#pragma once
// read_packet over a game socket.
#include "net/framing.hpp"

#include "engine/net/socket.hpp"

namespace orv::net {

// A byte source reading the socket with its current read time-out; a peer that ended the stream
// is `closed`, any other failure (a time-out included) is `failed` with the system's text.
ByteSource socket_source(const engine::net::Socket& socket);

// encode_packet, then write every byte; the system's text on failure. Both the plain and the
// enciphered bytes are wiped afterwards (the login request carries the password). A packet refused by
// encode_packet is not written and is not an error.
std::optional<std::string> write_packet(PacketCipher& cipher, const engine::net::Socket& socket, Packet packet);

}  // namespace orv::net
