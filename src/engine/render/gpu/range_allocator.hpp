#pragma once
// Sub-allocation of one block of bytes (a VkDeviceMemory) into aligned ranges. Pure bookkeeping,
// no GPU: free ranges are kept by offset and merged with their neighbours on release.
//
// Buffers and linear images must not share a bufferImageGranularity page with optimal-tiling
// images, so each range remembers its kind and a range placed next to one of the other kind is
// pushed to the next page.
#include <cstdint>
#include <map>
#include <optional>

namespace engine::gpu {

enum class RangeKind : std::uint8_t { linear, optimal };

struct RangeAllocator {
  struct Used {
    std::uint64_t size;
    RangeKind kind;
  };
  std::uint64_t capacity = 0;
  std::uint64_t granularity = 1;
  std::map<std::uint64_t, std::uint64_t> free_ranges;  // offset -> size
  std::map<std::uint64_t, Used> used;                  // offset -> range
  std::uint64_t used_bytes = 0;
};

// granularity must be a power of two (Vulkan guarantees it for bufferImageGranularity).
RangeAllocator make_range_allocator(std::uint64_t capacity, std::uint64_t granularity = 1);

// First fit. alignment must be a power of two; size 0 is treated as 1. Nothing when no free
// range can hold it.
std::optional<std::uint64_t> range_allocate(RangeAllocator& a, std::uint64_t size,
                                             std::uint64_t alignment, RangeKind kind);

// Releases the range that starts at offset; false when no range starts there.
bool range_free(RangeAllocator& a, std::uint64_t offset);

bool range_empty(const RangeAllocator& a);
std::uint64_t range_largest_free(const RangeAllocator& a);

}  // namespace engine::gpu
