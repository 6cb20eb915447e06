/*
 * Cuts a byte stream into packets: read_packet takes the header, works out the length, reads the
 * rest and deciphers C3 and C4. Each packet handed on stamps a process-wide time, which later lets
 * a failure at a packet's start say how long the line was quiet. The mute flag is process-wide
 * too, and makes the reader discard what it reads.
 */
#include "net/framing.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace orv::net {
namespace {

std::mutex g_last_mutex;
std::optional<Clock::time_point> g_last_packet;
std::atomic<bool> g_muted{false};

ReadStatus read_buffer(void* context, std::uint8_t* into, std::size_t n, std::string& error) {
  auto& buffer = *static_cast<BufferSource*>(context);
  // The min keeps the subtraction from wrapping when at lies past the end.
  std::size_t left = buffer.bytes.size() - std::min(buffer.at, buffer.bytes.size());
  if (left < n) {
    // A short read delivers nothing and uses up the rest: with 3 bytes left and 5 asked for, at
    // jumps to the end.
    buffer.at = buffer.bytes.size();
    error = "server closed the connection";
    return ReadStatus::closed;
  }
  if (n) std::memcpy(into, buffer.bytes.data() + buffer.at, n);
  buffer.at += n;
  return ReadStatus::ok;
}

std::string quiet_suffix() {
  auto last = last_packet_time();
  if (!last) return {};
  double seconds = std::chrono::duration<double>(Clock::now() - *last).count();
  return fmt::format(", nothing from it for {:.1f} s", seconds);
}

}  // namespace

ByteSource BufferSource::source() { return ByteSource{this, &read_buffer}; }

Expected<Packet> read_packet(LineCipher& line, const ByteSource& source) {
  std::string error;
  for (;;) {
    std::uint8_t start[3];
    ReadStatus status = source.read(start, 2, error);
    if (status == ReadStatus::closed) return Expected<Packet>::fail("server closed the connection" + quiet_suffix());
    if (status == ReadStatus::failed) return Expected<Packet>::fail(error + quiet_suffix());

    std::uint8_t head = start[0];
    if (head < 0xC1 || head > 0xC4) return Expected<Packet>::fail(fmt::format("bad packet type {:#x}", head));
    std::size_t header = 2;
    std::size_t size = start[1];
    if (head == 0xC2 || head == 0xC4) {
      if (source.read(start + 2, 1, error) != ReadStatus::ok) return Expected<Packet>::fail(error);
      header = 3;
      // C2 and C4 carry a big-endian 16-bit length: 01 2C means 300 bytes in all, header included.
      size = (static_cast<std::size_t>(start[1]) << 8) | start[2];
    }
    // A length below the header's is raised to it, so C1 00 becomes a two-byte packet and the
    // header copy below always has room.
    std::size_t total = std::max(size, header);
    Packet packet(total);
    std::memcpy(packet.data(), start, header);
    if (total > header && source.read(packet.data() + header, total - header, error) != ReadStatus::ok) {
      return Expected<Packet>::fail(error);
    }
    if (head == 0xC3 || head == 0xC4) {
      std::string bad = decipher_packet(packet, line.receiving);
      if (!bad.empty()) return Expected<Packet>::fail(std::move(bad));
    }
    // Tested after deciphering, so muted packets still pass through the receiving cipher and a bad
    // one still ends the read. They don't update the last packet time.
    if (line_muted()) continue;
    note_packet_read(Clock::now());
    return packet;
  }
}

Expected<Packet> read_packet_until(LineCipher& line, const ByteSource& source, std::uint8_t code,
                                   std::uint8_t sub) {
  for (;;) {
    Expected<Packet> packet = read_packet(line, source);
    // A failure must be returned as well, or the loop would go on reading a broken line.
    if (!packet || has_code(*packet, code, sub)) return packet;
  }
}

std::optional<Clock::time_point> last_packet_time() {
  std::lock_guard lock(g_last_mutex);
  return g_last_packet;
}

void note_packet_read(Clock::time_point when) {
  std::lock_guard lock(g_last_mutex);
  g_last_packet = when;
}

void reset_last_packet_time_for_tests() {
  std::lock_guard lock(g_last_mutex);
  g_last_packet.reset();
}

// Relaxed order is enough because the flag publishes no other data.
bool line_muted() { return g_muted.load(std::memory_order_relaxed); }
void set_line_muted() { g_muted.store(true, std::memory_order_relaxed); }
void clear_line_muted_for_tests() { g_muted.store(false, std::memory_order_relaxed); }

}  // namespace orv::net
