// Which hosts are this computer: the name localhost and the loopback addresses, nothing else. A
// name with the root's final dot is one the transport asks a resolver for: not this computer.
#include "engine/net/this_computer.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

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

}  // namespace
