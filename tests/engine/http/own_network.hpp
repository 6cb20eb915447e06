#pragma once
// A network namespace of the calling thread's own, for tests that give this computer addresses
// of their choosing: only its loopback interface, up, never the machine's own network. Threads the
// caller starts afterwards share it; the process's other threads never see it. Needs the right to
// administer networks (root, as the suite runs in CI); a test skips where it is missing.
#include "engine/net/socket.hpp"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace own_network {

// Enters a new namespace with its loopback up; the error's text when it cannot.
inline std::optional<std::string> enter() {
  if (::unshare(CLONE_NEWNET) != 0) return std::string("unshare: ") + std::strerror(errno);
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq up{};
  std::strncpy(up.ifr_name, "lo", IFNAMSIZ - 1);
  const bool ok = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &up) == 0 && (up.ifr_flags |= IFF_UP, ::ioctl(s, SIOCSIFFLAGS, &up) == 0);
  const int error = errno;
  if (s >= 0) ::close(s);
  if (!ok) return std::string("lo up: ") + std::strerror(error);
  return std::nullopt;
}

// Adds an IPv4 address (as "lo:N", an alias of the loopback interface) or an IPv6 one (with its
// prefix) to the loopback interface; the error's text when it cannot.
inline std::optional<std::string> add_address(const std::string& address, int prefix = 64) {
  in_addr v4{};
  int s = -1;
  bool ok = false;
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo:9", IFNAMSIZ - 1);
    auto* in = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    in->sin_family = AF_INET;
    in->sin_addr = v4;
    ok = s >= 0 && ::ioctl(s, SIOCSIFADDR, &request) == 0;
  } else {
    struct {
      in6_addr addr;
      std::uint32_t prefixlen;
      int ifindex;
    } request{};  // the kernel's in6_ifreq
    if (inet_pton(AF_INET6, address.c_str(), &request.addr) != 1) return "not an address: " + address;
    request.prefixlen = static_cast<std::uint32_t>(prefix);
    request.ifindex = static_cast<int>(::if_nametoindex("lo"));
    s = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ok = s >= 0 && ::ioctl(s, SIOCSIFADDR, &request) == 0;
  }
  const int error = errno;
  if (s >= 0) ::close(s);
  if (!ok) return address + ": " + std::strerror(error);
  return std::nullopt;
}

// A listener on every address of the namespace (IPv4 and IPv6 on one port), as a service that
// binds none in particular.
inline std::optional<engine::net::Listener> listen_everywhere() {
  engine::net::Socket s(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int no = 0, yes = 1;
  sockaddr_in6 any{};
  any.sin6_family = AF_INET6;
  any.sin6_addr = in6addr_any;
  socklen_t length = sizeof any;
  if (!s.valid() || ::setsockopt(s.fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no) != 0 ||
      ::setsockopt(s.fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      ::bind(s.fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 || ::listen(s.fd, 16) != 0 ||
      ::getsockname(s.fd, reinterpret_cast<sockaddr*>(&any), &length) != 0)
    return std::nullopt;
  engine::net::Listener listener;
  listener.port = ntohs(any.sin6_port);
  listener.socket = std::move(s);
  return listener;
}

}  // namespace own_network
