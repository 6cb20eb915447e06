/*
 * Renders small scenes without a window and compares single pixels, read back from the image, with
 * colours worked out by hand. A test that needs one plain frame passes a RenderingDesc and a list
 * of Draws to GpuRender::frame, which records, submits and reads back. The two tests about
 * rewritten buffers and transient slices record their own frames, because they need several frames
 * or a buffer offset. Pipelines come from color_pipeline, whose result a test may alter before
 * asking for the pipeline. Pixel rows count from the top while clip-space y points up, so a high
 * row number lies low in the scene.
 */
#include "gpu_test.hpp"

#include "engine/render/gpu/commands.hpp"

namespace {

using namespace gpu_test;

const std::uint32_t kColorVert[] = {
#include "shaders/color.vert.spv.inc"
};
const std::uint32_t kColorFrag[] = {
#include "shaders/color.frag.spv.inc"
};

// Leaves cull mode, blending and depth at the PipelineDesc defaults; tests that need others change
// the returned description. The format and sample count must match the image drawn into, so the
// multisample test passes 4 here and to its target.
gpu::PipelineDesc color_pipeline(gpu::Context& ctx, gpu::Format format, std::uint32_t samples = 1) {
  gpu::PipelineDesc desc;
  desc.vertex = gpu::shader_module(ctx, kColorVert);
  desc.fragment = gpu::shader_module(ctx, kColorFrag);
  desc.vertex_bindings = {{0, sizeof(ColorVertex), false}};
  // Position fills bytes 0 to 11 (three floats) and colour starts at 12, so these offsets must
  // follow any change to the layout of ColorVertex.
  desc.vertex_attributes = {{0, 0, gpu::VertexFormat::float32x3, 0},
                            {1, 0, gpu::VertexFormat::float32x4, 12}};
  desc.color_targets = {{.format = format}};
  desc.samples = samples;
  return desc;
}

// Records one frame drawing each (pipeline, vertices) pair into the target, then reads it back.
struct Draw {
  // The vertex buffer is borrowed, so it must live until the frame that draws it has finished on
  // the GPU.
  gpu::Pipeline pipeline;
  gpu::Buffer* vertices;
  std::uint32_t count;
};

class GpuRender : public GpuTest {
 protected:
  // Draws run in list order inside a single rendering pass, which the blend and depth tests rely
  // on. The image read back is a separate argument because a resolved pass is read from another
  // image than the one it draws to.
  std::vector<std::uint8_t> frame(gpu::RenderingDesc pass, const std::vector<Draw>& draws,
                                  gpu::Image& read_from) {
    auto f = gpu::begin_frame(ctx());
    EXPECT_TRUE(f);
    // The ASSERT macros need a function returning void, so a failed begin is recorded by EXPECT
    // and then left by hand with an empty result.
    if (!f) return {};
    EXPECT_EQ(f->target, nullptr) << "headless";
    gpu::cmd_begin_rendering(f->commands, pass);
    for (const Draw& d : draws) {
      EXPECT_TRUE(d.pipeline);
      gpu::cmd_bind_pipeline(f->commands, d.pipeline);
      gpu::cmd_bind_vertex_buffer(f->commands, 0, *d.vertices);
      gpu::cmd_draw(f->commands, d.count);
    }
    gpu::cmd_end_rendering(f->commands);
    EXPECT_TRUE(gpu::end_frame(ctx()));
    return read(read_from);
  }
};

TEST_F(GpuRender, ClearsTargetsOfEachFormatAndReadsThemBackAsRgba) {
  // Unorm stores 0.5 * 255 = 127.5 as 128 and 0.25 * 255 = 63.75 as 64. For sRGB, 0.25 encodes to
  // about 0.537, which gives 137, while alpha stays linear.
  struct Case {
    gpu::Format format;
    Rgba want;
  };
  // 0.5 linear is 188 in sRGB encoding; BGRA comes back in RGBA order.
  const Case cases[] = {
      {gpu::Format::rgba8_unorm, {255, 128, 64, 255}},
      {gpu::Format::bgra8_unorm, {255, 128, 64, 255}},
      {gpu::Format::rgba8_srgb, {255, 188, 137, 255}},
  };
  for (const Case& c : cases) {
    gpu::Image& image = target(8, 4, c.format);
    gpu::RenderingDesc pass;
    pass.colors = {{.image = &image, .clear = {1.0f, 0.5f, 0.25f, 1.0f}}};
    // With no draws the colour can come from nothing but the clear at the start of the pass.
    const auto pixels = frame(pass, {}, image);
    // Stops the test before pixel() indexes a result that is empty or of the wrong size: 8 * 4
    // pixels of 4 bytes make 128.
    ASSERT_EQ(pixels.size(), 8u * 4 * 4);
    EXPECT_TRUE(near(pixel(pixels, 8, 0, 0), c.want)) << static_cast<int>(c.format);
    EXPECT_TRUE(near(pixel(pixels, 8, 7, 3), c.want)) << static_cast<int>(c.format);
  }
}

TEST_F(GpuRender, DrawsFrontFacingTrianglesWithYUpAndCullsBackFacing) {
  gpu::Image& image = target(64, 64);
  const gpu::Pipeline pipeline = gpu::pipeline(ctx(), color_pipeline(ctx(), gpu::Format::rgba8_unorm));
  // Lower-left half, counter-clockwise; upper-right half, clockwise (culled).
  gpu::Buffer& front = vertex_buffer(std::vector<ColorVertex>{
      {-1, -1, 0, 1, 0, 0, 1}, {1, -1, 0, 1, 0, 0, 1}, {-1, 1, 0, 1, 0, 0, 1}});
  // From (1,1) the edges go to (1,-1) and (-1,1); their cross product is 0 * 0 - (-2) * (-2) = -4,
  // hence clockwise. The triangle is green, so if culling failed the upper right would show green
  // instead of the blue clear.
  gpu::Buffer& back = vertex_buffer(std::vector<ColorVertex>{
      {1, 1, 0, 0, 1, 0, 1}, {1, -1, 0, 0, 1, 0, 1}, {-1, 1, 0, 0, 1, 0, 1}});
  gpu::RenderingDesc pass;
  pass.colors = {{.image = &image, .clear = {0, 0, 1, 1}}};
  const auto pixels = frame(pass, {{pipeline, &front, 3}, {pipeline, &back, 3}}, image);
  // The shared diagonal is x + y = 0 in clip space. Pixel (4,59) has its centre near (-0.86,
  // -0.86), well inside the red half; with y flipped it would lie in the top left corner instead.
  EXPECT_TRUE(near(pixel(pixels, 64, 4, 59), {255, 0, 0, 255})) << "bottom-left is inside";
  EXPECT_TRUE(near(pixel(pixels, 64, 59, 4), {0, 0, 255, 255})) << "top-right stays clear";
  EXPECT_TRUE(near(pixel(pixels, 64, 20, 30), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixel(pixels, 64, 44, 34), {0, 0, 255, 255}));
}

// The two-pass ground shadow: marks darkness into alpha only (darkest wins), then multiplies the
// colour by the stored alpha once and restores alpha.
TEST_F(GpuRender, PerChannelBlendDarkensOnceByTheDarkestMark) {
  gpu::Image& image = target(64, 16);
  gpu::PipelineDesc mark = color_pipeline(ctx(), gpu::Format::rgba8_unorm);
  // The marks and the cover must land whichever way their quads are wound.
  mark.cull_mode = gpu::CullMode::none;
  mark.color_targets[0].blend = true;
  mark.color_targets[0].color = {gpu::BlendFactor::one, gpu::BlendFactor::one, gpu::BlendOp::min};
  // Min ignores the blend factors and keeps the smaller alpha. From the cleared 1.0, a mark of 0.4
  // leaves 0.4, and a later 0.7 over it still leaves 0.4, so the order of marks does not matter.
  mark.color_targets[0].alpha = {gpu::BlendFactor::one, gpu::BlendFactor::one, gpu::BlendOp::min};
  // Without this mask the black colour of the marks would also go through min and wipe out the
  // scene colour.
  mark.color_targets[0].write_mask = gpu::color_mask::a;
  gpu::PipelineDesc apply = color_pipeline(ctx(), gpu::Format::rgba8_unorm);
  apply.cull_mode = gpu::CullMode::none;
  apply.color_targets[0].blend = true;
  // Colour becomes source * 0 + stored * stored alpha: red 0.8 * 0.4 = 0.32, or 82 of 255. The
  // factor is the alpha from before this draw's own write.
  apply.color_targets[0].color = {gpu::BlendFactor::zero, gpu::BlendFactor::dst_alpha,
                                  gpu::BlendOp::add};
  // Writes the cover's alpha of 1 over the mark, so a second apply over the same pixel would
  // multiply by 1 and darken nothing.
  apply.color_targets[0].alpha = {gpu::BlendFactor::one, gpu::BlendFactor::zero, gpu::BlendOp::add};

  const gpu::Pipeline mark_pipeline = gpu::pipeline(ctx(), mark);
  const gpu::Pipeline apply_pipeline = gpu::pipeline(ctx(), apply);
  EXPECT_NE(mark_pipeline.handle, apply_pipeline.handle);
  EXPECT_EQ(gpu::pipeline(ctx(), mark).handle, mark_pipeline.handle) << "cached by description";

  // Darkness 0.6 over x 0..42, darkness 0.3 over x 21..64; the apply pass covers x 0..48.
  gpu::Buffer& dark = vertex_buffer(quad(-1, -1, 1.0f / 3, 1, 0, {0, 0, 0, 0.4f}));
  gpu::Buffer& light = vertex_buffer(quad(-1.0f / 3, -1, 1, 1, 0, {0, 0, 0, 0.7f}));
  gpu::Buffer& cover = vertex_buffer(quad(-1, -1, 0.5f, 1, 0, {0, 0, 0, 1}));
  gpu::RenderingDesc pass;
  pass.colors = {{.image = &image, .clear = {0.8f, 0.6f, 0.4f, 1.0f}}};
  // Both marks must come before the cover, since the cover uses up the alpha they leave.
  const auto pixels = frame(pass,
                            {{mark_pipeline, &dark, 6},
                             {mark_pipeline, &light, 6},
                             {apply_pipeline, &cover, 6}},
                            image);
  EXPECT_TRUE(near(pixel(pixels, 64, 10, 8), {82, 61, 41, 255}, 2)) << "one mark of 0.6";
  EXPECT_TRUE(near(pixel(pixels, 64, 32, 8), {82, 61, 41, 255}, 2)) << "overlap: 0.4, not 0.28";
  // Here 0.6 * 0.7 * 255 = 107.1 for green. The alpha was itself rounded to 8 bits before the
  // multiplication, hence the tolerance of 2.
  EXPECT_TRUE(near(pixel(pixels, 64, 45, 8), {143, 107, 71, 255}, 2)) << "one mark of 0.3";
  EXPECT_TRUE(near(pixel(pixels, 64, 58, 8), {204, 153, 102, 179}, 2))
      << "marked but not applied: colour unchanged, alpha keeps the mark";
}

TEST_F(GpuRender, DepthTestKeepsTheNearerSurface) {
  gpu::Image& image = target(32, 32);
  auto depth_image = gpu::create_image(ctx(), {32, 32, gpu::Format::d32_float, 1, 1,
                                               gpu::image_usage::depth_target});
  ASSERT_TRUE(depth_image);
  gpu::Image& depth = keep(*depth_image);

  gpu::PipelineDesc desc = color_pipeline(ctx(), gpu::Format::rgba8_unorm);
  // On the left 0.2 < 1.0 passes, then 0.8 < 0.2 fails and red stays; on the right 0.8 < 1.0
  // passes and green is drawn.
  desc.depth = gpu::DepthState{.compare = gpu::CompareOp::less};
  const gpu::Pipeline pipeline = gpu::pipeline(ctx(), desc);
  // The near quad is drawn first on purpose: in the opposite order red would win on the left even
  // without a depth test.
  gpu::Buffer& near_left = vertex_buffer(quad(-1, -1, 0, 1, 0.2f, {1, 0, 0, 1}));
  gpu::Buffer& far_all = vertex_buffer(quad(-1, -1, 1, 1, 0.8f, {0, 1, 0, 1}));
  gpu::RenderingDesc pass;
  pass.colors = {{.image = &image, .clear = {0, 0, 0, 1}}};
  pass.depth = gpu::DepthAttachment{.image = &depth, .clear_depth = 1.0f};
  const auto pixels = frame(pass, {{pipeline, &near_left, 6}, {pipeline, &far_all, 6}}, image);
  EXPECT_TRUE(near(pixel(pixels, 32, 5, 16), {255, 0, 0, 255})) << "near surface drawn first wins";
  EXPECT_TRUE(near(pixel(pixels, 32, 26, 16), {0, 255, 0, 255}));
}

TEST_F(GpuRender, MultisampledTargetResolvesIntoASingleSampleImage) {
  const auto& info = gpu::device_info(ctx());
  // The sample counts are a bit mask in which the bit of value 4 stands for 4x.
  if (!(info.color_sample_counts & 4)) GTEST_SKIP() << "no 4x MSAA";
  gpu::Image& msaa = target(32, 32, gpu::Format::rgba8_unorm, 4);
  gpu::Image& resolved = target(32, 32);
  const gpu::Pipeline pipeline =
      gpu::pipeline(ctx(), color_pipeline(ctx(), gpu::Format::rgba8_unorm, 4));
  gpu::Buffer& tri = vertex_buffer(std::vector<ColorVertex>{
      {-1, -1, 0, 1, 1, 1, 1}, {1, -1, 0, 1, 1, 1, 1}, {-1, 1, 0, 1, 1, 1, 1}});
  gpu::RenderingDesc pass;
  // The samples may be dropped after the pass because only the resolved image is read.
  pass.colors = {{.image = &msaa, .store = gpu::StoreOp::dont_care, .clear = {0, 0, 0, 1},
                  .resolve = &resolved}};
  const auto pixels = frame(pass, {{pipeline, &tri, 3}}, resolved);
  EXPECT_TRUE(near(pixel(pixels, 32, 3, 28), {255, 255, 255, 255}));
  EXPECT_TRUE(near(pixel(pixels, 32, 28, 3), {0, 0, 0, 255}));
  // Pixels the diagonal edge crosses are partly covered.
  int partial = 0;
  // The edge runs from the top left corner to the bottom right, so it crosses the pixels (x, x).
  // Two covered samples of four, for instance, average to about 128; the limits 10 and 245 leave
  // out pixels that are wholly black or white.
  for (std::uint32_t x = 0; x < 32; ++x) {
    const int r = pixel(pixels, 32, x, x).r;
    if (r > 10 && r < 245) ++partial;
  }
  EXPECT_GT(partial, 0);
}

// A mesh rewritten every frame goes through the staging ring; frames in flight recycle the ring
// and the frame's resources without growing memory.
TEST_F(GpuRender, RewritingAVertexBufferEveryFrameShowsTheLatestData) {
  gpu::Image& image = target(40, 8);
  const gpu::Pipeline pipeline = gpu::pipeline(ctx(), color_pipeline(ctx(), gpu::Format::rgba8_unorm));
  // Device memory is filled by a copy, so the buffer needs transfer_dst besides vertex. The size
  // is the six vertices of one quad.
  auto buffer = gpu::create_buffer(
      ctx(), {6 * sizeof(ColorVertex), gpu::buffer_usage::vertex | gpu::buffer_usage::transfer_dst,
              gpu::MemoryUse::device});
  ASSERT_TRUE(buffer);
  gpu::MemoryStats after_first{};
  for (int i = 0; i < 5; ++i) {
    // Column i of five, each 8 pixels wide.
    const float x0 = -1.0f + 0.4f * static_cast<float>(i);
    const auto verts = quad(x0, -1, x0 + 0.4f, 1, 0, {1, 1, 0, 1});
    ASSERT_TRUE(gpu::upload_buffer(ctx(), *buffer, 0, std::as_bytes(std::span(verts))));
    // Per-frame data straight from the transient ring, drawn in the same frame.
    auto slice = gpu::transient_alloc(ctx(), 256);
    ASSERT_TRUE(slice);
    // A slice may be bound as uniform data, so its offset must be a multiple of the device's
    // alignment.
    EXPECT_EQ(slice->offset % gpu::device_info(ctx()).uniform_offset_alignment, 0u);

    auto f = gpu::begin_frame(ctx());
    ASSERT_TRUE(f);
    gpu::RenderingDesc pass;
    pass.colors = {{.image = &image, .clear = {0, 0, 0, 1}}};
    gpu::cmd_begin_rendering(f->commands, pass);
    gpu::cmd_bind_pipeline(f->commands, pipeline);
    gpu::cmd_bind_vertex_buffer(f->commands, 0, *buffer);
    gpu::cmd_draw(f->commands, 6);
    gpu::cmd_end_rendering(f->commands);
    ASSERT_TRUE(gpu::end_frame(ctx()));
    // The first frame may still allocate what later frames reuse, so memory is compared from its
    // end onwards.
    if (i == 0) after_first = gpu::memory_stats(ctx());
  }
  // Checked before read(), so that the figures cover the five frames alone. This count and the
  // cache size of 1 below need a context nothing else has drawn with.
  EXPECT_EQ(gpu::frame_number(ctx()), 5u);
  EXPECT_EQ(gpu::memory_stats(ctx()).blocks, after_first.blocks);
  EXPECT_EQ(gpu::memory_stats(ctx()).used_bytes, after_first.used_bytes);
  const auto pixels = read(image);
  // The last column starts at -1 + 0.4 * 4 = 0.6, which is pixel 32 of 40, so x 35 is yellow.
  // Pixel 4 lies in the first frame's column and would be yellow if old vertices were drawn.
  EXPECT_TRUE(near(pixel(pixels, 40, 35, 4), {255, 255, 0, 255})) << "the last frame's column";
  EXPECT_TRUE(near(pixel(pixels, 40, 4, 4), {0, 0, 0, 255}));
  EXPECT_EQ(gpu::pipeline_cache_size(ctx()), 1u);
  // This buffer was created directly in the test, which therefore releases it itself.
  gpu::destroy(ctx(), *buffer);
}

// Per-frame vertex data straight from the transient ring, still valid after the ring grew.
TEST_F(GpuRender, TransientSlicesSurviveTheRingGrowing) {
  gpu::Image& image = target(16, 16);
  const gpu::Pipeline pipeline = gpu::pipeline(ctx(), color_pipeline(ctx(), gpu::Format::rgba8_unorm));
  const auto verts = quad(-1, -1, 1, 1, 0, {0, 1, 1, 1});
  auto slice = gpu::transient_alloc(ctx(), sizeof(ColorVertex) * verts.size());
  ASSERT_TRUE(slice);
  std::memcpy(slice->data, verts.data(), slice->size);
  // Noted before the ring grows, so the check below can tell whether the slice still points at the
  // same Vulkan buffer.
  const VkBuffer_T* first_chunk = slice->buffer->handle;
  auto big = gpu::transient_alloc(ctx(), 3u << 20);  // more than the ring's 1 MiB
  ASSERT_TRUE(big);
  EXPECT_NE(big->buffer, slice->buffer);
  EXPECT_EQ(slice->buffer->handle, first_chunk);

  auto f = gpu::begin_frame(ctx());
  ASSERT_TRUE(f);
  gpu::RenderingDesc pass;
  pass.colors = {{.image = &image, .clear = {0, 0, 0, 1}}};
  gpu::cmd_begin_rendering(f->commands, pass);
  gpu::cmd_bind_pipeline(f->commands, pipeline);
  // A slice can start anywhere in its buffer, so its offset has to go along with the bind.
  gpu::cmd_bind_vertex_buffer(f->commands, 0, *slice->buffer, slice->offset);
  gpu::cmd_draw(f->commands, 6);
  gpu::cmd_end_rendering(f->commands);
  ASSERT_TRUE(gpu::end_frame(ctx()));
  const auto pixels = read(image);
  EXPECT_TRUE(near(pixel(pixels, 16, 8, 8), {0, 255, 255, 255}));
}

TEST_F(GpuRender, RejectedPipelineDescriptionGivesAnEmptyPipeline) {
  gpu::PipelineDesc desc = color_pipeline(ctx(), gpu::Format::rgba8_unorm);
  desc.vertex = {};
  EXPECT_FALSE(gpu::pipeline(ctx(), desc));
  // SPIR-V begins with a fixed magic number, which 1 is not.
  const std::uint32_t not_spirv[] = {1, 2, 3};
  EXPECT_FALSE(gpu::shader_module(ctx(), not_spirv).handle);
}

}  // namespace
