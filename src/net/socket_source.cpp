/*
 * Joins the packet framing to an engine socket: reads pass through a plain function with an
 * untyped context, while writes encipher one packet, send it and sort the outcome into written,
 * refused or failed.
 */
#include "net/socket_source.hpp"

namespace orv::net {
namespace {

ReadStatus read_socket(void* context, std::uint8_t* into, std::size_t n, std::string& error) {
  // This is the pointer socket_source stored, so the socket must outlive the ByteSource. The const
  // dropped there to fit a void pointer is put back here.
  const auto& socket = *static_cast<const engine::net::Socket*>(context);
  engine::net::ReadResult r = engine::net::read_exact(socket, std::span<std::uint8_t>(into, n));
  switch (r.status) {
    case engine::net::ReadStatus::ok: return ReadStatus::ok;
    case engine::net::ReadStatus::closed:
      error = "server closed the connection";
      return ReadStatus::closed;
    default:
      error = r.error.empty() ? "read failed" : r.error;
      return ReadStatus::failed;
  }
}

}  // namespace

ByteSource socket_source(const engine::net::Socket& socket) {
  return ByteSource{const_cast<engine::net::Socket*>(&socket), &read_socket};
}

PacketWrite write_packet(PacketCipher& cipher, const engine::net::Socket& socket, Packet packet) {
  if (packet.empty()) return {PacketWrite::Result::refused, "an empty packet, not sent"};
  Packet wire = encode_packet(std::move(packet), cipher, /*wipe_plain=*/true);
  if (wire.empty()) return {PacketWrite::Result::refused, "the packet was refused, not sent"};
  auto written = engine::net::write_all(socket, wire);
  // Comes before the result is checked, so the failure path wipes the buffer too.
  wipe(wire);
  if (!written) return {PacketWrite::Result::failed, written.error};
  return {};
}

}  // namespace orv::net
