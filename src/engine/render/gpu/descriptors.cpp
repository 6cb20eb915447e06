// Descriptor set layouts (cached), per-frame pools reset each time round, persistent pools.
#include "engine/log/log.hpp"
#include "engine/render/gpu/log_target.hpp"
#include "engine/render/gpu/vk_context.hpp"

#include <functional>

namespace engine::gpu {
namespace {

// The switch has no default label, so a compiler can warn when a new BindingType lacks a case. The
// return after it is reached only for a value outside the listed enumerators.
VkDescriptorType to_vk(BindingType type) {
  switch (type) {
    case BindingType::uniform_buffer: return VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    case BindingType::uniform_buffer_dynamic: return VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC;
    case BindingType::storage_buffer: return VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
    case BindingType::storage_buffer_dynamic: return VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC;
    case BindingType::combined_image_sampler: return VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    case BindingType::sampled_image: return VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
    case BindingType::sampler: return VK_DESCRIPTOR_TYPE_SAMPLER;
  }
  return VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
}

// Decides in write_set whether a write fills the buffer info or the image info. A new buffer type
// has to be added here as well as in to_vk, or its write would take the image path.
bool is_buffer(BindingType type) {
  return type == BindingType::uniform_buffer || type == BindingType::uniform_buffer_dynamic ||
         type == BindingType::storage_buffer || type == BindingType::storage_buffer_dynamic;
}

// The counts are totals for one pool, and whichever runs out first makes it full. Sets with three
// combined image samplers each use up 2048 after 682 sets, well before maxSets.
VkDescriptorPool create_pool(Context& c, bool freeable) {
  const VkDescriptorPoolSize sizes[] = {
      {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 1024},
      {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 256},
      {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 256},
      {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, 64},
      {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 2048},
      {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, 256},
      {VK_DESCRIPTOR_TYPE_SAMPLER, 256},
  };
  VkDescriptorPoolCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
  // Vulkan allows single sets to be freed only from a pool with this flag. Frame pools go without
  // it because they are reset as a whole.
  info.flags = freeable ? VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT : 0;
  info.maxSets = 1024;
  info.poolSizeCount = static_cast<std::uint32_t>(std::size(sizes));
  info.pPoolSizes = sizes;
  VkDescriptorPool pool = VK_NULL_HANDLE;
  if (VkResult r = vkCreateDescriptorPool(c.device, &info, nullptr, &pool); r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreateDescriptorPool failed: {}", vk_result_name(r));
    return VK_NULL_HANDLE;
  }
  return pool;
}

// Every failure comes back as null without a log line, because callers take it to mean that this
// pool is full and try another.
VkDescriptorSet try_allocate(Context& c, VkDescriptorPool pool, VkDescriptorSetLayout layout) {
  VkDescriptorSetAllocateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  info.descriptorPool = pool;
  info.descriptorSetCount = 1;
  info.pSetLayouts = &layout;
  VkDescriptorSet set = VK_NULL_HANDLE;
  if (vkAllocateDescriptorSets(c.device, &info, &set) != VK_SUCCESS) return VK_NULL_HANDLE;
  return set;
}

}  // namespace

// Packs each binding into 64 bits: binding number from bit 0, count from 16, type from 32, stages
// from 40. Binding 2 with count 1 gives 0x00010002 in the low half. Large values may overlap,
// which costs collisions but still gives equal descriptions equal hashes.
std::size_t SetLayoutDescHash::operator()(const DescriptorSetLayoutDesc& d) const {
  std::size_t seed = d.bindings.size();
  for (const LayoutBinding& b : d.bindings) {
    const std::uint64_t v = std::uint64_t{b.binding} | std::uint64_t{b.count} << 16 |
                            std::uint64_t(b.type) << 32 | std::uint64_t{b.stages} << 40;
    seed ^= std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
  }
  return seed;
}

// The context owns the returned layout until destroy_descriptor_pools, so callers must not destroy
// it. A failure is not cached, and the next call tries again.
VkDescriptorSetLayout descriptor_set_layout(Context& c, const DescriptorSetLayoutDesc& desc) {
  if (auto it = c.set_layouts.find(desc); it != c.set_layouts.end()) return it->second;
  std::vector<VkDescriptorSetLayoutBinding> bindings;
  for (const LayoutBinding& b : desc.bindings) {
    bindings.push_back({b.binding, to_vk(b.type), b.count, b.stages, nullptr});
  }
  VkDescriptorSetLayoutCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
  info.bindingCount = static_cast<std::uint32_t>(bindings.size());
  info.pBindings = bindings.data();
  VkDescriptorSetLayout layout = VK_NULL_HANDLE;
  if (VkResult r = vkCreateDescriptorSetLayout(c.device, &info, nullptr, &layout);
      r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreateDescriptorSetLayout failed: {}", vk_result_name(r));
    return VK_NULL_HANDLE;
  }
  c.set_layouts.emplace(desc, layout);
  return layout;
}

// The set lasts until its slot comes round again and reset_descriptor_pools takes it back; it is
// not freed singly. descriptor_pools_used is the index of the pool being filled: with two pools
// and the second full it becomes 2, equals the size, and a third pool is made.
VkDescriptorSet allocate_frame_set(Context& c, VkDescriptorSetLayout layout) {
  FrameSlot& slot = current_slot(c);
  while (true) {
    bool fresh = false;
    if (slot.descriptor_pools_used == slot.descriptor_pools.size()) {
      VkDescriptorPool pool = create_pool(c, false);
      if (!pool) return VK_NULL_HANDLE;
      slot.descriptor_pools.push_back(pool);
      fresh = true;
    }
    if (VkDescriptorSet set =
            try_allocate(c, slot.descriptor_pools[slot.descriptor_pools_used], layout)) {
      return set;
    }
    // A set that does not fit a new pool will not fit another one either, so stopping here keeps
    // the loop from creating pools forever.
    if (fresh) {
      ORV_LOG(error, kLog, "render: a descriptor set does not fit an empty pool");
      return VK_NULL_HANDLE;
    }
    slot.descriptor_pools_used += 1;  // full: the next pool
  }
}

// Tries the newest pool first, then older ones, where freed sets may have left room.
// persistent_owner records the pool of each set, since vkFreeDescriptorSets needs both.
VkDescriptorSet allocate_persistent_set(Context& c, VkDescriptorSetLayout layout) {
  for (auto it = c.persistent_pools.rbegin(); it != c.persistent_pools.rend(); ++it) {
    if (VkDescriptorSet set = try_allocate(c, *it, layout)) {
      c.persistent_owner.emplace(set, *it);
      return set;
    }
  }
  VkDescriptorPool pool = create_pool(c, true);
  if (!pool) return VK_NULL_HANDLE;
  // Stored before the allocation is tried, so destroy_descriptor_pools finds the pool even if that
  // allocation fails.
  c.persistent_pools.push_back(pool);
  VkDescriptorSet set = try_allocate(c, pool, layout);
  if (set) c.persistent_owner.emplace(set, pool);
  return set;
}

// Frames in flight may still use the set, so it is only queued on the current slot. With two
// slots, a set given up in frame N is released at the end of frame N+1, once frame N's fence has
// signalled.
void free_persistent_set(Context& c, VkDescriptorSet set) {
  if (set) current_slot(c).doomed.persistent_sets.push_back(set);
}

// Invalidates every set handed out from this slot, so the slot's fence must have been waited for.
// The pools stay and are filled again from the first.
void reset_descriptor_pools(Context& c, FrameSlot& slot) {
  for (std::uint32_t i = 0; i < slot.descriptor_pools.size(); ++i) {
    vkResetDescriptorPool(c.device, slot.descriptor_pools[i], 0);
  }
  slot.descriptor_pools_used = 0;
}

// The GPU must be idle. Destroying a pool frees its sets, so none are freed one by one. Run this
// before destroy_frame_slots, which clears c.frames and with it the slots' pool handles.
void destroy_descriptor_pools(Context& c) {
  for (FrameSlot& slot : c.frames) {
    for (VkDescriptorPool pool : slot.descriptor_pools) vkDestroyDescriptorPool(c.device, pool, nullptr);
    slot.descriptor_pools.clear();
  }
  for (VkDescriptorPool pool : c.persistent_pools) vkDestroyDescriptorPool(c.device, pool, nullptr);
  c.persistent_pools.clear();
  c.persistent_owner.clear();
  for (auto& [desc, layout] : c.set_layouts) vkDestroyDescriptorSetLayout(c.device, layout, nullptr);
  c.set_layouts.clear();
}

// The set must not be in use by the GPU while it is written. Writes take effect at once, not in
// command order.
void write_set(Context& c, VkDescriptorSet set, std::span<const DescriptorWrite> writes) {
  std::vector<VkDescriptorBufferInfo> buffers;
  std::vector<VkDescriptorImageInfo> images;
  // Each Vulkan write keeps a pointer into these vectors. Reserving one entry per write prevents a
  // reallocation that would leave earlier pointers dangling.
  buffers.reserve(writes.size());
  images.reserve(writes.size());
  std::vector<VkWriteDescriptorSet> out;
  out.reserve(writes.size());
  for (const DescriptorWrite& w : writes) {
    VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
    write.dstSet = set;
    write.dstBinding = w.binding;
    write.dstArrayElement = w.array_element;
    write.descriptorCount = 1;
    write.descriptorType = to_vk(w.type);
    if (is_buffer(w.type)) {
      // Skipping a write without a buffer leaves whatever the descriptor held before.
      if (!w.buffer) continue;
      // A range of 0 means from the offset to the end of the buffer.
      buffers.push_back({w.buffer->handle, w.offset, w.range ? w.range : VK_WHOLE_SIZE});
      write.pBufferInfo = &buffers.back();
    } else {
      VkDescriptorImageInfo info{};
      info.sampler = w.sampler;
      if (w.image) {
        info.imageView = w.image->view;
        // This only names the layout the image must be in when a shader reads it; no transition
        // happens here.
        info.imageLayout = is_depth(w.image->desc.format) ? VK_IMAGE_LAYOUT_DEPTH_READ_ONLY_OPTIMAL
                                                          : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
      }
      images.push_back(info);
      write.pImageInfo = &images.back();
    }
    out.push_back(write);
  }
  vkUpdateDescriptorSets(c.device, static_cast<std::uint32_t>(out.size()), out.data(), 0, nullptr);
}

}  // namespace engine::gpu
