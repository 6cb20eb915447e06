// Which hosts are this computer. Named as this computer: the name localhost and the loopback
// addresses, nothing else; a name with the root's final dot is one the transport asks a resolver
// for. Lands on this computer: those, the unspecified address, names under localhost, and every
// address this computer's interfaces hold.
#include "engine/net/this_computer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

TEST(ThisComputer, LoopbackAddressesAndTheNameLocalhostOnly) {
  const std::pair<std::string_view, bool> cases[] = {
      {"localhost", true},       {"LOCALHOST", true},         {"LocalHost.", false},
      {"localhost.", false},     {"127.0.0.1.", false},       {"localhost..", false},
      {"127.0.0.1", true},       {"127.8.9.10", true},        {"::1", true},
      {"[::1]", true},           {"0:0:0:0:0:0:0:1", true},   {"::ffff:127.0.0.1", true},
      {"10.0.2.2", false},       {"192.168.1.5", false},      {"10.0.0.127", false},
      {"128.0.0.1", false},      {"0.0.0.0", false},          {"::", false},
      {"::ffff:10.0.0.1", false}, {"localhost.example", false}, {"mylocalhost", false},
      {"127.0.0.1.example", false}, {"game.example.net", false}, {"", false},
  };
  for (const auto& [host, local] : cases) EXPECT_EQ(engine::net::is_local_host(host), local) << host;
}

// Over a fixed list of interface addresses: an address one of them holds lands here in every
// spelling a connection can take (brackets, a zone, mapped from IPv4), a neighbour's does not.
TEST(ThisComputer, WhatLandsHereWhateverItNames) {
  const std::vector<std::string> held = {"127.0.0.1", "::1", "192.0.2.5", "fe80::1", "2001:db8::7"};
  const std::pair<std::string_view, bool> cases[] = {
      // Named as this computer, and what the transport takes there itself.
      {"localhost", true}, {"LOCALHOST.", true}, {"127.0.0.1", true}, {"127.8.9.10", true}, {"[::1]", true},
      {"game.localhost", true}, {"game.LocalHost.", true}, {"localhost.example", false}, {"mylocalhost", false},
      // The unspecified address names no computer, yet a connection to it lands here.
      {"0.0.0.0", true}, {"0.1.2.3", true}, {"0.0.0.0.", true}, {"::", true}, {"[::]", true}, {"[::ffff:0.0.0.0]", true},
      // This computer's own interface addresses.
      {"192.0.2.5", true}, {"[::ffff:192.0.2.5]", true}, {"::ffff:c000:205", true}, {"192.0.2.5.", true},
      {"fe80::1", true}, {"[fe80::1]", true}, {"fe80::1%lo", true}, {"[fe80::1%25eth0]", true},
      {"2001:db8::7", true}, {"[2001:DB8:0:0:0:0:0:7]", true},
      // Other computers: a neighbour on the same network, another link-local address, names.
      {"192.0.2.6", false}, {"192.0.2.255", false}, {"fe80::2", false}, {"2001:db8::8", false},
      {"198.51.100.7", false}, {"10.0.2.2", false}, {"::ffff:10.0.0.1", false}, {"game.example.net", false},
      {"192.0.2.5.example", false}, {"", false},
  };
  for (const auto& [host, here] : cases) EXPECT_EQ(engine::net::lands_here(host, held), here) << host;
  // With no interface addresses known, loopback and the unspecified address still land here.
  for (const auto& [host, here] : {std::pair{"127.0.0.1", true}, std::pair{"[::]", true}, std::pair{"192.0.2.5", false}})
    EXPECT_EQ(engine::net::lands_here(host, {}), here) << host;
}

// The interfaces are read afresh at each judgement: this computer's loopback is among them.
TEST(ThisComputer, TheInterfacesAreAsked) {
  const std::vector<std::string> held = engine::net::interface_addresses();
  EXPECT_NE(std::find(held.begin(), held.end(), "127.0.0.1"), held.end()) << "the loopback interface holds 127.0.0.1";
  for (const std::string& own : held) EXPECT_TRUE(engine::net::lands_here(own)) << own;
}

}  // namespace
