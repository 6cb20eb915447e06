// The trust switches' gate, as a player's build and as a developer's build have it: a player's
// build takes no switch and no setting that changes whom it trusts, and names each it ignores once.
#include "settings/trust_switches.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace orv;

constexpr const char* kIgnored = " is ignored: this build takes no switch that changes whom it trusts";

TEST(TrustSwitches, APlayersBuildIgnoresThemAndSaysSoOnce) {
  test::LogCapture log;
  ::setenv("ORV_TRUST_TEST_SET", "https://elsewhere.example", 1);
  ::unsetenv("ORV_TRUST_TEST_UNSET");
  EXPECT_FALSE(settings::trust_switch_taken("ORV_TRUST_TEST_SET", false));
  EXPECT_FALSE(settings::trust_switch_taken("ORV_TRUST_TEST_SET", false));
  EXPECT_EQ(log.count(std::string("settings: ORV_TRUST_TEST_SET") + kIgnored), 1) << "named once";
  EXPECT_FALSE(settings::trust_switch_taken("ORV_TRUST_TEST_UNSET", false));
  EXPECT_EQ(log.count("ORV_TRUST_TEST_UNSET"), 0) << "a switch that is not set is not named";

  EXPECT_TRUE(settings::trust_switch_taken("ORV_TRUST_TEST_SET", true)) << "a developer's build takes it";
  ::unsetenv("ORV_TRUST_TEST_SET");
}

TEST(TrustSwitches, APlayersBuildKeepsItsOwnKeyFrontDomainAuthoritiesAndAddresses) {
  test::LogCapture log;
  for (const char* name : {"net.proof.public_key", "web.front_host", "web.domain", "web.ca_file", "web.connect_to"}) {
    EXPECT_FALSE(settings::trust_setting_taken(name, "/tmp/x.settings", false)) << name;
    EXPECT_TRUE(settings::trust_setting_taken(name, "/tmp/x.settings", true)) << name;
  }
  EXPECT_EQ(log.count(std::string("settings: web.ca_file in /tmp/x.settings") + kIgnored), 1);
  // The values that must match a server, not whom to trust, stay the file's in every build.
  for (const char* name : {"net.connect.host", "net.login.xor_key", "web.download_host"})
    EXPECT_TRUE(settings::trust_setting_taken(name, "/tmp/x.settings", false)) << name;
}

}  // namespace
