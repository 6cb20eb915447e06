#pragma once
// Plain value types of the GPU layer: formats, usages and the states pipelines are built from.
// Vulkan's headers stay out of here; handles are declared the way vulkan_core.h declares them on
// 64-bit targets, so they are the very same types for code that does include Vulkan.
#include <cstdint>

struct VkBuffer_T;
struct VkImage_T;
struct VkImageView_T;
struct VkSampler_T;
struct VkDeviceMemory_T;
struct VkShaderModule_T;
struct VkPipeline_T;
struct VkPipelineLayout_T;
struct VkDescriptorSetLayout_T;
struct VkDescriptorSet_T;
struct VkCommandBuffer_T;

namespace engine::gpu {

struct Context;

enum class Format : std::uint8_t {
  undefined,
  r8_unorm,
  rgba8_unorm,
  rgba8_srgb,
  bgra8_unorm,
  bgra8_srgb,
  rgba16_float,
  d32_float,
};

bool is_depth(Format format);
std::uint32_t bytes_per_pixel(Format format);

enum class VertexFormat : std::uint8_t {
  float32,
  float32x2,
  float32x3,
  float32x4,
  unorm8x4,
  uint8x4,
  uint32,
  snorm16x4,
  float16x4,
};

enum class IndexType : std::uint8_t { uint16, uint32 };

// Bit sets; combine with |.
namespace buffer_usage {
inline constexpr std::uint32_t vertex = 1u << 0;
inline constexpr std::uint32_t index = 1u << 1;
inline constexpr std::uint32_t uniform = 1u << 2;
inline constexpr std::uint32_t storage = 1u << 3;
inline constexpr std::uint32_t transfer_src = 1u << 4;
inline constexpr std::uint32_t transfer_dst = 1u << 5;
inline constexpr std::uint32_t indirect = 1u << 6;
}  // namespace buffer_usage

namespace image_usage {
inline constexpr std::uint32_t sampled = 1u << 0;
inline constexpr std::uint32_t color_target = 1u << 1;
inline constexpr std::uint32_t depth_target = 1u << 2;
inline constexpr std::uint32_t transfer_src = 1u << 3;
inline constexpr std::uint32_t transfer_dst = 1u << 4;
inline constexpr std::uint32_t storage = 1u << 5;
}  // namespace image_usage

namespace shader_stage {
inline constexpr std::uint32_t vertex = 1u << 0;
inline constexpr std::uint32_t fragment = 1u << 4;
inline constexpr std::uint32_t compute = 1u << 5;
inline constexpr std::uint32_t all_graphics = vertex | fragment;
}  // namespace shader_stage

namespace color_mask {
inline constexpr std::uint8_t r = 1;
inline constexpr std::uint8_t g = 2;
inline constexpr std::uint8_t b = 4;
inline constexpr std::uint8_t a = 8;
inline constexpr std::uint8_t all = r | g | b | a;
}  // namespace color_mask

// Where a resource's memory lives.
enum class MemoryUse : std::uint8_t {
  device,    // GPU-local; filled through staging uploads
  upload,    // host-visible, mapped for the resource's lifetime, written by the CPU
  readback,  // host-visible and cached, read by the CPU after the GPU wrote it
};

enum class Filter : std::uint8_t { nearest, linear };
enum class MipmapMode : std::uint8_t { nearest, linear };
enum class AddressMode : std::uint8_t { repeat, mirrored_repeat, clamp_to_edge, clamp_to_border };
enum class BorderColor : std::uint8_t { transparent_black, opaque_black, opaque_white };

enum class CompareOp : std::uint8_t {
  never,
  less,
  equal,
  less_or_equal,
  greater,
  not_equal,
  greater_or_equal,
  always,
};

enum class Topology : std::uint8_t { triangle_list, triangle_strip, line_list, line_strip, point_list };
enum class CullMode : std::uint8_t { none, front, back };
enum class FrontFace : std::uint8_t { counter_clockwise, clockwise };
enum class PolygonMode : std::uint8_t { fill, line };

enum class BlendFactor : std::uint8_t {
  zero,
  one,
  src_color,
  one_minus_src_color,
  dst_color,
  one_minus_dst_color,
  src_alpha,
  one_minus_src_alpha,
  dst_alpha,
  one_minus_dst_alpha,
  constant_color,
  one_minus_constant_color,
  src_alpha_saturate,
};

enum class BlendOp : std::uint8_t { add, subtract, reverse_subtract, min, max };

enum class BindingType : std::uint8_t {
  uniform_buffer,
  uniform_buffer_dynamic,
  storage_buffer,
  storage_buffer_dynamic,
  combined_image_sampler,
  sampled_image,
  sampler,
};

// What an image is used for next; barriers move an image between these.
enum class ImageState : std::uint8_t {
  undefined,
  color_target,
  depth_target,
  shader_read,
  transfer_src,
  transfer_dst,
  present,
};

enum class LoadOp : std::uint8_t { load, clear, dont_care };
enum class StoreOp : std::uint8_t { store, dont_care };

struct Extent2D {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const Extent2D&, const Extent2D&) = default;
};

struct ClearColor {
  float r = 0, g = 0, b = 0, a = 1;
};

}  // namespace engine::gpu
