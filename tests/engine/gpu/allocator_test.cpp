/*
 * Tests the arithmetic that places ranges inside one block of GPU memory; it needs no device. Two
 * tests follow small sequences with offsets worked out by hand, covering alignment, reuse, merging
 * and the separation of linear and optimal ranges. The last runs a long pseudo-random mix of
 * allocations and frees against a map of what should be live. In each, the offset returned by
 * range_allocate is what range_free later takes.
 */
#include "engine/render/gpu/range_allocator.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

using engine::gpu::RangeKind;

TEST(GpuRangeAllocator, AlignsAndReusesFreedRanges) {
  auto a = engine::gpu::make_range_allocator(4096);
  const auto first = engine::gpu::range_allocate(a, 10, 1, RangeKind::linear);
  const auto second = engine::gpu::range_allocate(a, 100, 256, RangeKind::linear);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, 0u);
  EXPECT_EQ(*second, 256u);  // aligned up past the first range
  // The gap before the aligned range is still usable.
  const auto small = engine::gpu::range_allocate(a, 16, 16, RangeKind::linear);
  ASSERT_TRUE(small);
  EXPECT_EQ(*small, 16u);

  EXPECT_TRUE(engine::gpu::range_free(a, *second));
  EXPECT_FALSE(engine::gpu::range_free(a, *second)) << "double free must be refused";
  EXPECT_FALSE(engine::gpu::range_free(a, 1)) << "no range starts there";
  const auto again = engine::gpu::range_allocate(a, 100, 256, RangeKind::linear);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, 256u);

  EXPECT_FALSE(engine::gpu::range_allocate(a, 8192, 1, RangeKind::linear)) << "larger than the block";
  engine::gpu::range_free(a, *first);
  engine::gpu::range_free(a, *small);
  engine::gpu::range_free(a, *again);
  EXPECT_TRUE(engine::gpu::range_empty(a));
  EXPECT_EQ(engine::gpu::range_largest_free(a), 4096u) << "free ranges merge back into one";
  // One entry, not several adjoining ones, shows that neighbours were joined although they were
  // freed out of address order.
  EXPECT_EQ(a.free_ranges.size(), 1u);
}

TEST(GpuRangeAllocator, KeepsLinearAndOptimalOffOneGranularityPage) {
  // The second argument is the page size within which linear and optimal ranges may not meet.
  auto a = engine::gpu::make_range_allocator(1 << 16, 1024);
  const auto buffer = engine::gpu::range_allocate(a, 100, 4, RangeKind::linear);
  const auto image = engine::gpu::range_allocate(a, 100, 4, RangeKind::optimal);
  const auto buffer2 = engine::gpu::range_allocate(a, 100, 4, RangeKind::linear);
  const auto image2 = engine::gpu::range_allocate(a, 100, 4, RangeKind::optimal);
  ASSERT_TRUE(buffer && image && buffer2 && image2);
  EXPECT_EQ(*buffer, 0u);
  EXPECT_EQ(*image, 1024u) << "pushed off the buffer's page";
  EXPECT_EQ(*buffer2, 100u) << "the gap after a buffer takes another buffer";
  EXPECT_EQ(*image2, 1124u) << "the rest of that gap shares the buffers' page";
  // The gap left on the first page runs from 200 to 1023, 824 bytes, too few for 900. The images
  // end at 1224 on the second page, so the next place for a buffer is 2048.
  const auto buffer3 = engine::gpu::range_allocate(a, 900, 4, RangeKind::linear);
  ASSERT_TRUE(buffer3);
  EXPECT_EQ(*buffer3, 2048u);

  // A buffer freed between two images leaves a hole that a buffer may not take when it would
  // share a page with either image, but an image may.
  auto b = engine::gpu::make_range_allocator(4096, 1024);
  // The three images lie at 0 to 1099, 1100 to 1899 and 1900 to 2899. Both borders of the middle
  // one fall inside page 1024 to 2047. After 2900 the page still belongs to the last image, so the
  // first place for a buffer is 3072.
  const auto i0 = engine::gpu::range_allocate(b, 1100, 4, RangeKind::optimal);
  const auto hole = engine::gpu::range_allocate(b, 800, 4, RangeKind::optimal);
  const auto i2 = engine::gpu::range_allocate(b, 1000, 4, RangeKind::optimal);
  ASSERT_TRUE(i0 && hole && i2);
  EXPECT_EQ(*hole, 1100u);
  engine::gpu::range_free(b, *hole);
  const auto linear = engine::gpu::range_allocate(b, 100, 4, RangeKind::linear);
  ASSERT_TRUE(linear);
  EXPECT_GE(*linear, 3072u) << "the hole shares pages with both images";
  EXPECT_EQ(engine::gpu::range_allocate(b, 100, 4, RangeKind::optimal), 1100u);
}

TEST(GpuRangeAllocator, RandomWorkloadNeverOverlapsAndStaysAligned) {
  constexpr std::uint64_t kCapacity = 1 << 20;
  auto a = engine::gpu::make_range_allocator(kCapacity, 256);
  // A fixed seed gives the same sequence on each run, so a failing step can be reproduced.
  std::mt19937 rng(7);
  struct Live {
    std::uint64_t size;
    RangeKind kind;
  };
  // Keyed by offset, so walking the map goes through the block in address order and neighbours
  // come one after the other.
  std::map<std::uint64_t, Live> live;
  for (int step = 0; step < 4000; ++step) {
    // About two steps in three allocate, so the block tends to fill up. An empty map forces an
    // allocation, since there would be nothing to pick for a free.
    if (live.empty() || rng() % 3 != 0) {
      const std::uint64_t size = 1 + rng() % 5000;
      // A power of two from 1 to 256, up to the page size in use here.
      const std::uint64_t alignment = std::uint64_t{1} << (rng() % 9);
      const RangeKind kind = rng() % 2 ? RangeKind::linear : RangeKind::optimal;
      // A refusal is accepted, as the block may be full or too fragmented; the map then stays
      // unchanged.
      if (auto offset = engine::gpu::range_allocate(a, size, alignment, kind)) {
        ASSERT_EQ(*offset % alignment, 0u);
        ASSERT_LE(*offset + size, kCapacity);
        live.emplace(*offset, Live{size, kind});
      }
    } else {
      auto it = live.begin();
      std::advance(it, rng() % live.size());
      ASSERT_TRUE(engine::gpu::range_free(a, it->first));
      live.erase(it);
    }
    // Neighbours never overlap, and differing kinds never share a 256-byte page.
    std::uint64_t prev_end = 0;
    const Live* prev = nullptr;
    for (const auto& [offset, range] : live) {
      ASSERT_GE(offset, prev_end) << "step " << step;
      if (prev && prev->kind != range.kind) {
        // Compares the page of the last byte of one range with the page of the first byte of the
        // next. With prev_end 256 the last byte is 255 on page 0, so a range of the other kind may
        // start at 256.
        ASSERT_NE((prev_end - 1) / 256, offset / 256) << "step " << step;
      }
      prev_end = offset + range.size;
      prev = &range;
    }
  }
  for (const auto& [offset, range] : live) engine::gpu::range_free(a, offset);
  EXPECT_EQ(a.used_bytes, 0u);
  // With nothing left in use, the free space has to be a single range over the full capacity
  // again.
  EXPECT_EQ(engine::gpu::range_largest_free(a), kCapacity);
}

}  // namespace
