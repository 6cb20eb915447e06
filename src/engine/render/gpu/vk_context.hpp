#pragma once
// The Context's insides, for the GPU layer's own files and for code that must reach Vulkan
// directly (include volk through this header, never vulkan.h).
#include "engine/render/gpu/context.hpp"
#include "engine/render/gpu/pipeline.hpp"
#include "engine/render/gpu/range_allocator.hpp"
#include "engine/render/gpu/resources.hpp"

#include "engine/render/gpu/volk.hpp"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::gpu {

struct MemoryBlock {
  VkDeviceMemory memory = VK_NULL_HANDLE;
  std::byte* mapped = nullptr;
  RangeAllocator ranges;
  std::uint32_t type_index = 0;
  bool dedicated = false;  // one resource larger than a block; freed with it
};

struct ValidationLog {
  std::mutex mutex;
  ValidationReport report;
};

// Resources whose release waits for the frame slot to come round.
struct Doomed {
  std::vector<std::pair<VkBuffer, Allocation>> buffers;
  std::vector<std::tuple<VkImage, VkImageView, Allocation>> images;
  std::vector<VkDescriptorSet> persistent_sets;
};

struct FrameSlot {
  VkCommandPool pool = VK_NULL_HANDLE;
  std::vector<VkCommandBuffer> command_buffers;  // allocated from pool, reused each time round
  std::uint32_t command_buffers_used = 0;
  VkCommandBuffer uploads = VK_NULL_HANDLE;  // open upload recording, if any
  VkCommandBuffer drawing = VK_NULL_HANDLE;  // open frame recording, if any
  VkFence fence = VK_NULL_HANDLE;
  VkSemaphore acquired = VK_NULL_HANDLE;
  // Host-visible chunks, the last one being filled; a deque so slices handed out keep pointing
  // at their chunk when the ring grows.
  std::deque<Buffer> transient;
  std::uint64_t transient_used = 0;
  std::vector<VkDescriptorPool> descriptor_pools;
  std::uint32_t descriptor_pools_used = 0;
  Doomed doomed;
};

struct Swapchain {
  VkSwapchainKHR handle = VK_NULL_HANDLE;
  VkFormat format = VK_FORMAT_UNDEFINED;
  Format engine_format = Format::undefined;
  Extent2D extent{};
  Extent2D wanted{};
  std::vector<Image> images;
  std::vector<VkSemaphore> rendered;  // per image: signalled by the frame, waited by present
  bool stale = true;
  std::uint32_t acquired_index = UINT32_MAX;
};

struct SamplerDescHash {
  std::size_t operator()(const SamplerDesc& d) const;
};
struct SetLayoutDescHash {
  std::size_t operator()(const DescriptorSetLayoutDesc& d) const;
};
struct PipelineDescHash {
  std::size_t operator()(const PipelineDesc& d) const { return hash_value(d); }
};

struct PipelineLayoutKey {
  std::vector<VkDescriptorSetLayout> sets;
  std::vector<PushConstantRange> push;
  friend bool operator==(const PipelineLayoutKey&, const PipelineLayoutKey&) = default;
};
struct PipelineLayoutKeyHash {
  std::size_t operator()(const PipelineLayoutKey& k) const;
};

struct CachedShader {
  std::vector<std::uint32_t> words;
  VkShaderModule module = VK_NULL_HANDLE;
};

struct Context {
  ContextDesc desc;
  DeviceInfo info;
  std::unique_ptr<ValidationLog> validation = std::make_unique<ValidationLog>();

  VkInstance instance = VK_NULL_HANDLE;
  VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
  VkSurfaceKHR surface = VK_NULL_HANDLE;
  VkPhysicalDevice physical = VK_NULL_HANDLE;
  VkPhysicalDeviceProperties properties{};
  VkPhysicalDeviceMemoryProperties memory_properties{};
  bool anisotropy_enabled = false;
  VkDevice device = VK_NULL_HANDLE;
  VkQueue queue = VK_NULL_HANDLE;
  std::uint32_t queue_family = 0;

  std::vector<MemoryBlock> blocks;  // freed entries have memory == VK_NULL_HANDLE

  std::unordered_map<SamplerDesc, VkSampler, SamplerDescHash> samplers;
  std::unordered_map<DescriptorSetLayoutDesc, VkDescriptorSetLayout, SetLayoutDescHash> set_layouts;
  std::unordered_map<PipelineLayoutKey, VkPipelineLayout, PipelineLayoutKeyHash> pipeline_layouts;
  std::unordered_map<std::uint64_t, std::vector<CachedShader>> shaders;
  std::unordered_map<PipelineDesc, Pipeline, PipelineDescHash> pipelines;
  std::vector<VkDescriptorPool> persistent_pools;
  std::unordered_map<VkDescriptorSet, VkDescriptorPool> persistent_owner;

  std::vector<FrameSlot> frames;
  std::uint32_t slot = 0;
  std::uint64_t frame_number = 0;
  bool frame_open = false;
  VkCommandPool immediate_pool = VK_NULL_HANDLE;
  VkFence immediate_fence = VK_NULL_HANDLE;

  Swapchain swapchain;
};

// Shared by the GPU layer's files.
inline FrameSlot& current_slot(Context& c) { return c.frames[c.slot]; }

std::optional<Allocation> allocate_memory(Context& c, const VkMemoryRequirements& requirements,
                                          MemoryUse use, RangeKind kind);
void free_memory(Context& c, const Allocation& allocation);

// A fresh primary command buffer from the slot's pool, begun for one submission.
VkCommandBuffer begin_slot_commands(Context& c, FrameSlot& slot);
// The slot's upload command buffer, opened on first use.
VkCommandBuffer upload_commands(Context& c);
// Ends the open upload recording (with its barrier to later reads); null when none was open.
VkCommandBuffer close_upload_commands(Context& c);

void create_frame_slots(Context& c);
void destroy_frame_slots(Context& c);
void release_doomed(Context& c, Doomed& doomed);
void reset_descriptor_pools(Context& c, FrameSlot& slot);
void destroy_descriptor_pools(Context& c);
void destroy_pipeline_caches(Context& c);
void destroy_samplers(Context& c);
void destroy_transient(Context& c, FrameSlot& slot);

bool create_swapchain(Context& c);
void destroy_swapchain(Context& c);

void image_barrier(VkCommandBuffer cmd, Image& image, ImageState to, std::uint32_t base_mip = 0,
                   std::uint32_t mip_count = VK_REMAINING_MIP_LEVELS);

VkFormat to_vk(Format format);
VkCompareOp compare_to_vk(CompareOp op);
Format from_vk(VkFormat format);
VkImageAspectFlags aspect_of(Format format);

const char* vk_result_name(VkResult result);

}  // namespace engine::gpu
