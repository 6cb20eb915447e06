// The pets' server answers: each packet at, above and below its least length, and where it lands.
#include "pet_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace pet_test;
using Bytes = std::vector<std::uint8_t>;

// The byte at index 1 keeps its old value when a packet is lengthened or cut, so the outcome
// depends on the bytes that are really there, not on the declared length. Spare bytes at the end
// are ignored; a single missing byte gives monostate.
TEST(PetAnswers, EachPacketIsReadOnlyFromItsLeastLengthOn) {
  const Bytes info{0xC1, 13, 0xA9, 1, 0, 8, 42, 0xEE, 0x10, 0x27, 0x00, 0x01, 77};
  const Bytes mode{0xC1, 7, 0xA7, 0, 3, 0x80, 0x05};
  const Bytes strike{0xC1, 9, 0xA8, 0, 1, 0x80, 0x05, 0x01, 0x02};
  // The four bytes from index 8 are read low byte first: 10 27 00 01 becomes 0x01002710. Index 7
  // holds 0xEE to show that it is skipped. The mode and strike packets go the other way, high byte
  // first.
  const pet::PetAnswer answer{1, 0, 8, pet::PetInfo{0x01002710, 42, 77}};
  struct Case {
    Bytes bytes;
    pet::PetMessage want;
  };
  // The helpers take the packet by value, so the three base packets stay unchanged for later rows.
  auto with = [](Bytes b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
  };
  auto longer = [](Bytes b) {
    b.push_back(0x99);
    return b;
  };
  auto shorter = [](Bytes b) {
    b.pop_back();
    return b;
  };
  const Case cases[] = {
      {info, answer},
      {longer(info), answer},
      {shorter(info), std::monostate{}},
      {with(info, 3, 2), std::monostate{}},  // kind above 1
      {with(info, 0, 0xC3), std::monostate{}},
      {mode, pet::RavenMode{3, 0x8005}},
      {longer(mode), pet::RavenMode{3, 0x8005}},
      {shorter(mode), std::monostate{}},
      {with(mode, 3, 1), std::monostate{}},
      {strike, pet::RavenAttack{5, 0x0102, true}},
      {with(strike, 4, 0), pet::RavenAttack{5, 0x0102, false}},
      {with(strike, 4, 2), pet::RavenAttack{5, 0x0102, false}},
      {longer(strike), pet::RavenAttack{5, 0x0102, true}},
      {shorter(strike), std::monostate{}},
      {with(strike, 3, 7), std::monostate{}},
      {Bytes{0xC1, 3, 0xA8}, std::monostate{}},
      {Bytes{}, std::monostate{}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(pet::parse_pet_packet(cases[i].bytes), cases[i].want) << i;
}

// Global because the collecting system is a plain function with nowhere else to keep its results.
// It outlives a test, hence the clear() before use.
std::vector<pet::RavenAttack> g_strikes;
void collect_strikes(engine::World& w) {
  for (const pet::RavenAttack& a : w.read<pet::RavenAttack>()) g_strikes.push_back(a);
}

TEST(PetAnswers, AnswersLandInHorseRavenOrOtherAndStrikesArePublished) {
  PetWorld t;
  t.app.add_systems(engine::Update, collect_strikes);
  g_strikes.clear();
  t.items()[8] = kHorse;  // without the worn pets their reports would be cleared at once
  t.items()[1] = kRaven;
  t.raw({0xC1, 13, 0xA9, 1, 0, 5, 9, 0, 1, 0, 0, 0, 50});     // kind 1, slot 5: not the worn horse
  // Kind and slot pick the horse or raven record here; the byte before the slot, 254 or 255, does
  // not prevent the match.
  t.raw({0xC1, 13, 0xA9, 1, 254, 8, 10, 0, 2, 0, 0, 0, 60});  // the horse
  t.raw({0xC1, 13, 0xA9, 0, 255, 1, 11, 0, 3, 0, 0, 0, 70});  // the raven
  t.raw({0xC1, 7, 0xA7, 0, 2, 0x00, 0x09});
  t.raw({0xC1, 9, 0xA8, 0, 0, 0x80, 0x05, 0x00, 0x07});
  t.frame();
  const pet::Pets& pets = t.world().resource<pet::Pets>();
  EXPECT_EQ(pets.other.present, 1u);
  EXPECT_EQ(pets.other.answer, (pet::PetAnswer{1, 0, 5, pet::PetInfo{1, 9, 50}}));
  EXPECT_EQ(pets.horse.present, 1u);
  EXPECT_EQ(pets.horse.info, (pet::PetInfo{2, 10, 60}));
  EXPECT_EQ(pets.raven.present, 1u);
  EXPECT_EQ(pets.raven.info, (pet::PetInfo{3, 11, 70}));
  EXPECT_EQ(pets.mode, 2);
  EXPECT_EQ(pets.mode_target, 9);
  // The collector has no stated order against the plugin's systems, so a second frame lets it read
  // a strike published after it ran.
  t.frame();
  EXPECT_EQ(g_strikes, (std::vector<pet::RavenAttack>{{5, 7, false}}));
}

}  // namespace
