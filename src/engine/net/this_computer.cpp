#include "engine/net/this_computer.hpp"

#include "engine/ascii/letter_case.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>

namespace engine::net {

bool is_local_host(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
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

}  // namespace engine::net
