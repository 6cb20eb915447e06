/*
 * Places ranges first fit in one block by keeping two offset-ordered maps, one of free ranges and
 * one of used ones. Allocation carves a piece out of a free range and returns any leftover front
 * or tail to the free map; release moves the range back and joins it with free neighbours. Because
 * neighbours are joined on release, two free ranges never touch, and the allocation step relies on
 * this when it looks up the used ranges on either side.
 */
#include "engine/render/gpu/range_allocator.hpp"

#include <algorithm>
#include <iterator>

namespace engine::gpu {
namespace {

// The mask works only for a power of two: 100 aligned to 256 gives 355 & ~255 = 256.
std::uint64_t align_up(std::uint64_t v, std::uint64_t a) { return (v + a - 1) & ~(a - 1); }
std::uint64_t page_of(std::uint64_t v, std::uint64_t granularity) { return v & ~(granularity - 1); }

// The used range that ends where a free range starts, if any.
const RangeAllocator::Used* used_before(const RangeAllocator& a, std::uint64_t free_offset,
                                        std::uint64_t* its_offset) {
  // lower_bound gives the first used range at or after free_offset, so the one before it is the
  // neighbour.
  auto it = a.used.lower_bound(free_offset);
  if (it == a.used.begin()) return nullptr;
  --it;
  *its_offset = it->first;
  return &it->second;
}

}  // namespace

RangeAllocator make_range_allocator(std::uint64_t capacity, std::uint64_t granularity) {
  RangeAllocator a;
  a.capacity = capacity;
  a.granularity = granularity == 0 ? 1 : granularity;
  if (capacity > 0) a.free_ranges.emplace(0, capacity);
  return a;
}

std::optional<std::uint64_t> range_allocate(RangeAllocator& a, std::uint64_t size,
                                            std::uint64_t alignment, RangeKind kind) {
  if (size == 0) size = 1;
  if (alignment == 0) alignment = 1;
  if (size > a.capacity) return std::nullopt;
  for (auto it = a.free_ranges.begin(); it != a.free_ranges.end(); ++it) {
    const std::uint64_t free_begin = it->first;
    const std::uint64_t free_end = it->first + it->second;
    std::uint64_t start = align_up(free_begin, alignment);

    // With granularity 1024, a linear range at 0..99 and an optimal request aligned to 256, start
    // is 256, still on page 0 with the neighbour, so it moves to 1024. Both alignments are powers
    // of two, so the move keeps the first one.
    std::uint64_t prev_offset = 0;
    if (const auto* prev = used_before(a, free_begin, &prev_offset);
        prev && prev->kind != kind && a.granularity > 1 &&
        page_of(prev_offset + prev->size - 1, a.granularity) == page_of(start, a.granularity)) {
      start = align_up(start, a.granularity);
    }
    // Testing start first keeps the unsigned subtraction from wrapping when alignment passes the
    // end.
    if (start >= free_end || free_end - start < size) continue;
    const std::uint64_t end = start + size;

    // The start cannot move to avoid the following range, since moving later only brings the end
    // closer to it, so this free range is skipped.
    if (auto next = a.used.find(free_end); next != a.used.end() && next->second.kind != kind &&
                                           a.granularity > 1 &&
                                           page_of(end - 1, a.granularity) ==
                                               page_of(free_end, a.granularity)) {
      continue;
    }

    a.free_ranges.erase(it);
    if (start > free_begin) a.free_ranges.emplace(free_begin, start - free_begin);
    if (end < free_end) a.free_ranges.emplace(end, free_end - end);
    a.used.emplace(start, RangeAllocator::Used{size, kind});
    a.used_bytes += size;
    return start;
  }
  return std::nullopt;
}

bool range_free(RangeAllocator& a, std::uint64_t offset) {
  auto it = a.used.find(offset);
  if (it == a.used.end()) return false;
  std::uint64_t begin = offset;
  std::uint64_t end = offset + it->second.size;
  a.used_bytes -= it->second.size;
  a.used.erase(it);

  // Erasing prev leaves next valid, as std::map erasure affects only the erased element. Releasing
  // 100..199 between free 0..99 and 200..299 leaves one range of 300 bytes.
  auto next = a.free_ranges.lower_bound(begin);
  if (next != a.free_ranges.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == begin) {
      begin = prev->first;
      a.free_ranges.erase(prev);
    }
  }
  if (next != a.free_ranges.end() && next->first == end) {
    end = next->first + next->second;
    a.free_ranges.erase(next);
  }
  a.free_ranges.emplace(begin, end - begin);
  return true;
}

bool range_empty(const RangeAllocator& a) { return a.used.empty(); }

std::uint64_t range_largest_free(const RangeAllocator& a) {
  std::uint64_t best = 0;
  for (const auto& [offset, size] : a.free_ranges) best = std::max(best, size);
  return best;
}

}  // namespace engine::gpu
