#pragma once
// Shader modules, descriptor set layouts and graphics pipelines, each made once per description
// and cached by the context. A PipelineDesc is a plain value: material code builds the standard
// one and specialisation hooks edit it (blend per channel, depth write, depth bias, write mask)
// before asking for the pipeline.
#include "engine/render/gpu/types.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::gpu {

struct ShaderModule {
  VkShaderModule_T* handle = nullptr;
  std::uint64_t hash = 0;  // of the SPIR-V words
  friend bool operator==(const ShaderModule&, const ShaderModule&) = default;
};

// Cached by content; null handle when the device rejects the code (logged).
ShaderModule shader_module(Context& context, std::span<const std::uint32_t> spirv);

struct LayoutBinding {
  std::uint32_t binding = 0;
  BindingType type = BindingType::uniform_buffer;
  std::uint32_t count = 1;
  std::uint32_t stages = shader_stage::all_graphics;
  friend bool operator==(const LayoutBinding&, const LayoutBinding&) = default;
};

struct DescriptorSetLayoutDesc {
  std::vector<LayoutBinding> bindings;
  friend bool operator==(const DescriptorSetLayoutDesc&, const DescriptorSetLayoutDesc&) = default;
};

VkDescriptorSetLayout_T* descriptor_set_layout(Context& context,
                                               const DescriptorSetLayoutDesc& desc);

struct VertexBinding {
  std::uint32_t binding = 0;
  std::uint32_t stride = 0;
  bool per_instance = false;
  friend bool operator==(const VertexBinding&, const VertexBinding&) = default;
};

struct VertexAttribute {
  std::uint32_t location = 0;
  std::uint32_t binding = 0;
  VertexFormat format = VertexFormat::float32x3;
  std::uint32_t offset = 0;
  friend bool operator==(const VertexAttribute&, const VertexAttribute&) = default;
};

// result = src_factor * source  (op)  dst_factor * destination
struct BlendComponent {
  BlendFactor src = BlendFactor::one;
  BlendFactor dst = BlendFactor::zero;
  BlendOp op = BlendOp::add;
  friend bool operator==(const BlendComponent&, const BlendComponent&) = default;
};

struct ColorTarget {
  Format format = Format::rgba8_unorm;
  bool blend = false;
  BlendComponent color;  // red, green, blue
  BlendComponent alpha;
  std::uint8_t write_mask = color_mask::all;
  friend bool operator==(const ColorTarget&, const ColorTarget&) = default;
};

struct DepthState {
  Format format = Format::d32_float;
  bool test = true;
  bool write = true;
  CompareOp compare = CompareOp::less_or_equal;
  float bias_constant = 0.0f;  // depth bias is on when constant or slope is non-zero
  float bias_slope = 0.0f;
  float bias_clamp = 0.0f;
  friend bool operator==(const DepthState&, const DepthState&) = default;
};

struct PushConstantRange {
  std::uint32_t stages = shader_stage::all_graphics;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  friend bool operator==(const PushConstantRange&, const PushConstantRange&) = default;
};

struct PipelineDesc {
  ShaderModule vertex;
  ShaderModule fragment;  // no handle: depth-only pipeline
  // The fragment stage's specialisation constants: value i is constant_id i (32 bits each).
  std::vector<std::uint32_t> fragment_constants;
  std::vector<VertexBinding> vertex_bindings;
  std::vector<VertexAttribute> vertex_attributes;
  Topology topology = Topology::triangle_list;
  PolygonMode polygon_mode = PolygonMode::fill;
  CullMode cull_mode = CullMode::back;
  FrontFace front_face = FrontFace::counter_clockwise;
  std::vector<ColorTarget> color_targets;
  std::optional<DepthState> depth;  // none: no depth attachment
  std::uint32_t samples = 1;
  bool alpha_to_coverage = false;
  std::vector<VkDescriptorSetLayout_T*> set_layouts;
  std::vector<PushConstantRange> push_constants;
  friend bool operator==(const PipelineDesc&, const PipelineDesc&) = default;
};

std::size_t hash_value(const PipelineDesc& desc);

struct Pipeline {
  VkPipeline_T* handle = nullptr;
  VkPipelineLayout_T* layout = nullptr;
  explicit operator bool() const { return handle != nullptr; }
};

// Made on first use and cached; a description the device rejects gives an empty Pipeline (logged
// once, and asked again gives the same empty answer without retrying).
Pipeline pipeline(Context& context, const PipelineDesc& desc);
std::size_t pipeline_cache_size(const Context& context);

// Descriptor sets. Frame sets live until this frame slot comes round again (no freeing);
// persistent sets live until freed.
VkDescriptorSet_T* allocate_frame_set(Context& context, VkDescriptorSetLayout_T* layout);
VkDescriptorSet_T* allocate_persistent_set(Context& context, VkDescriptorSetLayout_T* layout);
void free_persistent_set(Context& context, VkDescriptorSet_T* set);  // after frames in flight

struct Buffer;
struct Image;

struct DescriptorWrite {
  std::uint32_t binding = 0;
  BindingType type = BindingType::uniform_buffer;
  std::uint32_t array_element = 0;
  // buffers
  const Buffer* buffer = nullptr;
  std::uint64_t offset = 0;
  std::uint64_t range = 0;  // 0: to the end of the buffer
  // images; the image is sampled in shader_read state
  const Image* image = nullptr;
  VkSampler_T* sampler = nullptr;
};

void write_set(Context& context, VkDescriptorSet_T* set, std::span<const DescriptorWrite> writes);

}  // namespace engine::gpu
