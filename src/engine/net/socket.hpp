#pragma once
// TCP client sockets: a small owning fd, name resolution that a caller can stop waiting for,
// connect with a time-out per address, reads with time-outs and peeking, duplicates and
// half-closes. Every error is the system's own text ("Connection refused").
#include "engine/os/outcome.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace engine::net {

using Duration = std::chrono::milliseconds;

// An open socket descriptor, closed when dropped. Move-only.
struct Socket {
  int fd = -1;

  Socket() = default;
  explicit Socket(int descriptor) : fd(descriptor) {}
  Socket(Socket&& other) noexcept : fd(other.fd) { other.fd = -1; }
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { close(); }

  bool valid() const { return fd >= 0; }
  void close();
};

// One resolved address (a sockaddr kept as bytes so no system header leaks out).
struct Address {
  std::array<std::uint8_t, 128> storage{};
  std::uint32_t length = 0;
  std::string text() const;  // "127.0.0.1:80", "[::1]:80"
};

// Every address of host:port, in the system's order. "no address" when there is none; a
// resolver failure gives the resolver's text. An address written out is read at once; a name is
// looked up, and nothing can stop a look-up: with a `stop` that can be set, it runs on a thread
// of its own, and a set `stop` ends the wait for it ("stopped") while the look-up finishes by
// itself later.
Outcome<std::vector<Address>> resolve(const std::string& host, std::uint16_t port, std::stop_token stop = {});

// The look-up of names in place of the system's, for tests (a resolver that is slow, or never
// answers); an empty one puts the system's back.
using Lookup = std::function<Outcome<std::vector<Address>>(const std::string& host, std::uint16_t port)>;
void set_lookup_for_tests(Lookup lookup);

// A set `stop` ends the wait for the connection within a few tens of milliseconds ("stopped").
// Without a time-out the connect waits as long as the system's own attempt lasts.
Outcome<Socket> connect_address(const Address& address, std::optional<Duration> timeout, std::stop_token stop = {});

// Resolves, then tries each address in order with its own time-out (none: the system's); the
// first success wins, else the last address's error ("Connection timed out" when it did not
// answer in time). A set `stop` ends the attempts ("stopped"), the wait for the name look-up too.
Outcome<Socket> connect_resolved(const std::string& host, std::uint16_t port,
                                 std::optional<Duration> per_address_timeout, std::stop_token stop = {});

Outcome<void> set_nodelay(const Socket& socket, bool on = true);
// The time-out of every later blocking read (read_exact, read_some, peek); nothing or zero
// removes it.
Outcome<void> set_read_timeout(const Socket& socket, std::optional<Duration> timeout);

// The time-out of every later blocking write (write_all fails with the system's "Resource
// temporarily unavailable" when the peer takes nothing for that long); nothing or zero removes it.
Outcome<void> set_write_timeout(const Socket& socket, std::optional<Duration> timeout);

enum class ReadStatus : unsigned char {
  ok,         // all bytes asked for (peek, read_some: at least one byte)
  timed_out,  // the read time-out passed first
  closed,     // the peer ended the stream
  error,      // see `error`
};

struct ReadResult {
  ReadStatus status = ReadStatus::error;
  std::size_t count = 0;  // bytes placed in the buffer, also when the read failed part-way
  std::string error;      // the system's text for error; "timed out" and "closed" have theirs too

  bool ok() const { return status == ReadStatus::ok; }
};

// Fills the whole buffer, waiting as long as the socket's read time-out allows for each read.
ReadResult read_exact(const Socket& socket, std::span<std::uint8_t> buffer);
// Fills the whole buffer within `timeout` in all (poll; independent of the read time-out).
ReadResult read_exact(const Socket& socket, std::span<std::uint8_t> buffer, Duration timeout);
// One read of up to buffer.size() bytes.
ReadResult read_some(const Socket& socket, std::span<std::uint8_t> buffer);
// Looks at waiting bytes without consuming them (at least one, at most buffer.size()).
ReadResult peek(const Socket& socket, std::span<std::uint8_t> buffer);

// Writes every byte (never raises SIGPIPE).
Outcome<void> write_all(const Socket& socket, std::span<const std::uint8_t> bytes);

// A second descriptor for the same connection (a reader and a writer thread each own one).
Outcome<Socket> dup(const Socket& socket);

enum class Shutdown : unsigned char { read, write, both };
Outcome<void> shutdown(const Socket& socket, Shutdown how);

// A listening socket on 127.0.0.1 for tests and local test servers.
struct Listener {
  Socket socket;
  std::uint16_t port = 0;
};

// Port 0 picks a free port.
Outcome<Listener> listen_loopback(std::uint16_t port = 0, int backlog = 16);
// Waits for the next connection; with a time-out, "Connection timed out" when none came.
Outcome<Socket> accept(const Listener& listener, std::optional<Duration> timeout = std::nullopt);

}  // namespace engine::net
