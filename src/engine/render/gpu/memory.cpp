// Device memory: a few large blocks per memory type, sub-allocated by RangeAllocator; resources
// larger than half a block get a block of their own.
#include "engine/log/log.hpp"
#include "engine/render/gpu/log_target.hpp"
#include "engine/render/gpu/vk_context.hpp"

#include <algorithm>

namespace engine::gpu {
namespace {

// Picks the memory type with the best score among those the resource allows and that have all
// required flags; a tie goes to the lower index. For device use, a type that is device local but
// not host visible scores 3, one that is both scores 2, and one that is only host visible scores 0
// and is still accepted as a last resort.
std::optional<std::uint32_t> find_memory_type(const Context& c, std::uint32_t type_bits,
                                              MemoryUse use) {
  VkMemoryPropertyFlags required = 0;
  VkMemoryPropertyFlags preferred = 0;
  VkMemoryPropertyFlags avoided = 0;
  switch (use) {
    case MemoryUse::device:
      preferred = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
      avoided = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
      break;
    case MemoryUse::upload:
      // Host coherent memory is required because transient_alloc hands out mapped pointers and
      // does no flush after writes.
      required = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
      avoided = VK_MEMORY_PROPERTY_HOST_CACHED_BIT;
      break;
    case MemoryUse::readback:
      required = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
      preferred = VK_MEMORY_PROPERTY_HOST_CACHED_BIT;
      break;
  }
  std::optional<std::uint32_t> best;
  int best_score = -1;
  for (std::uint32_t i = 0; i < c.memory_properties.memoryTypeCount; ++i) {
    if (!(type_bits & (1u << i))) continue;
    const VkMemoryPropertyFlags flags = c.memory_properties.memoryTypes[i].propertyFlags;
    if ((flags & required) != required) continue;
    int score = 0;
    // With no preferred flags this holds for every type, so then only the avoided flags make a
    // difference.
    if ((flags & preferred) == preferred) score += 2;
    if (!(flags & avoided)) score += 1;
    if (score > best_score) {
      best = i;
      best_score = score;
    }
  }
  return best;
}

// Allocates device memory, maps it if the host can see it, and returns its index in c.blocks.
std::optional<std::uint32_t> new_block(Context& c, std::uint32_t type_index, std::uint64_t size,
                                       bool dedicated) {
  VkMemoryAllocateInfo info{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
  info.allocationSize = size;
  info.memoryTypeIndex = type_index;
  VkDeviceMemory memory = VK_NULL_HANDLE;
  if (VkResult r = vkAllocateMemory(c.device, &info, nullptr, &memory); r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkAllocateMemory of {} bytes failed: {}", size,
            vk_result_name(r));
    return std::nullopt;
  }
  MemoryBlock block;
  block.memory = memory;
  block.type_index = type_index;
  block.dedicated = dedicated;
  // Vulkan wants linear and non-linear resources kept apart by this granularity within one memory
  // object, so the range allocator is given it.
  block.ranges = make_range_allocator(size, c.properties.limits.bufferImageGranularity);
  if (c.memory_properties.memoryTypes[type_index].propertyFlags &
      VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT) {
    void* mapped = nullptr;
    // A memory object can be mapped only once at a time, so the whole block is mapped here and
    // stays mapped; each allocation gets a pointer into it.
    if (vkMapMemory(c.device, memory, 0, VK_WHOLE_SIZE, 0, &mapped) != VK_SUCCESS) {
      vkFreeMemory(c.device, memory, nullptr);
      ORV_LOG(error, kLog, "render: vkMapMemory failed");
      return std::nullopt;
    }
    block.mapped = static_cast<std::byte*>(mapped);
  }
  // Reuses the entry of a freed block. Entries are not erased, because allocations refer to their
  // block by index and a shift would redirect them.
  for (std::uint32_t i = 0; i < c.blocks.size(); ++i) {
    if (!c.blocks[i].memory) {
      c.blocks[i] = std::move(block);
      return i;
    }
  }
  c.blocks.push_back(std::move(block));
  return static_cast<std::uint32_t>(c.blocks.size() - 1);
}

Allocation allocation_in(const Context& c, std::uint32_t block_index, std::uint64_t offset,
                         std::uint64_t size) {
  const MemoryBlock& block = c.blocks[block_index];
  Allocation a;
  a.memory = block.memory;
  a.offset = offset;
  a.size = size;
  // Null for memory the host cannot see.
  a.mapped = block.mapped ? block.mapped + offset : nullptr;
  a.block = block_index;
  return a;
}

}  // namespace

// Looks for room in the shared blocks of the chosen type and adds a block when none has any. The
// result must go back through free_memory.
std::optional<Allocation> allocate_memory(Context& c, const VkMemoryRequirements& req,
                                          MemoryUse use, RangeKind kind) {
  const auto type = find_memory_type(c, req.memoryTypeBits, use);
  if (!type) {
    ORV_LOG(error, kLog, "render: no memory type for bits {:#x}", req.memoryTypeBits);
    return std::nullopt;
  }
  const std::uint64_t block_size =
      use == MemoryUse::device ? c.desc.memory_block_size : c.desc.host_block_size;

  // With blocks of 64 MiB, a request of 40 MiB gets a dedicated block of exactly its size, while
  // one of 32 MiB still shares.
  if (req.size > block_size / 2) {
    const auto index = new_block(c, *type, req.size, true);
    if (!index) return std::nullopt;
    const auto offset = range_allocate(c.blocks[*index].ranges, req.size, req.alignment, kind);
    return allocation_in(c, *index, *offset, req.size);
  }
  for (std::uint32_t i = 0; i < c.blocks.size(); ++i) {
    MemoryBlock& block = c.blocks[i];
    // Skips freed entries and dedicated blocks; the latter belong to a single resource.
    if (!block.memory || block.dedicated || block.type_index != *type) continue;
    if (auto offset = range_allocate(block.ranges, req.size, req.alignment, kind)) {
      return allocation_in(c, i, *offset, req.size);
    }
  }
  const auto index = new_block(c, *type, block_size, false);
  if (!index) return std::nullopt;
  const auto offset = range_allocate(c.blocks[*index].ranges, req.size, req.alignment, kind);
  if (!offset) return std::nullopt;
  return allocation_in(c, *index, *offset, req.size);
}

// A null allocation or an index out of range is ignored. The range is found by its offset alone,
// so pass the allocation as allocate_memory returned it.
void free_memory(Context& c, const Allocation& allocation) {
  if (!allocation.memory || allocation.block >= c.blocks.size()) return;
  MemoryBlock& block = c.blocks[allocation.block];
  // The entry may have been freed and taken by another block since; the handle shows whether it is
  // still the same one.
  if (block.memory != allocation.memory) return;
  range_free(block.ranges, allocation.offset);
  if (!range_empty(block.ranges)) return;
  // Keep one empty shared block per type so a steady state does not allocate every frame.
  bool another = false;
  for (std::uint32_t i = 0; i < c.blocks.size(); ++i) {
    const MemoryBlock& other = c.blocks[i];
    // The other block need not be empty. An empty shared block therefore stays only while it is
    // the last one of its memory type.
    if (i != allocation.block && other.memory && !other.dedicated &&
        other.type_index == block.type_index) {
      another = true;
    }
  }
  if (block.dedicated || another) {
    // Freeing the memory also unmaps it.
    vkFreeMemory(c.device, block.memory, nullptr);
    // The null memory handle marks the entry as free for new_block to use.
    block = MemoryBlock{};
  }
}

// Reserved bytes count whole blocks, used bytes the ranges handed out, so the gap between them
// shows spare room and fragmentation.
MemoryStats memory_stats(const Context& c) {
  MemoryStats stats;
  for (const MemoryBlock& block : c.blocks) {
    if (!block.memory) continue;
    stats.blocks += 1;
    stats.reserved_bytes += block.ranges.capacity;
    stats.used_bytes += block.ranges.used_bytes;
  }
  return stats;
}

}  // namespace engine::gpu
