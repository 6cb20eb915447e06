/*
 * Samples uploaded images through a full-target quad and checks the pixels that come out.
 * GpuTexture::draw does the whole round for one texture, sampler and mip level: it sets up layout
 * and pipeline, writes a descriptor set for the frame, draws and reads back. The tests upload
 * first, since draw expects an image ready for sampling, and then vary the sampler or the level.
 */
#include "gpu_test.hpp"

#include "engine/render/gpu/commands.hpp"

namespace {

using namespace gpu_test;

const std::uint32_t kTexturedVert[] = {
#include "shaders/textured.vert.spv.inc"
};
const std::uint32_t kTexturedFrag[] = {
#include "shaders/textured.frag.spv.inc"
};

struct TexturedVertex {
  float x, y, u, v;
};

class GpuTexture : public GpuTest {
 protected:
  // Draws the image over the whole target at the given mip level and reads the target back.
  std::vector<std::uint8_t> draw(gpu::Image& texture, const gpu::SamplerDesc& sampler_desc,
                                 float lod, gpu::Image& out) {
    // The same layout goes into the pipeline and into the set allocated below; the two must agree
    // for the bind to be valid.
    VkDescriptorSetLayout_T* layout = gpu::descriptor_set_layout(
        ctx(), {{{0, gpu::BindingType::combined_image_sampler, 1, gpu::shader_stage::fragment}}});
    gpu::PipelineDesc desc;
    desc.vertex = gpu::shader_module(ctx(), kTexturedVert);
    desc.fragment = gpu::shader_module(ctx(), kTexturedFrag);
    desc.vertex_bindings = {{0, sizeof(TexturedVertex)}};
    desc.vertex_attributes = {{0, 0, gpu::VertexFormat::float32x2, 0},
                              {1, 0, gpu::VertexFormat::float32x2, 8}};
    desc.color_targets = {{.format = out.desc.format}};
    desc.set_layouts = {layout};
    // Four bytes hold one float, the mip level; the push further down has to keep to this stage,
    // offset and size.
    desc.push_constants = {{gpu::shader_stage::fragment, 0, 4}};
    const gpu::Pipeline pipeline = gpu::pipeline(ctx(), desc);
    EXPECT_TRUE(pipeline);

    // Texture row 0 at the top of the target.
    gpu::Buffer& quad = vertex_buffer(std::vector<TexturedVertex>{
        {-1, 1, 0, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1}, {1, 1, 1, 0}});

    auto f = gpu::begin_frame(ctx());
    EXPECT_TRUE(f);
    if (!f) return {};
    // The set belongs to the current frame, so it is allocated after begin_frame and written anew
    // on every call.
    VkDescriptorSet_T* set = gpu::allocate_frame_set(ctx(), layout);
    EXPECT_TRUE(set);
    const gpu::DescriptorWrite write{.binding = 0,
                                     .type = gpu::BindingType::combined_image_sampler,
                                     .image = &texture,
                                     .sampler = gpu::sampler(ctx(), sampler_desc)};
    gpu::write_set(ctx(), set, std::span(&write, 1));
    gpu::RenderingDesc pass;
    pass.colors = {{.image = &out, .clear = {0, 0, 0, 0}}};
    gpu::cmd_begin_rendering(f->commands, pass);
    gpu::cmd_bind_pipeline(f->commands, pipeline);
    gpu::cmd_bind_sets(f->commands, pipeline, 0, std::span(&set, 1));
    gpu::cmd_push_constants(f->commands, pipeline, gpu::shader_stage::fragment, 0,
                            std::as_bytes(std::span(&lod, 1)));
    gpu::cmd_bind_vertex_buffer(f->commands, 0, quad);
    gpu::cmd_draw(f->commands, 6);
    gpu::cmd_end_rendering(f->commands);
    EXPECT_TRUE(gpu::end_frame(ctx()));
    return read(out);
  }
};

TEST_F(GpuTexture, UploadedPixelsAreSampledWhereTheyWereWritten) {
  const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255,     // top: red, green
                                 0, 0, 255, 255, 255, 255, 255, 128};  // bottom: blue, white
  auto image = gpu::create_image(ctx(), {2, 2, gpu::Format::rgba8_unorm, 1, 1,
                                         gpu::image_usage::sampled});
  ASSERT_TRUE(image);
  gpu::Image& texture = keep(*image);
  ASSERT_TRUE(gpu::upload_image(ctx(), texture, std::as_bytes(std::span(texels)), false));
  // draw records no transition of its own, so the upload must leave the image readable by shaders.
  EXPECT_EQ(texture.state, gpu::ImageState::shader_read);

  gpu::SamplerDesc nearest;
  // With nearest filtering each texel of the 2x2 image fills a 4x4 block of the 8x8 target. Pixel
  // (6,1) falls in the right column, top row, and is pure green; linear filtering would mix
  // neighbours.
  nearest.mag_filter = nearest.min_filter = gpu::Filter::nearest;
  nearest.mipmap_mode = gpu::MipmapMode::nearest;
  gpu::Image& out = target(8, 8);
  const auto pixels = draw(texture, nearest, 0.0f, out);
  EXPECT_TRUE(near(pixel(pixels, 8, 1, 1), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixel(pixels, 8, 6, 1), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixel(pixels, 8, 1, 6), {0, 0, 255, 255}));
  // The alpha of 128 comes through unchanged because the pipeline does not turn blending on.
  EXPECT_TRUE(near(pixel(pixels, 8, 6, 6), {255, 255, 255, 128}));

  // Samplers are made once per description.
  EXPECT_EQ(gpu::sampler(ctx(), nearest), gpu::sampler(ctx(), nearest));
  // Differs from the first sampler in address mode as well as anisotropy, so it must get its own
  // handle even where the device limit brings the anisotropy down.
  gpu::SamplerDesc anisotropic = nearest;
  anisotropic.max_anisotropy = 1000.0f;  // clamped to the device
  anisotropic.address_u = gpu::AddressMode::repeat;
  EXPECT_NE(gpu::sampler(ctx(), anisotropic), gpu::sampler(ctx(), nearest));
  EXPECT_NE(gpu::sampler(ctx(), anisotropic), nullptr);

  // Wrong sizes are refused before anything is recorded.
  EXPECT_FALSE(gpu::upload_image(ctx(), texture, std::as_bytes(std::span(texels).first(12)), false));
}

TEST_F(GpuTexture, GeneratedMipsAverageTheLevelAbove) {
  // 4x4: left half white, right half black; the 1x1 level is mid grey.
  std::vector<std::uint8_t> texels;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t v = x < 2 ? 255 : 0;
      texels.insert(texels.end(), {v, v, v, 255});
    }
  }
  // Zero mip levels asks for the full chain: 4x4, 2x2 and 1x1, which makes the 3 checked below.
  auto image = gpu::create_image(ctx(), {4, 4, gpu::Format::rgba8_unorm, 0, 1,
                                         gpu::image_usage::sampled});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->desc.mip_levels, 3u);
  gpu::Image& texture = keep(*image);
  ASSERT_TRUE(gpu::upload_image(ctx(), texture, std::as_bytes(std::span(texels)), true));

  gpu::SamplerDesc sampler;
  sampler.mag_filter = sampler.min_filter = gpu::Filter::nearest;
  sampler.mipmap_mode = gpu::MipmapMode::nearest;
  gpu::Image& out = target(4, 4);
  const auto base = draw(texture, sampler, 0.0f, out);
  EXPECT_TRUE(near(pixel(base, 4, 0, 0), {255, 255, 255, 255}));
  EXPECT_TRUE(near(pixel(base, 4, 3, 0), {0, 0, 0, 255}));
  // Level 2 is the single texel. Level 1 is still white on the left and black on the right, and (2
  // * 255 + 2 * 0) / 4 = 127.5, so every pixel of the target turns out near 128.
  const auto top = draw(texture, sampler, 2.0f, out);
  EXPECT_TRUE(near(pixel(top, 4, 0, 0), {128, 128, 128, 255}, 2));
  EXPECT_TRUE(near(pixel(top, 4, 3, 3), {128, 128, 128, 255}, 2));

  // Clamping the LOD keeps sampling at the base level.
  sampler.max_lod = 0.0f;
  // Still asks for level 2, but max_lod brings it down to 0, so the left pixel is white rather
  // than grey. The changed description must also yield a new sampler, not the cached one.
  const auto clamped = draw(texture, sampler, 2.0f, out);
  EXPECT_TRUE(near(pixel(clamped, 4, 0, 0), {255, 255, 255, 255}));
}

}  // namespace
