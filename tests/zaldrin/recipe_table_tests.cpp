/*
 * Builds recipe files in memory, a count per group followed by the records in group order, and
 * checks the table that parse_mix_table makes of them. The parse helper supplies the key and the
 * content gate, so a test varies only the bytes and whether later tiers are on. The cases run from
 * plain fields through odd counts and cut files to records that are adjusted or dropped by kind.
 * Kept records stay in file order, which is why results are read by position.
 */
#include "mix_fixture.hpp"
#include "zaldrin/recipe_table.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::zaldrin;
using mixfx::Rec;

// With later false the gate passes tier 0 alone; with the default it passes every tier, so no
// recipe is lost to gating.
MixTable parse(const std::vector<std::uint8_t>& bytes, bool later = true) {
  return parse_mix_table(bytes, mixfx::kKey, [later](std::uint8_t tier) { return later || tier == 0; });
}

TEST(MixTable, ReadsFieldsAndKeepsGroupsInOrder) {
  Rec a;
  a.kind = 1;
  a.pelk = 12345;
  a.cost_kind = 'B';
  a.tokens = {{0, 2.0f}, {1, 0.0f}, {32, 0.0f}};
  a.sources = {mixfx::rule(12, 15, 1, 1), mixfx::rule(-1, 0, 0, 3, 0x7FFF)};
  a.sources[1].code_min = -5;  // stored as i16 and sign-extended
  Rec b;
  b.kind = 5;
  const MixTable t = parse(mixfx::file({1, 0, 1}, {a, b}));
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].group, 0);
  EXPECT_EQ(t[0].pelk, 12345u);
  EXPECT_EQ(t[0].cost_kind, 'B');
  EXPECT_EQ(t[0].name_texts[0], 100u);
  EXPECT_EQ(t[0].tokens, a.tokens);
  ASSERT_EQ(t[0].sources.size(), 2u);
  EXPECT_EQ(t[0].sources[0], a.sources[0]);
  EXPECT_EQ(t[0].sources[1].code_min, -5);
  EXPECT_EQ(t[1].group, 2);
  // The results are positions in the table, not group numbers: the second record belongs to group
  // 2 but stands at position 1.
  EXPECT_EQ(recipes_of_group(t, 2), std::vector<std::size_t>{1});
  EXPECT_TRUE(recipes_of_group(t, 1).empty());
}

TEST(MixTable, CountsSkipCapAndStopAtAShortFile) {
  Rec r;
  // A top-bit count and a zero count take no record bytes; group 8 is read past, never kept.
  EXPECT_EQ(parse(mixfx::file({0x80000000u, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {r, r, r})).size(), 1u);
  // 5000 reads at most 1000 records.
  std::vector<Rec> many(1001, r);
  EXPECT_EQ(parse(mixfx::file({5000}, many)).size(), 1000u);
  // A file cut inside the third record keeps the first two.
  auto bytes = mixfx::file({3}, {r, r, r});
  bytes.resize(bytes.size() - 10);
  EXPECT_EQ(parse(bytes).size(), 2u);
  // 55 bytes are one short of fourteen four-byte counts, and counts of zero would yield no recipe
  // either.
  EXPECT_TRUE(parse(std::vector<std::uint8_t>(55, 0)).empty());
  // Token and rule counts with the top bit read as none; large ones are capped at 32.
  r.token_count_override = 0xFFFFFFFFu;
  EXPECT_TRUE(parse(mixfx::file({1}, {r}))[0].tokens.empty());
  r.token_count_override = 400;
  EXPECT_EQ(parse(mixfx::file({1}, {r}))[0].tokens.size(), 32u);
}

TEST(MixTable, KindAdjustmentsAndDroppedKinds) {
  Rec k3, k22, k2a, k2b, k2c, k28, k49, after;
  k3.kind = 3;
  k3.tokens = {{0, 99.0f}};
  k22.kind = 22;
  k2a.kind = k2b.kind = k2c.kind = 2;
  // For kind 2 the rule's level_min picks the highest rate: 9 gives 45, 2 gives 70, and the value
  // rule() leaves in place gives 75.
  k2a.sources = {mixfx::rule(0, 0, 1, 1)};
  k2a.sources[0].level_min = 9;
  k2b.sources = {mixfx::rule(0, 0, 1, 1)};
  k2c.sources = {mixfx::rule(0, 0, 1, 1)};
  k2c.sources[0].level_min = 2;
  k28.kind = 28;
  k28.tokens = {{0, 3'000'000.0f}, {1, 0.0f}, {33, 3'000'000.0f}};
  k49.kind = 49;
  after.kind = 7;
  const MixTable t = parse(mixfx::file({8}, {k3, k22, k2a, k2b, k2c, k28, k49, after}));
  ASSERT_EQ(t.size(), 7u);
  const std::vector<RateToken> luck50{{0, 50.0f}, {1, 0.0f}, {64, 0.0f}};
  const std::vector<RateToken> luck45{{0, 45.0f}, {1, 0.0f}, {64, 0.0f}};
  EXPECT_EQ(t[0].tokens, luck50);
  EXPECT_EQ(t[0].max_rate, 75);
  EXPECT_EQ(t[1].tokens, luck45);
  EXPECT_EQ(t[2].max_rate, 45);
  EXPECT_EQ(t[3].max_rate, 75);
  EXPECT_EQ(t[4].max_rate, 70);
  EXPECT_EQ(t[5].tokens[0].value, 1'000'000.0f);
  EXPECT_EQ(t[5].tokens[2].value, 3'000'000.0f);  // only number tokens change
  EXPECT_EQ(t[6].kind, 7);                         // the kind-49 record left no hole
}

TEST(MixTable, LaterContentKindsNeedTheirTier) {
  std::vector<Rec> recs;
  for (std::uint8_t kind : {30, 31, 32, 36, 37, 46, 47, 38, 1}) {
    Rec r;
    r.kind = kind;
    recs.push_back(r);
  }
  EXPECT_EQ(parse(mixfx::file({9}, recs), true).size(), 9u);
  // Only kind 1 passes with tier 0 alone, though it comes last, so dropping the eight before it
  // must not disturb the reading of later records.
  const MixTable off = parse(mixfx::file({9}, recs), false);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0].kind, 1);
}

}  // namespace
