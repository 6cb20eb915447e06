// The hero record from raw packets: the character list (with its empty and short forms), the class
// change, the PK level and the fruits.
#include "windows/character/hero_record.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orv::windows::apply_hero_packet;
using orv::windows::Hero;
using Bytes = std::vector<std::uint8_t>;

// C1 .. F3 00: count at 6, the vault byte at 7, then entries of `size` bytes: name at 1..10,
// class at 15.
Bytes character_list(std::vector<std::pair<std::string, std::uint8_t>> chars, std::size_t size, std::uint8_t vault = 0) {
  Bytes p = {0xC1, 0, 0xF3, 0x00, 0, 0, static_cast<std::uint8_t>(chars.size()), vault};
  for (const auto& [name, code] : chars) {
    Bytes entry(size, 0);
    for (std::size_t i = 0; i < name.size() && i < 10; ++i) entry[1 + i] = static_cast<std::uint8_t>(name[i]);
    if (size > 15) entry[15] = code;
    p.insert(p.end(), entry.begin(), entry.end());
  }
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

std::vector<std::pair<std::string, int>> classes(const Hero& h) {
  std::vector<std::pair<std::string, int>> out;
  for (const Hero::Character& c : h.classes) out.emplace_back(c.name, c.class_code);
  return out;
}

TEST(HeroRecord, CharacterListsOfBothEntrySizes) {
  Hero h;
  EXPECT_TRUE(apply_hero_packet(h, character_list({{"Aldric", 16}, {"Tenlettersx", 9}}, 26), "", std::nullopt));
  EXPECT_EQ(classes(h), (std::vector<std::pair<std::string, int>>{{"Aldric", 16}, {"Tenletters", 9}}))
      << "a 10-byte name without a zero stays whole";
  apply_hero_packet(h, character_list({{"Bryn", 16 << 3}}, 34), "", std::nullopt);
  EXPECT_EQ(classes(h), (std::vector<std::pair<std::string, int>>{{"Bryn", 16}})) << "34-byte entries: shifted by 3";
  apply_hero_packet(h, character_list({{"Cass", 4}}, 15), "", std::nullopt);
  EXPECT_TRUE(h.classes.empty()) << "entries of 15 bytes or less are not read";
}

TEST(HeroRecord, AnEmptyOrShortListGivesNoClassesInsteadOfADivisionByZero) {
  for (const Bytes& p : {character_list({}, 26), Bytes{0xC1, 6, 0xF3, 0x00, 0, 0}, Bytes{0xC1, 7, 0xF3, 0x00, 0, 0, 3}}) {
    Hero h;
    h.classes = {{"Old", 1}};
    EXPECT_TRUE(apply_hero_packet(h, p, "", std::nullopt)) << p.size();
    EXPECT_TRUE(h.classes.empty()) << p.size();
  }
}

TEST(HeroRecord, VaultExtendedByTheListOrTheSwitch) {
  struct Case {
    std::uint8_t byte7;
    std::optional<std::string> env;
    bool extended;
  };
  for (const Case& c : {Case{0, std::nullopt, false}, Case{0, "0", false}, Case{0, "1", true}, Case{0, "00", true},
                        Case{0, "", true}, Case{1, std::nullopt, true}, Case{2, "0", true}}) {
    Hero h;
    apply_hero_packet(h, character_list({{"A", 0}}, 26, c.byte7), "", c.env);
    EXPECT_EQ(h.vault_extended, c.extended) << int(c.byte7) << " " << c.env.value_or("unset");
  }
}

TEST(HeroRecord, ClassChangeOfTheHeroOnly) {
  Hero h;
  h.classes = {{"Aldric", 16}, {"Bryn", 8}};
  auto change = [](std::uint8_t how) { return Bytes{0xC1, 7, 0xA3, 0x82, 0x00, how, 0}; };  // (0x82 & 7F) + 256 * 0 = 2
  apply_hero_packet(h, change(201), "Aldric", std::nullopt);
  EXPECT_EQ(h.classes[0].class_code, 18);
  h.classes[0].class_code = 16;
  apply_hero_packet(h, change(204), "Aldric", std::nullopt);
  EXPECT_EQ(h.classes[0].class_code, 17);
  apply_hero_packet(h, change(204), "Bryn", std::nullopt);
  EXPECT_EQ(h.classes[1].class_code, 11) << "below 12: step 3";
  const Hero before = h;
  apply_hero_packet(h, change(204), "Nobody", std::nullopt);
  apply_hero_packet(h, Bytes{0xC1, 7, 0xA3, 0x83, 0x00, 201, 0}, "Aldric", std::nullopt);
  EXPECT_EQ(h, before) << "another name, another sub code";
}

TEST(HeroRecord, PkLevelAndFruits) {
  Hero h;
  Bytes state(82, 0);
  state[0] = 0xC3;
  state[2] = 0xF3;
  state[3] = 0x03;
  state[72] = 6;
  state[74] = 0x34;
  state[75] = 0x12;
  state[80] = 9;
  EXPECT_TRUE(apply_hero_packet(h, state, "", std::nullopt));
  EXPECT_EQ(h.pk_level, 6);
  EXPECT_EQ(h.fruits, (std::array<std::uint16_t, 4>{0x1234, 0, 0, 9}));
  state.pop_back();
  h = {};
  EXPECT_FALSE(apply_hero_packet(h, state, "", std::nullopt)) << "81 bytes";

  Bytes fruits(32, 0);
  fruits[0] = 0xC1;
  fruits[2] = 0xF3;
  fruits[3] = 0x05;
  fruits[26] = 7;
  apply_hero_packet(h, fruits, "", std::nullopt);
  EXPECT_EQ(h.fruits, (std::array<std::uint16_t, 4>{0, 7, 0, 0}));
  apply_hero_packet(h, Bytes{0xC1, 7, 0xF3, 0x08, 0x02, 0x00, 5}, "", std::nullopt);
  EXPECT_EQ(h.pk_level, 5);
  apply_hero_packet(h, Bytes{0xC1, 7, 0xF3, 0x08, 0x03, 0x00, 1}, "", std::nullopt);
  EXPECT_EQ(h.pk_level, 5) << "not the hero's";
  EXPECT_FALSE(apply_hero_packet(h, Bytes{0xC2, 0, 7, 0xF3, 0x08, 0x02, 0}, "", std::nullopt)) << "C2 heads are not read";
}

}  // namespace
