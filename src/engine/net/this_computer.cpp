#include "engine/net/this_computer.hpp"

#include "engine/ascii/letter_case.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace engine::net {

namespace {

std::string_view without_brackets(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host;
}

// An address in one form for comparing: IPv4 as IPv4, IPv4 mapped into IPv6 as IPv4 too, an
// IPv6 zone left out (a link-local address is this computer's on whichever link it is named).
struct Bytes {
  bool v6 = false;
  unsigned char bytes[16] = {};
  bool operator==(const Bytes& other) const {
    return v6 == other.v6 && std::memcmp(bytes, other.bytes, v6 ? 16 : 4) == 0;
  }
};

std::optional<Bytes> address_bytes(std::string_view text) {
  text = without_brackets(text);
  text = text.substr(0, text.find('%'));
  const std::string s(text);
  Bytes out;
  in_addr v4{};
  if (inet_pton(AF_INET, s.c_str(), &v4) == 1) {
    std::memcpy(out.bytes, &v4, 4);
    return out;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, s.c_str(), &v6) != 1) return std::nullopt;
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    std::memcpy(out.bytes, v6.s6_addr + 12, 4);
    return out;
  }
  out.v6 = true;
  std::memcpy(out.bytes, v6.s6_addr, 16);
  return out;
}

// The unspecified address, 0.0.0.0/8 or :: (also mapped from IPv4): no address of this
// computer, yet a connection to it lands on this computer's listeners.
bool is_unspecified(const Bytes& a) {
  if (!a.v6) return a.bytes[0] == 0;
  return std::all_of(std::begin(a.bytes), std::end(a.bytes), [](unsigned char b) { return b == 0; });
}

}  // namespace

bool is_local_host(std::string_view host) {
  host = without_brackets(host);
  // The exact text: "localhost." (with the root's dot) is a name the transport asks a resolver
  // for, and a resolver may answer any address.
  constexpr std::string_view kName = "localhost";
  if (equals_ascii_ignoring_case(host, kName)) return true;
  const std::string text(host);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

std::vector<std::string> interface_addresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr) continue;
    char text[INET6_ADDRSTRLEN] = {};
    const int family = i->ifa_addr->sa_family;
    if (family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
    else if (family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr, text, sizeof text);
    if (text[0] != '\0') out.emplace_back(text);
  }
  freeifaddrs(list);
  return out;
}

bool lands_here(std::string_view host) {
  // Only an address can be one an interface holds: a name is judged without asking them.
  const std::string_view bare = host.ends_with('.') ? host.substr(0, host.size() - 1) : host;
  if (!address_bytes(bare)) return lands_here(host, {});
  return lands_here(host, interface_addresses());
}

bool lands_here(std::string_view host, std::span<const std::string> held) {
  if (host.ends_with('.')) host.remove_suffix(1);
  if (is_local_host(host) || ascii_lower(host).ends_with(".localhost")) return true;
  const std::optional<Bytes> address = address_bytes(host);
  if (!address) return false;
  if (is_unspecified(*address)) return true;
  return std::any_of(held.begin(), held.end(), [&](const std::string& own) { return address_bytes(own) == address; });
}

}  // namespace engine::net
