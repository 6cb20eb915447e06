/*
 * Checks the chained byte cipher against a hand-worked case and against its own inverse, then how
 * the keys are read from settings. The settings are shared by the whole process, so the test that
 * swaps them must put them back.
 */
#include "orv/bytes/chain_cipher.hpp"

#include "settings/settings.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <numeric>
#include <vector>

namespace {

using namespace orv::bmd;

TEST(ChainCipher, DeciphersByTheChainRule) {
  ChainCipher c;
  for (int i = 0; i < 16; ++i) c.key[i] = static_cast<std::uint8_t>(0x10 + i);
  c.start = 0x05;
  c.addend = 0x80;
  std::vector<std::uint8_t> bytes{0x20, 0x00, 0xFF};
  chain_decipher(bytes, c);
  // (0x20 ^ 0x10) - 0x05; (0x00 ^ 0x11) - (0x20 + 0x80); (0xFF ^ 0x12) - (0x00 + 0x80), all mod 256.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x2B, 0x71, 0x6D}));
}

// A thousand bytes cover the 16-byte key 62 times and half of it once more, so the wrap of the key
// index is tried too.
TEST(ChainCipher, EncipherIsTheInverseOverManyKeyPeriods) {
  ChainCipher c{{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 255, 254, 253, 252, 251, 250}, 0xAD, 0x1E};
  std::vector<std::uint8_t> plain(1000);
  std::iota(plain.begin(), plain.end(), 0);
  auto bytes = plain;
  chain_encipher(bytes, c);
  EXPECT_NE(bytes, plain);
  chain_decipher(bytes, c);
  EXPECT_EQ(bytes, plain);
}

TEST(ChainCipher, KeysComeFromSettingsAndBadOnesAreRefused) {
  ASSERT_TRUE(chain_cipher_from_settings());
  ASSERT_TRUE(data_xor_key_from_settings());
  ASSERT_TRUE(attribute_xor_key_from_settings());

  const std::string path = ::testing::TempDir() + "orv_bad_keys.txt";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // reload. One refused key leaves the other readable.
  std::ofstream(path) << "orv.chain_key = 01 02 03\norv.data_xor_key = 0a0b0c\n";
  setenv("ORV_SETTINGS", path.c_str(), 1);
  orv::settings::reload();
  EXPECT_FALSE(chain_cipher_from_settings());
  ASSERT_TRUE(data_xor_key_from_settings());
  EXPECT_EQ(*data_xor_key_from_settings(), (XorKey{0x0a, 0x0b, 0x0c}));
  unsetenv("ORV_SETTINGS");
  orv::settings::reload();
  EXPECT_TRUE(chain_cipher_from_settings());
}

}  // namespace
