#pragma once
// Command recording over dynamic rendering. Image states are tracked on the Image structs in
// recording order, so images must be used by one command list at a time in submission order
// (true for the renderer's single queue).
//
// Conventions (the same as the engine's shaders assume): clip-space +Y is up, depth runs 0..1,
// counter-clockwise triangles face front. cmd_begin_rendering sets a flipped viewport to get +Y
// up; read_back returns the top row first.
#include "engine/render/gpu/types.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::gpu {

struct Buffer;
struct Image;
struct Pipeline;

struct CommandList {
  VkCommandBuffer_T* handle = nullptr;
  Context* context = nullptr;
};

struct ColorAttachment {
  Image* image = nullptr;
  LoadOp load = LoadOp::clear;
  StoreOp store = StoreOp::store;
  ClearColor clear;
  Image* resolve = nullptr;  // single-sample image the multisampled one resolves into
};

struct DepthAttachment {
  Image* image = nullptr;
  LoadOp load = LoadOp::clear;
  StoreOp store = StoreOp::dont_care;
  float clear_depth = 1.0f;
};

struct RenderingDesc {
  std::vector<ColorAttachment> colors;
  std::optional<DepthAttachment> depth;
};

// Moves every attachment into its target state, begins rendering over the first attachment's
// whole extent and sets a full viewport and scissor.
void cmd_begin_rendering(CommandList& cmd, const RenderingDesc& desc);
void cmd_end_rendering(CommandList& cmd);

// Viewport in pixels from the target's top-left corner; applies the +Y-up flip.
void cmd_set_viewport(CommandList& cmd, float x, float y, float width, float height,
                      float min_depth = 0.0f, float max_depth = 1.0f);
void cmd_set_scissor(CommandList& cmd, std::int32_t x, std::int32_t y, std::uint32_t width,
                     std::uint32_t height);

void cmd_bind_pipeline(CommandList& cmd, const Pipeline& pipeline);
void cmd_bind_sets(CommandList& cmd, const Pipeline& pipeline, std::uint32_t first_set,
                   std::span<VkDescriptorSet_T* const> sets,
                   std::span<const std::uint32_t> dynamic_offsets = {});
void cmd_push_constants(CommandList& cmd, const Pipeline& pipeline, std::uint32_t stages,
                        std::uint32_t offset, std::span<const std::byte> bytes);
void cmd_bind_vertex_buffer(CommandList& cmd, std::uint32_t binding, const Buffer& buffer,
                            std::uint64_t offset = 0);
void cmd_bind_index_buffer(CommandList& cmd, const Buffer& buffer, std::uint64_t offset,
                           IndexType type);
void cmd_draw(CommandList& cmd, std::uint32_t vertex_count, std::uint32_t instance_count = 1,
              std::uint32_t first_vertex = 0, std::uint32_t first_instance = 0);
void cmd_draw_indexed(CommandList& cmd, std::uint32_t index_count,
                      std::uint32_t instance_count = 1, std::uint32_t first_index = 0,
                      std::int32_t vertex_offset = 0, std::uint32_t first_instance = 0);

// A barrier taking the image (all mips) from its tracked state to `to`; repeats a barrier for
// write states so successive writers are ordered.
void cmd_transition(CommandList& cmd, Image& image, ImageState to);
void cmd_copy_buffer(CommandList& cmd, const Buffer& src, std::uint64_t src_offset,
                     const Buffer& dst, std::uint64_t dst_offset, std::uint64_t size);

}  // namespace engine::gpu
