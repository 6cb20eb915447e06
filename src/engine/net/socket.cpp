/*
 * Wraps the system's TCP calls so that failures come back as values carrying an error text. A
 * connection goes from resolve, which yields addresses, through connect_address, which tries one
 * of them with the socket non-blocking and then makes it blocking again. The plain reads and
 * writes rely on that blocking mode and on the kernel's socket time-outs, while waits with a
 * deadline or a stop token poll through wait_for. The replaceable look-up is the one piece of
 * changeable state shared between calls, guarded by its own mutex.
 */
#include "engine/net/socket.hpp"

#include "engine/os/process.hpp"
#include "engine/os/thread.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace engine::net {

using engine::os::error_text;
using Clock = std::chrono::steady_clock;

namespace {

const std::string& closed_text() {
  static const std::string text = "closed by peer";
  return text;
}

// A blocking socket reports an expired SO_RCVTIMEO as EAGAIN, which is why that code means a
// time-out here. `count` passes on the bytes that had already arrived.
ReadResult read_failure(int err, std::size_t count) {
  if (err == EAGAIN || err == EWOULDBLOCK) return {ReadStatus::timed_out, count, error_text(EAGAIN)};
  return {ReadStatus::error, count, error_text(err)};
}

// How often a wait that can be stopped looks at its stop_token.
constexpr std::chrono::milliseconds kStopSlice{25};

// Waits for `events` on fd until the deadline; 1 ready, 0 timed out, -1 error (errno set),
// -2 stopped.
int wait_for(int fd, short events, Clock::time_point deadline, const std::stop_token& stop = {}) {
  // The deadline is a fixed point in time, so retries after a signal or a short slice do not
  // lengthen the wait.
  for (;;) {
    if (stop.stop_requested()) return -2;
    // Rounded up so a sub-millisecond remainder waits instead of spinning.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // poll takes a negative time as "wait forever". With zero it still checks once, so a
    // descriptor that is ready at the deadline counts as ready.
    if (left.count() < 0) left = std::chrono::milliseconds(0);
    if (stop.stop_possible()) left = std::min(left, kStopSlice);
    pollfd p{fd, events, 0};
    // The cap keeps the count within poll's int, which matters for the time_point::max() deadline
    // of a connect without a time-out. A capped or sliced poll that ends early goes round again.
    int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 && Clock::now() < deadline) continue;
    // Ready also covers a hang-up or an error on the descriptor; the caller's next socket call
    // finds out which.
    return n < 0 ? -1 : (n == 0 ? 0 : 1);
  }
}

// Reads the flags first so that the other status flags are kept.
bool set_blocking(int fd, bool blocking) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  // Without this check a self-move would close the very descriptor it is meant to keep.
  if (this != &other) {
    close();
    fd = other.fd;
    other.fd = -1;
  }
  return *this;
}

void Socket::close() {
  if (fd >= 0) ::close(fd);
  // Forgetting the number makes a second close harmless; the system may already have given the
  // same number to another open file.
  fd = -1;
}

// The family stored in the bytes decides how they are read. A default Address has neither family
// and gives "?". IPv6 hosts get brackets so their colons stay apart from the port's.
std::string Address::text() const {
  char host[INET6_ADDRSTRLEN] = {};
  const auto* sa = reinterpret_cast<const sockaddr*>(storage.data());
  if (sa->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(storage.data());
    ::inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
    return std::string(host) + ":" + std::to_string(ntohs(in->sin_port));
  }
  if (sa->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(storage.data());
    ::inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
    return "[" + std::string(host) + "]:" + std::to_string(ntohs(in6->sin6_port));
  }
  return "?";
}

namespace {

// The system's look-up (getaddrinfo): blocking, and nothing stops it.
Outcome<std::vector<Address>> system_lookup(const std::string& host, std::uint16_t port, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Fixing the type and protocol keeps getaddrinfo from listing the same address once per socket
  // type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = flags;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (rc != 0) {
    // For EAI_SYSTEM the real reason is in errno; the other codes have their own text.
    if (rc == EAI_SYSTEM) return fail(error_text(errno));
    return fail(::gai_strerror(rc));
  }
  std::vector<Address> out;
  for (addrinfo* a = found; a; a = a->ai_next) {
    // Keeps the copy below within the 128 bytes of storage.
    if (a->ai_addrlen > sizeof(Address::storage)) continue;
    Address address;
    std::memcpy(address.storage.data(), a->ai_addr, a->ai_addrlen);
    address.length = static_cast<std::uint32_t>(a->ai_addrlen);
    out.push_back(address);
  }
  ::freeaddrinfo(found);
  if (out.empty()) return fail("no address");
  return out;
}

std::mutex g_lookup_mutex;
Lookup g_lookup;  // a test's resolver; empty: the system's

// What a look-up thread hands back. It is shared with the thread, which may end long after the
// caller stopped waiting: the thread touches nothing else.
struct LookupResult {
  std::mutex mutex;
  // The _any variant is needed because its wait accepts a stop_token.
  std::condition_variable_any done;
  // Empty until the look-up has finished, whether it succeeded or failed; the waiter tests for
  // exactly this.
  std::optional<Outcome<std::vector<Address>>> addresses;
};

}  // namespace

void set_lookup_for_tests(Lookup lookup) {
  std::scoped_lock lock(g_lookup_mutex);
  g_lookup = std::move(lookup);
}

Outcome<std::vector<Address>> resolve(const std::string& host_text, std::uint16_t port, std::stop_token stop) {
  std::string host = host_text;
  // "[::1]" becomes "::1", since getaddrinfo does not accept the brackets.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // An address written out is read at once; only a name is looked up.
  if (auto written = system_lookup(host, port, AI_NUMERICHOST)) return written;
  Lookup lookup;
  {
    std::scoped_lock lock(g_lookup_mutex);
    // Copied so that the mutex is not held during a slow look-up; replacing the resolver meanwhile
    // does not affect this call.
    lookup = g_lookup;
  }
  if (!lookup) lookup = [](const std::string& name, std::uint16_t p) { return system_lookup(name, p, 0); };
  // With no way to be stopped, the look-up runs on the calling thread and needs no helper.
  if (!stop.stop_possible()) return lookup(host, port);
  auto result = std::make_shared<LookupResult>();
  // Everything is captured by value because the thread can outlive this call and its arguments.
  std::thread thread = engine::spawn_thread("orv-lookup", [result, lookup, host, port] {
    Outcome<std::vector<Address>> found = lookup(host, port);
    std::scoped_lock lock(result->mutex);
    result->addresses = std::move(found);
    result->done.notify_all();
  });
  if (!thread.joinable()) return fail("the name look-up could not start");
  thread.detach();  // it ends by itself, holding only its share of the result
  std::unique_lock lock(result->mutex);
  // The predicate covers a result that arrived before the wait began, and a result that is present
  // is returned even when a stop was requested too.
  if (!result->done.wait(lock, stop, [&] { return result->addresses.has_value(); })) return fail("stopped");
  return std::move(*result->addresses);
}

Outcome<Socket> connect_address(const Address& address, std::optional<Duration> timeout, std::stop_token stop) {
  if (stop.stop_requested()) return fail("stopped");
  const auto* sa = reinterpret_cast<const sockaddr*>(address.storage.data());
  // Owned at once, so every failing return below closes it. Being non-blocking, connect returns
  // immediately and the waiting is left to wait_for, where it can be timed or stopped.
  Socket socket(::socket(sa->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP));
  if (!socket.valid()) return fail(error_text(errno));
  const Clock::time_point deadline = timeout ? Clock::now() + *timeout : Clock::time_point::max();
  int rc;
  do {
    rc = ::connect(socket.fd, sa, address.length);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (errno != EINPROGRESS) return fail(error_text(errno));
    int ready = wait_for(socket.fd, POLLOUT, deadline, stop);
    if (ready == -2) return fail("stopped");
    if (ready < 0) return fail(error_text(errno));
    if (ready == 0) return fail(error_text(ETIMEDOUT));
    // A failed connect also makes the socket writable, so readiness alone proves nothing. SO_ERROR
    // holds the outcome: zero when connected, ECONNREFUSED when refused.
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return fail(error_text(errno));
    if (err != 0) return fail(error_text(err));
  }
  // read_exact and write_all expect a blocking socket; left non-blocking, a read with no data yet
  // would be reported as timed out.
  if (!set_blocking(socket.fd, true)) return fail(error_text(errno));
  return socket;
}

Outcome<Socket> connect_resolved(const std::string& host, std::uint16_t port,
                                 std::optional<Duration> per_address_timeout, std::stop_token stop) {
  Outcome<std::vector<Address>> addresses = resolve(host, port, stop);
  if (!addresses) return fail(addresses.error);
  std::string last_error;
  // The time-out applies to each address, not to the whole: three silent addresses at 5 seconds
  // each take 15, plus the look-up. After a stop, the remaining addresses fail at once with
  // "stopped", which then becomes the last error.
  for (const Address& address : *addresses) {
    Outcome<Socket> connected = connect_address(address, per_address_timeout, stop);
    if (connected) return connected;
    last_error = std::move(connected.error);
  }
  return fail(last_error);
}

Outcome<void> set_nodelay(const Socket& socket, bool on) {
  int value = on ? 1 : 0;
  if (::setsockopt(socket.fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) != 0) return fail(error_text(errno));
  return {};
}

namespace {

// The kernel takes an all-zero timeval as no time-out, so a missing, zero or negative duration all
// remove it. 1500 ms splits into 1 second and 500000 microseconds.
Outcome<void> set_time_out(const Socket& socket, int option, std::optional<Duration> timeout) {
  timeval tv{};
  if (timeout && timeout->count() > 0) {
    tv.tv_sec = static_cast<time_t>(timeout->count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout->count() % 1000) * 1000);
  }
  if (::setsockopt(socket.fd, SOL_SOCKET, option, &tv, sizeof tv) != 0) return fail(error_text(errno));
  return {};
}

}  // namespace

Outcome<void> set_read_timeout(const Socket& socket, std::optional<Duration> timeout) {
  return set_time_out(socket, SO_RCVTIMEO, timeout);
}

Outcome<void> set_write_timeout(const Socket& socket, std::optional<Duration> timeout) {
  return set_time_out(socket, SO_SNDTIMEO, timeout);
}

ReadResult read_exact(const Socket& socket, std::span<std::uint8_t> buffer) {
  std::size_t got = 0;
  // Each recv gets the full read time-out again, so a peer that sends slowly can stretch the total
  // well beyond it. An empty buffer succeeds without touching the socket.
  while (got < buffer.size()) {
    ssize_t n = ::recv(socket.fd, buffer.data() + got, buffer.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return read_failure(errno, got);
    }
    if (n == 0) return {ReadStatus::closed, got, closed_text()};
    got += static_cast<std::size_t>(n);
  }
  return {ReadStatus::ok, got, {}};
}

ReadResult read_exact(const Socket& socket, std::span<std::uint8_t> buffer, Duration timeout) {
  // One deadline covers all reads: with 100 ms, bytes arriving after 60 ms leave 40 ms for the
  // rest.
  Clock::time_point deadline = Clock::now() + timeout;
  std::size_t got = 0;
  while (got < buffer.size()) {
    int ready = wait_for(socket.fd, POLLIN, deadline);
    if (ready < 0) return read_failure(errno, got);
    if (ready == 0) return read_failure(EAGAIN, got);
    // Data reported by poll may be gone by now; MSG_DONTWAIT keeps recv from blocking past the
    // deadline, and the loop waits again instead.
    ssize_t n = ::recv(socket.fd, buffer.data() + got, buffer.size() - got, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return read_failure(errno, got);
    }
    if (n == 0) return {ReadStatus::closed, got, closed_text()};
    got += static_cast<std::size_t>(n);
  }
  return {ReadStatus::ok, got, {}};
}

ReadResult read_some(const Socket& socket, std::span<std::uint8_t> buffer) {
  for (;;) {
    ssize_t n = ::recv(socket.fd, buffer.data(), buffer.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return read_failure(errno, 0);
    // Zero bytes means the end of the stream only if some were asked for; an empty buffer gives ok
    // with count 0.
    if (n == 0 && !buffer.empty()) return {ReadStatus::closed, 0, closed_text()};
    return {ReadStatus::ok, static_cast<std::size_t>(n), {}};
  }
}

ReadResult peek(const Socket& socket, std::span<std::uint8_t> buffer) {
  for (;;) {
    // The bytes stay queued, so the next read returns them again. As with read_some, fewer than
    // asked for may come back.
    ssize_t n = ::recv(socket.fd, buffer.data(), buffer.size(), MSG_PEEK);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return read_failure(errno, 0);
    if (n == 0 && !buffer.empty()) return {ReadStatus::closed, 0, closed_text()};
    return {ReadStatus::ok, static_cast<std::size_t>(n), {}};
  }
}

Outcome<void> write_all(const Socket& socket, std::span<const std::uint8_t> bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the data, hence the loop. After a failure the caller is not told
    // how much went out, so it cannot resume the stream at a known point.
    ssize_t n = ::send(socket.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(error_text(errno));
    }
    sent += static_cast<std::size_t>(n);
  }
  return {};
}

Outcome<Socket> dup(const Socket& socket) {
  // Both descriptors refer to one open socket: time-outs set through either apply to both, and the
  // connection stays open until both are closed.
  int fd = ::fcntl(socket.fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return fail(error_text(errno));
  return Socket(fd);
}

Outcome<void> shutdown(const Socket& socket, Shutdown how) {
  int mode = how == Shutdown::read ? SHUT_RD : how == Shutdown::write ? SHUT_WR : SHUT_RDWR;
  // Acts on the connection itself, so it also takes effect for descriptors made by dup, unlike
  // closing one of them.
  if (::shutdown(socket.fd, mode) != 0) return fail(error_text(errno));
  return {};
}

Outcome<Listener> listen_loopback(std::uint16_t port, int backlog) {
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
  if (!socket.valid()) return fail(error_text(errno));
  // Allows binding a fixed port again while old connections on it are still in TIME_WAIT.
  int one = 1;
  ::setsockopt(socket.fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(socket.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return fail(error_text(errno));
  if (::listen(socket.fd, backlog) != 0) return fail(error_text(errno));
  // Asks for the bound address because with port 0 the system has only now chosen the number.
  socklen_t len = sizeof addr;
  if (::getsockname(socket.fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return fail(error_text(errno));
  Listener listener;
  listener.port = ntohs(addr.sin_port);
  listener.socket = std::move(socket);
  return listener;
}

Outcome<Socket> accept(const Listener& listener, std::optional<Duration> timeout) {
  // Without a time-out this step is skipped and accept4 itself blocks until a connection comes.
  if (timeout) {
    int ready = wait_for(listener.socket.fd, POLLIN, Clock::now() + *timeout);
    if (ready < 0) return fail(error_text(errno));
    if (ready == 0) return fail(error_text(ETIMEDOUT));
  }
  for (;;) {
    int fd = ::accept4(listener.socket.fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return Socket(fd);
    if (errno != EINTR) return fail(error_text(errno));
  }
}

}  // namespace engine::net
