#pragma once
// read_packet over a game socket.
#include "net/framing.hpp"

#include "engine/net/socket.hpp"

#include <string>

namespace orv::net {

// A byte source reading the socket with its current read time-out; a peer that ended the stream
// is `closed`, any other failure (a time-out included) is `failed` with the system's text.
ByteSource socket_source(const engine::net::Socket& socket);

// What became of one packet: written whole; refused by encode_packet, so nothing of it went out
// and the line is as it was; or the line failed (the system's text).
struct PacketWrite {
  enum class Result : unsigned char { written, refused, failed };
  Result result = Result::written;
  std::string error;  // why it was not written
  bool written() const { return result == Result::written; }
  bool line_failed() const { return result == Result::failed; }
};

// encode_packet, then write every byte. Both the plain and the enciphered bytes are wiped
// afterwards (the login request carries the password).
PacketWrite write_packet(PacketCipher& cipher, const engine::net::Socket& socket, Packet packet);

}  // namespace orv::net
