#pragma once
// Reading whole packets from a byte stream, and the two process-wide values of the game lines:
// the time of the last packet read and the switch that mutes the line.
#include "net/cipher.hpp"
#include "net/packet.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv::net {

enum class ReadStatus : std::uint8_t { ok, closed, failed };

// Anything that can read exactly n bytes: a socket, or a buffer in tests and the fuzzer.
// On `failed` the error text is the system's; on `closed` the peer ended the stream.
struct ByteSource {
  void* context = nullptr;
  ReadStatus (*read_exact)(void* context, std::uint8_t* into, std::size_t n, std::string& error) = nullptr;

  ReadStatus read(std::uint8_t* into, std::size_t n, std::string& error) const {
    return read_exact(context, into, n, error);
  }
};

// Bytes held in memory; reading past their end reports the stream as closed.
struct BufferSource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;

  ByteSource source();
  bool at_end() const { return at >= bytes.size(); }
};

// Reads one whole packet and, for C3/C4, deciphers it with the line's receiving half. Blocks until
// a packet is read; every failure is a text (the Part's wording) and leaves the line unusable.
Expected<Packet> read_packet(LineCipher& line, const ByteSource& source);

// Reads packets until one has the given code and sub code; the others are dropped unseen.
Expected<Packet> read_packet_until(LineCipher& line, const ByteSource& source, std::uint8_t code,
                                   std::uint8_t sub);

using Clock = std::chrono::steady_clock;

// When the last packet was handed on by read_packet; empty until the first one.
std::optional<Clock::time_point> last_packet_time();
void note_packet_read(Clock::time_point when);
// Forgets the time of the last packet (tests only: the game never resets it).
void reset_last_packet_time_for_tests();

// Once muted, the reader and the writer drop every packet for the rest of the process.
bool line_muted();
void set_line_muted();
void clear_line_muted_for_tests();

}  // namespace orv::net
