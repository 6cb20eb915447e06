#include "monsters/look_class.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace orv::monsters {
namespace {

// One rule picks the model, the swing, the bones and the voice of a monster, so every reader
// agrees on a fighter's variant.
TEST(LookClass, TurnsAndTheCastleFightersVariants) {
  struct Row {
    std::uint16_t class_number;
    std::uint32_t index;
    std::uint16_t look;
    const char* why;
  };
  const Row rows[] = {
      {721, 0, 19, "721 looks like 19"},
      {722, 0, 23, "722 looks like 23"},
      {723, 0, 20, "723 looks like 20"},
      {163, 1, 1163, "1 x 40503 has bit 15 set"},
      {165, 1, 1165, "every odd class 163..173 takes the variant"},
      {173, 1, 1173, "the last fighter class"},
      {163, 2, 163, "81006 mod 65536 = 15470: bit 15 clear"},
      {163, 0x10001, 1163, "only the low 16 bits of the index count"},
      {164, 1, 164, "an even class has no variant"},
      {36, 1, 36, "any other class is its own"},
  };
  for (const Row& r : rows) EXPECT_EQ(look_class(r.class_number, r.index), r.look) << r.why;
}

}  // namespace
}  // namespace orv::monsters
