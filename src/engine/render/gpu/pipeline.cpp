// Shader modules, pipeline layouts and graphics pipelines, each cached by description.
#include "engine/render/gpu/pipeline.hpp"

#include "engine/log/log.hpp"
#include "engine/render/gpu/log_target.hpp"
#include "engine/render/gpu/vk_context.hpp"

#include <cstring>
#include <functional>

namespace engine::gpu {
namespace {

// Folds one value into the seed. The old seed takes part through the shifts, so the same values in
// another order usually give another hash.
template <typename T>
void mix(std::size_t& seed, const T& v) {
  seed ^= std::hash<T>{}(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

// Hashes the words byte by byte, low byte first: 0x04030201 goes in as 1, 2, 3, 4 on any host.
// Collisions remain possible, so shader_module compares the words as well.
std::uint64_t fnv1a(std::span<const std::uint32_t> words) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint32_t w : words) {
    for (int i = 0; i < 4; ++i) {
      h ^= (w >> (8 * i)) & 0xffu;
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

// Like the other to_vk switches here, it has no default label, so a compiler can point out an
// enumerator without a case.
VkFormat to_vk(VertexFormat f) {
  switch (f) {
    case VertexFormat::float32: return VK_FORMAT_R32_SFLOAT;
    case VertexFormat::float32x2: return VK_FORMAT_R32G32_SFLOAT;
    case VertexFormat::float32x3: return VK_FORMAT_R32G32B32_SFLOAT;
    case VertexFormat::float32x4: return VK_FORMAT_R32G32B32A32_SFLOAT;
    case VertexFormat::unorm8x4: return VK_FORMAT_R8G8B8A8_UNORM;
    case VertexFormat::uint8x4: return VK_FORMAT_R8G8B8A8_UINT;
    case VertexFormat::uint32: return VK_FORMAT_R32_UINT;
    case VertexFormat::snorm16x4: return VK_FORMAT_R16G16B16A16_SNORM;
    case VertexFormat::float16x4: return VK_FORMAT_R16G16B16A16_SFLOAT;
  }
  // Reached only for a value outside the listed enumerators.
  return VK_FORMAT_UNDEFINED;
}

VkPrimitiveTopology to_vk(Topology t) {
  switch (t) {
    case Topology::triangle_list: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    case Topology::triangle_strip: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
    case Topology::line_list: return VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
    case Topology::line_strip: return VK_PRIMITIVE_TOPOLOGY_LINE_STRIP;
    case Topology::point_list: return VK_PRIMITIVE_TOPOLOGY_POINT_LIST;
  }
  return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
}

VkCullModeFlags to_vk(CullMode m) {
  switch (m) {
    case CullMode::none: return VK_CULL_MODE_NONE;
    case CullMode::front: return VK_CULL_MODE_FRONT_BIT;
    case CullMode::back: return VK_CULL_MODE_BACK_BIT;
  }
  return VK_CULL_MODE_NONE;
}

// The same factors serve colour and alpha; build calls this for both halves of each target's blend
// state.
VkBlendFactor to_vk(BlendFactor f) {
  switch (f) {
    case BlendFactor::zero: return VK_BLEND_FACTOR_ZERO;
    case BlendFactor::one: return VK_BLEND_FACTOR_ONE;
    case BlendFactor::src_color: return VK_BLEND_FACTOR_SRC_COLOR;
    case BlendFactor::one_minus_src_color: return VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFactor::dst_color: return VK_BLEND_FACTOR_DST_COLOR;
    case BlendFactor::one_minus_dst_color: return VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR;
    case BlendFactor::src_alpha: return VK_BLEND_FACTOR_SRC_ALPHA;
    case BlendFactor::one_minus_src_alpha: return VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::dst_alpha: return VK_BLEND_FACTOR_DST_ALPHA;
    case BlendFactor::one_minus_dst_alpha: return VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA;
    case BlendFactor::constant_color: return VK_BLEND_FACTOR_CONSTANT_COLOR;
    case BlendFactor::one_minus_constant_color: return VK_BLEND_FACTOR_ONE_MINUS_CONSTANT_COLOR;
    case BlendFactor::src_alpha_saturate: return VK_BLEND_FACTOR_SRC_ALPHA_SATURATE;
  }
  return VK_BLEND_FACTOR_ONE;
}

VkBlendOp to_vk(BlendOp op) {
  switch (op) {
    case BlendOp::add: return VK_BLEND_OP_ADD;
    case BlendOp::subtract: return VK_BLEND_OP_SUBTRACT;
    case BlendOp::reverse_subtract: return VK_BLEND_OP_REVERSE_SUBTRACT;
    case BlendOp::min: return VK_BLEND_OP_MIN;
    case BlendOp::max: return VK_BLEND_OP_MAX;
  }
  return VK_BLEND_OP_ADD;
}

// Translates bit by bit, so the engine's mask values need not match Vulkan's. A mask of 0 turns
// off all colour writes to the target.
VkColorComponentFlags mask_to_vk(std::uint8_t mask) {
  VkColorComponentFlags flags = 0;
  if (mask & color_mask::r) flags |= VK_COLOR_COMPONENT_R_BIT;
  if (mask & color_mask::g) flags |= VK_COLOR_COMPONENT_G_BIT;
  if (mask & color_mask::b) flags |= VK_COLOR_COMPONENT_B_BIT;
  if (mask & color_mask::a) flags |= VK_COLOR_COMPONENT_A_BIT;
  return flags;
}

// Pipelines with the same set layouts and push constants share one layout, so descriptor sets
// bound for one stay usable with the other. The context owns it until destroy_pipeline_caches.
VkPipelineLayout pipeline_layout(Context& c, const PipelineDesc& desc) {
  // The order of set_layouts matters: the position in the list is the set number in the shader.
  PipelineLayoutKey key{desc.set_layouts, desc.push_constants};
  if (auto it = c.pipeline_layouts.find(key); it != c.pipeline_layouts.end()) return it->second;
  std::vector<VkPushConstantRange> ranges;
  for (const PushConstantRange& r : desc.push_constants) ranges.push_back({r.stages, r.offset, r.size});
  VkPipelineLayoutCreateInfo info{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
  info.setLayoutCount = static_cast<std::uint32_t>(desc.set_layouts.size());
  info.pSetLayouts = desc.set_layouts.data();
  info.pushConstantRangeCount = static_cast<std::uint32_t>(ranges.size());
  info.pPushConstantRanges = ranges.data();
  VkPipelineLayout layout = VK_NULL_HANDLE;
  if (VkResult r = vkCreatePipelineLayout(c.device, &info, nullptr, &layout); r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreatePipelineLayout failed: {}", vk_result_name(r));
    // Not cached here, but pipeline stores the failed result for the whole description.
    return VK_NULL_HANDLE;
  }
  c.pipeline_layouts.emplace(std::move(key), layout);
  return layout;
}

// Translates the description into Vulkan's create structures. Those hold pointers to the local
// vectors, so each vector must be filled before its data pointer is taken and must outlive the
// create call at the end.
VkPipeline build(Context& c, const PipelineDesc& desc, VkPipelineLayout layout) {
  std::vector<VkPipelineShaderStageCreateInfo> stages;
  VkPipelineShaderStageCreateInfo stage{VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
  // Both shader stages must name their entry point main.
  stage.pName = "main";
  stage.stage = VK_SHADER_STAGE_VERTEX_BIT;
  stage.module = desc.vertex.handle;
  // push_back copies the struct, so it can be changed below for the fragment stage without
  // touching the vertex stage.
  stages.push_back(stage);
  std::vector<VkSpecializationMapEntry> constants;
  VkSpecializationInfo specialization{};
  // A null handle leaves the fragment stage out, as a pass that writes depth alone can do.
  if (desc.fragment.handle) {
    stage.stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stage.module = desc.fragment.handle;
    if (!desc.fragment_constants.empty()) {
      for (std::uint32_t i = 0; i < desc.fragment_constants.size(); ++i) {
        // The index in the list is the constant_id in the shader, and each value takes 4 bytes:
        // the third one has id 2 and offset 8.
        constants.push_back({i, i * static_cast<std::uint32_t>(sizeof(std::uint32_t)), sizeof(std::uint32_t)});
      }
      specialization.mapEntryCount = static_cast<std::uint32_t>(constants.size());
      specialization.pMapEntries = constants.data();
      specialization.dataSize = desc.fragment_constants.size() * sizeof(std::uint32_t);
      specialization.pData = desc.fragment_constants.data();
      // Set after the vertex stage was copied, so only the fragment shader receives the constants.
      stage.pSpecializationInfo = &specialization;
    }
    stages.push_back(stage);
  }

  std::vector<VkVertexInputBindingDescription> bindings;
  for (const VertexBinding& b : desc.vertex_bindings) {
    // The rate decides whether the buffer advances per vertex or per instance.
    bindings.push_back({b.binding, b.stride,
                        b.per_instance ? VK_VERTEX_INPUT_RATE_INSTANCE : VK_VERTEX_INPUT_RATE_VERTEX});
  }
  std::vector<VkVertexInputAttributeDescription> attributes;
  for (const VertexAttribute& a : desc.vertex_attributes) {
    attributes.push_back({a.location, a.binding, to_vk(a.format), a.offset});
  }
  VkPipelineVertexInputStateCreateInfo vertex_input{
      VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
  vertex_input.vertexBindingDescriptionCount = static_cast<std::uint32_t>(bindings.size());
  vertex_input.pVertexBindingDescriptions = bindings.data();
  vertex_input.vertexAttributeDescriptionCount = static_cast<std::uint32_t>(attributes.size());
  vertex_input.pVertexAttributeDescriptions = attributes.data();

  VkPipelineInputAssemblyStateCreateInfo assembly{
      VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
  assembly.topology = to_vk(desc.topology);

  VkPipelineViewportStateCreateInfo viewport{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
  // Only the counts are given; the rectangles are dynamic state, so a resize needs no new
  // pipeline, but both must be set while recording before a draw.
  viewport.viewportCount = 1;
  viewport.scissorCount = 1;

  VkPipelineRasterizationStateCreateInfo raster{
      VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
  // Line mode depends on the device feature fillModeNonSolid being enabled.
  raster.polygonMode = desc.polygon_mode == PolygonMode::line ? VK_POLYGON_MODE_LINE : VK_POLYGON_MODE_FILL;
  raster.cullMode = to_vk(desc.cull_mode);
  raster.frontFace = desc.front_face == FrontFace::counter_clockwise ? VK_FRONT_FACE_COUNTER_CLOCKWISE
                                                                     : VK_FRONT_FACE_CLOCKWISE;
  // Vulkan requires 1.0 unless the wideLines feature is enabled, and 0 would not be valid.
  raster.lineWidth = 1.0f;
  // A clamp alone does not switch the bias on, since with both factors at 0 there is nothing to
  // clamp.
  if (desc.depth && (desc.depth->bias_constant != 0.0f || desc.depth->bias_slope != 0.0f)) {
    raster.depthBiasEnable = VK_TRUE;
    raster.depthBiasConstantFactor = desc.depth->bias_constant;
    raster.depthBiasSlopeFactor = desc.depth->bias_slope;
    raster.depthBiasClamp = desc.depth->bias_clamp;
  }

  VkPipelineMultisampleStateCreateInfo multisample{
      VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
  // Vulkan's sample count bits equal the counts themselves, so the cast works for powers of two
  // such as 1, 4 or 8.
  multisample.rasterizationSamples = static_cast<VkSampleCountFlagBits>(desc.samples);
  multisample.alphaToCoverageEnable = desc.alpha_to_coverage;

  VkPipelineDepthStencilStateCreateInfo depth{
      VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO};
  // Without depth state the struct stays zeroed, and info gets a null pointer in its place.
  if (desc.depth) {
    depth.depthTestEnable = desc.depth->test;
    depth.depthWriteEnable = desc.depth->write;
    depth.depthCompareOp = compare_to_vk(desc.depth->compare);
  }

  std::vector<VkPipelineColorBlendAttachmentState> blends;
  std::vector<VkFormat> color_formats;
  // Fills both lists together, so entry i of the blend states and of the formats describes colour
  // attachment i. Their counts have to match.
  for (const ColorTarget& t : desc.color_targets) {
    VkPipelineColorBlendAttachmentState b{};
    // With blending off, Vulkan ignores the factors and operations below, but the write mask still
    // applies.
    b.blendEnable = t.blend;
    b.srcColorBlendFactor = to_vk(t.color.src);
    b.dstColorBlendFactor = to_vk(t.color.dst);
    b.colorBlendOp = to_vk(t.color.op);
    b.srcAlphaBlendFactor = to_vk(t.alpha.src);
    b.dstAlphaBlendFactor = to_vk(t.alpha.dst);
    b.alphaBlendOp = to_vk(t.alpha.op);
    b.colorWriteMask = mask_to_vk(t.write_mask);
    blends.push_back(b);
    color_formats.push_back(to_vk(t.format));
  }
  VkPipelineColorBlendStateCreateInfo blend{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
  blend.attachmentCount = static_cast<std::uint32_t>(blends.size());
  blend.pAttachments = blends.data();

  const VkDynamicState dynamic_states[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
  VkPipelineDynamicStateCreateInfo dynamic{VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO};
  dynamic.dynamicStateCount = 2;
  dynamic.pDynamicStates = dynamic_states;

  // Dynamic rendering: the attachment formats given here stand in for a render pass, so the
  // pipeline fits only rendering into attachments of these formats.
  VkPipelineRenderingCreateInfo rendering{VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO};
  rendering.colorAttachmentCount = static_cast<std::uint32_t>(color_formats.size());
  rendering.pColorAttachmentFormats = color_formats.data();
  rendering.depthAttachmentFormat = desc.depth ? to_vk(desc.depth->format) : VK_FORMAT_UNDEFINED;

  VkGraphicsPipelineCreateInfo info{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
  // Without this link the formats would not reach Vulkan, and info names no render pass either.
  info.pNext = &rendering;
  info.stageCount = static_cast<std::uint32_t>(stages.size());
  info.pStages = stages.data();
  info.pVertexInputState = &vertex_input;
  info.pInputAssemblyState = &assembly;
  info.pViewportState = &viewport;
  info.pRasterizationState = &raster;
  info.pMultisampleState = &multisample;
  info.pDepthStencilState = desc.depth ? &depth : nullptr;
  info.pColorBlendState = &blend;
  info.pDynamicState = &dynamic;
  info.layout = layout;
  VkPipeline pipeline = VK_NULL_HANDLE;
  if (VkResult r = vkCreateGraphicsPipelines(c.device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline);
      r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreateGraphicsPipelines failed: {}", vk_result_name(r));
    return VK_NULL_HANDLE;
  }
  return pipeline;
}

}  // namespace

// Finds a module by hash, then by comparing all words, so two shaders with the same hash still get
// separate modules. The cache keeps its own copy of the words; the span need not outlive the call.
// The caller gets a null module on failure and must not destroy a valid one.
ShaderModule shader_module(Context& c, std::span<const std::uint32_t> spirv) {
  const std::uint64_t hash = fnv1a(spirv);
  auto& bucket = c.shaders[hash];
  for (const CachedShader& s : bucket) {
    if (s.words.size() == spirv.size() &&
        std::memcmp(s.words.data(), spirv.data(), spirv.size_bytes()) == 0) {
      return {s.module, hash};
    }
  }
  VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
  info.codeSize = spirv.size_bytes();
  info.pCode = spirv.data();
  VkShaderModule module = VK_NULL_HANDLE;
  // The empty test comes first, so that spirv[0] is not read from an empty span.
  if (spirv.empty() || spirv[0] != 0x07230203u) {
    ORV_LOG(error, kLog, "render: shader code is not SPIR-V ({} words)", spirv.size());
  } else if (VkResult r = vkCreateShaderModule(c.device, &info, nullptr, &module); r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreateShaderModule failed: {}", vk_result_name(r));
    module = VK_NULL_HANDLE;
  }
  // Failures are stored too, with a null module, so the same bad code is reported once and not on
  // every request.
  bucket.push_back({std::vector<std::uint32_t>(spirv.begin(), spirv.end()), module});
  return {module, hash};
}

// Every value fed in here must follow from the description alone, so that equal descriptions hash
// equally. A new field of PipelineDesc should be mixed in here and must count in the comparison
// the cache uses; left out of the hash, it would only cause more collisions.
std::size_t hash_value(const PipelineDesc& d) {
  std::size_t seed = 0;
  mix(seed, d.vertex.hash);
  mix(seed, d.fragment.hash);
  // The module handles are mixed in beside the content hashes, so shaders that share a content
  // hash still differ here.
  mix(seed, static_cast<const void*>(d.vertex.handle));
  mix(seed, static_cast<const void*>(d.fragment.handle));
  for (std::uint32_t c : d.fragment_constants) mix(seed, c);
  for (const VertexBinding& b : d.vertex_bindings) {
    mix(seed, std::uint64_t{b.binding} | std::uint64_t{b.stride} << 32);
    mix(seed, b.per_instance);
  }
  for (const VertexAttribute& a : d.vertex_attributes) {
    // Location from bit 0, binding from 16, format from 24, offset from 32: location 3 in binding
    // 1 puts 0x10003 in the low 24 bits.
    mix(seed, std::uint64_t{a.location} | std::uint64_t{a.binding} << 16 |
                  std::uint64_t(a.format) << 24 | std::uint64_t{a.offset} << 32);
  }
  // Four bits for each enumeration: values 1, 0, 2 and 1 pack to 0x1201.
  mix(seed, static_cast<int>(d.topology) | static_cast<int>(d.polygon_mode) << 4 |
                static_cast<int>(d.cull_mode) << 8 | static_cast<int>(d.front_face) << 12);
  for (const ColorTarget& t : d.color_targets) {
    mix(seed, static_cast<int>(t.format) | t.blend << 8 | t.write_mask << 12);
    mix(seed, static_cast<int>(t.color.src) | static_cast<int>(t.color.dst) << 8 |
                  static_cast<int>(t.color.op) << 16);
    mix(seed, static_cast<int>(t.alpha.src) | static_cast<int>(t.alpha.dst) << 8 |
                  static_cast<int>(t.alpha.op) << 16);
  }
  if (d.depth) {
    // The two flags take bits 8 and 9, above the format, and the comparison starts at bit 12;
    // testing and writing together add 0x300.
    mix(seed, static_cast<int>(d.depth->format) | d.depth->test << 8 | d.depth->write << 9 |
                  static_cast<int>(d.depth->compare) << 12);
    mix(seed, d.depth->bias_constant);
    mix(seed, d.depth->bias_slope);
    mix(seed, d.depth->bias_clamp);
  } else {
    // A marker for no depth state, so that its absence also changes the seed.
    mix(seed, -1);
  }
  mix(seed, d.samples);
  mix(seed, d.alpha_to_coverage);
  // Set layouts count by handle, not by content. This works because descriptor_set_layout returns
  // the same handle for the same description.
  for (VkDescriptorSetLayout_T* l : d.set_layouts) mix(seed, static_cast<const void*>(l));
  for (const PushConstantRange& r : d.push_constants) {
    mix(seed, std::uint64_t{r.stages} | std::uint64_t{r.offset} << 16 | std::uint64_t{r.size} << 40);
  }
  return seed;
}

// Covers the same two lists that pipeline_layout puts into its key, sets first and then push
// constant ranges.
std::size_t PipelineLayoutKeyHash::operator()(const PipelineLayoutKey& k) const {
  std::size_t seed = 0;
  for (VkDescriptorSetLayout l : k.sets) mix(seed, static_cast<const void*>(l));
  for (const PushConstantRange& r : k.push) {
    // Stages from bit 0, offset from 16, size from 40. Push constant ranges are small, so offset
    // and size stay within their bits.
    mix(seed, std::uint64_t{r.stages} | std::uint64_t{r.offset} << 16 | std::uint64_t{r.size} << 40);
  }
  return seed;
}

// Returns the cached pipeline or builds it on the spot, which can take long enough to notice
// during a frame. The caller must check the handle, which is null if a step failed.
Pipeline pipeline(Context& c, const PipelineDesc& desc) {
  if (auto it = c.pipelines.find(desc); it != c.pipelines.end()) return it->second;
  Pipeline result;
  if (!desc.vertex.handle) {
    ORV_LOG(error, kLog, "render: pipeline without a vertex shader");
  } else if (VkPipelineLayout layout = pipeline_layout(c, desc)) {
    result.layout = layout;
    result.handle = build(c, desc, layout);
  }
  // Layout and handle are either both set or both null. The layout itself stays in its cache for
  // other pipelines.
  if (!result.handle) result.layout = VK_NULL_HANDLE;
  // Failures are kept as well: asking again with the same description returns the empty result
  // without another build or log line until the caches are destroyed.
  c.pipelines.emplace(desc, result);
  return result;
}

// Counts descriptions, including those whose build failed.
std::size_t pipeline_cache_size(const Context& c) { return c.pipelines.size(); }

// The GPU must no longer use any of these pipelines. Handles given out earlier become invalid, and
// a later request builds anew from empty caches.
void destroy_pipeline_caches(Context& c) {
  for (auto& [desc, p] : c.pipelines) {
    if (p.handle) vkDestroyPipeline(c.device, p.handle, nullptr);
  }
  c.pipelines.clear();
  for (auto& [key, layout] : c.pipeline_layouts) vkDestroyPipelineLayout(c.device, layout, nullptr);
  c.pipeline_layouts.clear();
  for (auto& [hash, bucket] : c.shaders) {
    for (CachedShader& s : bucket) {
      // Null entries are the remembered failures and own nothing.
      if (s.module) vkDestroyShaderModule(c.device, s.module, nullptr);
    }
  }
  c.shaders.clear();
}

}  // namespace engine::gpu
