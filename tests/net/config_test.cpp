// The net settings: the built-in test values load, and an override file replaces them.
#include "net/config.hpp"
#include "settings/settings.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace orv::net {
namespace {

TEST(NetConfig, DefaultsLoad) {
  auto config = load_net_config();
  ASSERT_TRUE(config) << config.error;
  // The key is stored as an uncompressed elliptic-curve point: one 0x04 byte, then two 32-byte
  // coordinates, 65 bytes in all.
  EXPECT_EQ(config->public_key.size(), 65u);
  EXPECT_EQ(config->public_key[0], 0x04);
  EXPECT_EQ(config->label.size(), 7u);
  // With a seven-character label, this match also fixes the brand mark at three characters: three
  // plus the hyphen fill the four compared here.
  EXPECT_EQ(config->label.substr(0, 4), config->brand_mark + "-");
  EXPECT_EQ(config->client_serial.size(), 16u);
  ASSERT_GE(config->official_hosts.size(), 2u);
  EXPECT_EQ(config->official_hosts[0], config->connect_host);
  for (const KeySet& k : config->receiving) {
    for (std::uint32_t m : k.moduli) EXPECT_LT(m, 1u << 18);
  }
}

class SettingsFile : public ::testing::Test {
 protected:
  void write(const std::string& text) {
    path_ = ::testing::TempDir() + "/net_settings_" + std::to_string(getpid()) + ".txt";
    std::ofstream(path_) << text;
    // The temporary stream closes at the end of the statement above, so the text is on disk before
    // the variable names the file and the reload follows.
    setenv("ORV_SETTINGS", path_.c_str(), 1);
    settings::reload();
  }
  void TearDown() override {
    // The environment outlives the fixture, so it is cleared and the settings reloaded; otherwise
    // a later test in this process would start from this one's overrides.
    unsetenv("ORV_SETTINGS");
    settings::reload();
    std::remove(path_.c_str());
  }
  std::string path_;
};

TEST_F(SettingsFile, OverridesReplaceDefaults) {
  write("net.login.xor_key = 01 02 03\nnet.proof.other_hosts = a.test, b.test\n");
  auto config = load_net_config();
  ASSERT_TRUE(config) << config.error;
  EXPECT_EQ(config->login_key, (LoginKey{1, 2, 3}));
  EXPECT_EQ(config->official_hosts.back(), "b.test");
}

TEST_F(SettingsFile, TheChatRoomScramblesWithTheLoginKeyUnlessItHasItsOwn) {
  auto built_in = load_net_config();
  ASSERT_TRUE(built_in) << built_in.error;
  EXPECT_EQ(built_in->chat_ticket_key, built_in->login_key);
  EXPECT_EQ(built_in->chat_line_key, built_in->login_key);
  write("net.login.xor_key = 01 02 03\n");
  auto moved = load_net_config();
  ASSERT_TRUE(moved) << moved.error;
  EXPECT_EQ(moved->chat_ticket_key, (LoginKey{1, 2, 3})) << "a server set up with another login key";
  EXPECT_EQ(moved->chat_line_key, (LoginKey{1, 2, 3}));
  // Each write replaces the whole file, so the login key has to be repeated here for the ticket
  // key to keep following it while the line key goes its own way.
  write("net.login.xor_key = 01 02 03\nnet.chat_room.line_key = 0a 0b 0c\n");
  auto own = load_net_config();
  ASSERT_TRUE(own) << own.error;
  EXPECT_EQ(own->chat_ticket_key, (LoginKey{1, 2, 3}));
  EXPECT_EQ(own->chat_line_key, (LoginKey{10, 11, 12}));
  write("net.chat_room.ticket_key = 0a\n");
  EXPECT_EQ(load_net_config().error, "bad setting net.chat_room.ticket_key: want 3 hexadecimal bytes");
}

TEST_F(SettingsFile, BadValuesAreNamed) {
  // 0x40000 is 262144, one past the largest number accepted; the other three are in range, so the
  // first alone causes the error.
  write("net.cipher.recv1.moduli = 0x40000 1 2 3\n");
  EXPECT_EQ(load_net_config().error, "bad setting net.cipher.recv1.moduli: want numbers in 1..262143");
  // The previous bad line is gone with the rewrite, so each load meets a single bad setting and
  // the expected message cannot be masked by another.
  write("net.cipher.send0.chain_key = 01 02\n");
  EXPECT_EQ(load_net_config().error, "bad setting net.cipher.send0.chain_key: want 32 hexadecimal bytes");
  write("net.proof.label = short\n");
  EXPECT_EQ(load_net_config().error, "bad setting net.proof.label: want 7 characters");
}

}  // namespace
}  // namespace orv::net
