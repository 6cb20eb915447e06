// Custom materials with their own programs and uniforms, meshes rewritten every frame, batched
// quads and sprites.
#include "render_test.hpp"

#include "engine/os/task_pool.hpp"
#include "engine/render/scene/detail/render_world.hpp"
#include "engine/render/scene/light.hpp"
#include "engine/render/scene/sprite.hpp"

#include <cpuid.h>

#include <cmath>
#include <utility>

namespace {

using namespace render_test;

const std::uint32_t kCurtainVert[] = {
#include "shaders/curtain.vert.spv.inc"
};
const std::uint32_t kCurtainFrag[] = {
#include "shaders/curtain.frag.spv.inc"
};

// Two vec4 uniforms, its own vertex and fragment stages, the second uv set, additive, unculled.
struct Curtain {
  glm::vec4 p{0.0f};
  glm::vec4 q{0.0f};
  static MaterialShaders shaders() { return {ShaderRef::spirv(kCurtainVert), ShaderRef::spirv(kCurtainFrag)}; }
  static MaterialLayout layout() {
    MaterialLayout l;
    l.add(MaterialBinding::uniform(0, 16)).add(MaterialBinding::uniform(1, 16));
    return l;
  }
  void prepare(MaterialOutput& out) const {
    out.alpha_mode = AlphaMode::Add;
    out.cull_mode = std::nullopt;
    out.uniform(0, p);
    out.uniform(1, q);
  }
};

class RenderMaterials : public RenderTest {};

TEST_F(RenderMaterials, CustomMaterialRunsItsOwnStagesWithItsUniforms) {
  app().add_plugins(MaterialPlugin<Curtain>{});
  camera3d(Camera{.clear_color = ClearColorConfig::custom(Color{0.1f, 0.1f, 0.1f, 1})});
  Mesh mesh = rectangle_mesh(1, 1);
  mesh.uv1.assign(4, glm::vec2(0.5f, 0.0f));
  Handle<Mesh> m = world().resource_mut<Assets<Mesh>>().add(std::move(mesh));
  // Lifted by p.w = 0.5 in the vertex stage: the quad covers y 0..1 instead of -0.5..0.5.
  Handle<Curtain> curtain = material(Curtain{{0.4f, 0.2f, 0.0f, 0.5f}, {2.0f, 0, 0, 0}});
  // Seen from behind: the material turns culling off.
  world().spawn(Mesh3d{m}, MeshMaterial3d<Curtain>{curtain}, Transform{glm::vec3(0), glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0))});

  ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 32, 8), {srgb_byte(0.5f), srgb_byte(0.3f), srgb_byte(0.1f), 255}))
      << "background + p.rgb x uv1.x x q.x";
  EXPECT_TRUE(near(pixel(img, 32, 56), {srgb_byte(0.1f), srgb_byte(0.1f), srgb_byte(0.1f), 255}))
      << "below the lifted quad";

  // A changed value shows in the next frame.
  world().resource_mut<Assets<Curtain>>().get_mut(curtain)->q.x = 0.0f;
  img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 8), {srgb_byte(0.1f), srgb_byte(0.1f), srgb_byte(0.1f), 255}));
}

TEST_F(RenderMaterials, MeshRewrittenEveryFrameShowsThatFramesVertices) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  Handle<Mesh> m = world().resource_mut<Assets<Mesh>>().add(rectangle_mesh(0.25f, 2));
  world().spawn(Mesh3d{m}, MeshMaterial3d<StandardMaterial>{material(StandardMaterial{.base_color = colors::white, .unlit = true})},
                Transform{}, NoFrustumCulling{});
  for (int i = 0; i < 8; ++i) {
    // Column i of eight, each 8 pixels wide; the vertex count changes every other frame.
    const float x0 = -1.0f + 0.25f * static_cast<float>(i);
    Mesh& mesh = *world().resource_mut<Assets<Mesh>>().get_mut(m);
    mesh = rectangle_mesh(0.25f, 2);
    for (glm::vec3& p : mesh.positions) p.x += x0 + 0.125f;
    if (i % 2 == 1) {
      mesh.positions.insert(mesh.positions.end(), {glm::vec3(5, 5, 0), glm::vec3(6, 5, 0), glm::vec3(5, 6, 0)});
      mesh.normals.resize(mesh.positions.size(), glm::vec3(0, 0, 1));
      mesh.uv0.resize(mesh.positions.size());
    }
    const ImageData img = frame();
    ASSERT_EQ(img.width, kSize);
    for (int c = 0; c < 8; ++c) {
      const int want = c == i ? 255 : 0;
      EXPECT_TRUE(near(pixel(img, c * 8 + 4, 32), {want, want, want, 255})) << "frame " << i << ", column " << c;
    }
  }
  // Left alone afterwards (drawn from a block again, not from a finished frame's memory).
  for (int i = 0; i < 3; ++i) {
    const ImageData img = frame();
    EXPECT_TRUE(near(pixel(img, 7 * 8 + 4, 32), {255, 255, 255, 255})) << "still frame " << i;
    EXPECT_TRUE(near(pixel(img, 6 * 8 + 4, 32), {0, 0, 0, 255}));
  }
}

TEST_F(RenderMaterials, ManyMeshesRewrittenEveryFrameArePackedOnThePoolEachInItsPlace) {
  world().insert_resource(TaskPool(4));
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  // Eight columns, each its own mesh in its own grey, rewritten every frame with a height that
  // changes: from the second frame on they are packed together into the frame's memory.
  std::vector<Handle<Mesh>> columns;
  const Handle<StandardMaterial> white = material(StandardMaterial{.base_color = colors::white, .unlit = true});
  for (int c = 0; c < 8; ++c) {
    columns.push_back(world().resource_mut<Assets<Mesh>>().add(rectangle_mesh(0.25f, 2)));
    world().spawn(Mesh3d{columns.back()}, MeshMaterial3d<StandardMaterial>{white}, Transform{}, NoFrustumCulling{});
  }
  for (int f = 0; f < 4; ++f) {
    for (int c = 0; c < 8; ++c) {
      Mesh& mesh = *world().resource_mut<Assets<Mesh>>().get_mut(columns[c]);
      const float top = f % 2 == 0 ? 1.0f : 0.0f;  // the upper half shows on even frames only
      mesh = rectangle_mesh(0.25f, 1.0f + top);
      for (glm::vec3& p : mesh.positions) {
        p.x += -1.0f + 0.25f * static_cast<float>(c) + 0.125f;
        p.y += (top - 1.0f) / 2.0f;
      }
      mesh.colors.assign(mesh.positions.size(), glm::vec4(glm::vec3(static_cast<float>(c + 1) / 8.0f), 1.0f));
    }
    const ImageData img = frame();
    ASSERT_EQ(img.width, kSize);
    for (int c = 0; c < 8; ++c) {
      const int grey = srgb_byte(static_cast<float>(c + 1) / 8.0f);
      EXPECT_TRUE(near(pixel(img, c * 8 + 4, 48), {grey, grey, grey, 255})) << "frame " << f << ", column " << c;
      const int upper = f % 2 == 0 ? grey : 0;
      EXPECT_TRUE(near(pixel(img, c * 8 + 4, 16), {upper, upper, upper, 255})) << "frame " << f << ", column " << c;
    }
  }
}

// A patch of 4 x 8 cells across `x0`..`x0 + 0.6`, y -0.9..0.9, with slanted normals, colours
// that go above 1 and uv0 that repeats the texture; indexed or as plain triangles, with uv1 or not.
Mesh patch(float x0, bool indexed, bool uv1) {
  constexpr int kW = 4, kH = 8;
  auto corner = [&](Mesh& m, int i, int j) {
    const float fx = static_cast<float>(i) / kW, fy = static_cast<float>(j) / kH;
    m.positions.push_back({x0 + 0.6f * fx, -0.9f + 1.8f * fy, 0.0f});
    m.normals.push_back(glm::normalize(glm::vec3(0.6f * std::sin(7.0f * fx + 3.0f * fy), 0.5f * std::cos(5.0f * fy), 1.0f)));
    m.uv0.push_back({1.7f * fx, 2.3f * fy});
    if (uv1) m.uv1.push_back({fx, fy});
    m.colors.push_back({0.3f + 0.93f * fx, 0.2f + 1.1f * fy, 0.7f - 0.4f * fx * fy, 1.0f});
  };
  Mesh m;
  if (indexed) {
    for (int j = 0; j <= kH; ++j)
      for (int i = 0; i <= kW; ++i) corner(m, i, j);
    for (int j = 0; j < kH; ++j) {
      for (int i = 0; i < kW; ++i) {
        const auto a = static_cast<std::uint32_t>(j * (kW + 1) + i), b = a + 1, c = a + kW + 1, d = c + 1;
        m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
      }
    }
  } else {
    for (int j = 0; j < kH; ++j) {
      for (int i = 0; i < kW; ++i) {
        for (auto [di, dj] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) corner(m, i + di, j + dj);
      }
    }
  }
  return m;
}

// Two pictures the same within one step of 8 bits, and with the patches in them.
testing::AssertionResult same_picture(const ImageData& a, const ImageData& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
    return testing::AssertionFailure() << "sizes differ";
  int worst = 0, lit_pixels = 0;
  for (std::size_t k = 0; k < a.pixels.size(); ++k) {
    worst = std::max(worst, std::abs(int(a.pixels[k]) - int(b.pixels[k])));
    lit_pixels += k % 4 == 0 && a.pixels[k] > 0;
  }
  if (lit_pixels < 1000) return testing::AssertionFailure() << "the patches are not drawn: " << lit_pixels;
  if (worst > 1) return testing::AssertionFailure() << "a channel differs by " << worst;
  return testing::AssertionSuccess();
}

TEST_F(RenderMaterials, MeshesRewrittenEveryFrameDrawAsTheyDidStill) {
  world().insert_resource(TaskPool(2));
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  world().insert_resource(AmbientLight{colors::white, 0.2f});
  world().spawn(DirectionalLight{colors::white, 0.6f}, Transform{});
  ImageData texels{2, 2, ImageFormat::rgba8, {250, 40, 40, 255, 40, 250, 90, 255, 60, 60, 250, 255, 240, 240, 240, 255}};
  ImageSampler nearest;
  nearest.mag_filter = nearest.min_filter = ImageFilter::nearest;
  nearest.address_u = nearest.address_v = ImageAddressMode::repeat;
  StandardMaterial lit{.fog_enabled = false};
  lit.base_color_texture =
      world().resource_mut<Assets<Image>>().add(image_from(std::move(texels), TextureFormat::rgba8_srgb, nearest));
  const Handle<StandardMaterial> m = material(lit);
  // Slim once rewritten: indexed and plain; full: with uv1. Drawn in one frame's memory together.
  const Mesh meshes[] = {patch(-0.95f, true, false), patch(-0.3f, false, false), patch(0.35f, true, true)};
  std::vector<Handle<Mesh>> handles;
  for (const Mesh& mesh : meshes) {
    handles.push_back(world().resource_mut<Assets<Mesh>>().add(Mesh(mesh)));
    world().spawn(Mesh3d{handles.back()}, MeshMaterial3d<StandardMaterial>{m}, Transform{}, NoFrustumCulling{});
  }
  const ImageData still = frame();
  ASSERT_EQ(still.width, kSize);
  for (int f = 0; f < 2; ++f) {
    for (std::size_t k = 0; k < handles.size(); ++k) *world().resource_mut<Assets<Mesh>>().get_mut(handles[k]) = meshes[k];
    const ImageData moving = frame();
    EXPECT_TRUE(same_picture(still, moving)) << "rewritten frame " << f;
    const detail::RenderWorld& rw = *detail::render_world(world());
    for (std::size_t k = 0; k < handles.size(); ++k) {
      const detail::GpuMesh* g = detail::gpu_mesh(rw, handles[k].id());
      ASSERT_TRUE(g);
      EXPECT_EQ(g->block, detail::kDynamicBlock) << "mesh " << k;
      unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;  // the half-float conversion (clang 14 cannot ask for "f16c")
      if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_F16C) != 0)
        EXPECT_EQ(g->layout == detail::VertexLayout::slim, k < 2) << "mesh " << k;
    }
  }
  // Left alone again: back into a block in the full layout.
  EXPECT_TRUE(same_picture(still, frame()));
  EXPECT_EQ(detail::gpu_mesh(*detail::render_world(world()), handles[0].id())->layout, detail::VertexLayout::full);
}

TEST_F(RenderMaterials, ConstantAttributesAndSharedIndicesDrawAsListsDo) {
  world().insert_resource(TaskPool(2));
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  world().insert_resource(AmbientLight{colors::white, 0.2f});
  world().spawn(DirectionalLight{colors::white, 0.6f}, Transform{});
  // Left, lit and opaque: a slanted normal, a colour above 1. Right, blended over a grey quad as a
  // shadow's mark is: white at alpha 0.37. Each once with lists (and indices of its own) and once with
  // the same values as constants (and shared indices, one list for both).
  const Handle<StandardMaterial> lit = material(StandardMaterial{.fog_enabled = false});
  const Handle<StandardMaterial> dark =
      material(StandardMaterial{.unlit = true, .alpha_mode = AlphaMode::Blend, .fog_enabled = false});
  quad(0.35f, 0, -0.5f, 0.6f, 1.8f, material(StandardMaterial{.base_color = Color{0.5f, 0.5f, 0.5f, 1}, .unlit = true}));
  const VertexConstants kinds[] = {{glm::normalize(glm::vec3(0.4f, -0.3f, 1.0f)), glm::vec2(0.3f), {1.4f, 0.6f, 0.2f, 1.0f}},
                                   {glm::vec3(0, 0, 1), glm::vec2(0.0f), {1.0f, 1.0f, 1.0f, 0.37f}}};
  const Handle<StandardMaterial> materials[] = {lit, dark};
  const float places[] = {-0.95f, 0.35f};
  auto shared = std::make_shared<const std::vector<std::uint32_t>>(patch(0, true, false).indices);
  auto as_lists = [&](std::size_t k) {
    Mesh m = patch(places[k], true, false);
    m.normals.assign(m.positions.size(), kinds[k].normal);
    m.uv0.assign(m.positions.size(), kinds[k].uv0);
    m.colors.assign(m.positions.size(), kinds[k].color);
    return m;
  };
  auto as_constants = [&](std::size_t k) {
    Mesh m = as_lists(k);
    m.normals.clear();
    m.uv0.clear();
    m.colors.clear();
    m.indices.clear();
    m.shared_indices = shared;
    m.constants = kinds[k];
    return m;
  };
  std::vector<Handle<Mesh>> handles;
  for (std::size_t k = 0; k < 2; ++k) {
    handles.push_back(world().resource_mut<Assets<Mesh>>().add(as_lists(k)));
    world().spawn(Mesh3d{handles.back()}, MeshMaterial3d<StandardMaterial>{materials[k]}, Transform{}, NoFrustumCulling{});
  }
  auto rewrite = [&](auto make) {
    for (std::size_t k = 0; k < 2; ++k) *world().resource_mut<Assets<Mesh>>().get_mut(handles[k]) = make(k);
  };
  const ImageData lists = frame();
  ASSERT_EQ(lists.width, kSize);
  const int blended = srgb_byte(0.37f + 0.5f * 0.63f);
  EXPECT_TRUE(near(pixel(lists, 52, 32), {blended, blended, blended, 255})) << "blended over the grey";
  for (int f = 0; f < 2; ++f) {
    rewrite(as_constants);
    EXPECT_TRUE(same_picture(lists, frame())) << "constants rewritten: positions alone, frame " << f;
    const detail::RenderWorld& rw = *detail::render_world(world());
    const detail::GpuMesh* a = detail::gpu_mesh(rw, handles[0].id());
    const detail::GpuMesh* b = detail::gpu_mesh(rw, handles[1].id());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->layout, detail::VertexLayout::positions);
    EXPECT_EQ(b->layout, detail::VertexLayout::positions);
    EXPECT_NE(a->index_block, detail::kDynamicBlock) << "shared indices stay in a block";
    EXPECT_EQ(a->index_block, b->index_block);
    EXPECT_EQ(a->index_offset, b->index_offset) << "one copy for both";
  }
  // Left alone: back into a block in the full layout, drawing from the same shared copy.
  EXPECT_TRUE(same_picture(lists, frame())) << "constants drawn from a block";
  {
    const detail::RenderWorld& rw = *detail::render_world(world());
    const detail::GpuMesh* a = detail::gpu_mesh(rw, handles[0].id());
    const detail::GpuMesh* b = detail::gpu_mesh(rw, handles[1].id());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->layout, detail::VertexLayout::full);
    EXPECT_NE(a->block, detail::kDynamicBlock);
    EXPECT_EQ(a->index_offset, b->index_offset);
  }
  // Back to lists with indices of their own, rewritten: the slim or full layout, the same picture.
  rewrite(as_lists);
  EXPECT_TRUE(same_picture(lists, frame()));
  // A shared list that reaches past a mesh's vertices keeps that mesh from being drawn.
  Mesh short_one = as_constants(0);
  short_one.positions.resize(10);
  *world().resource_mut<Assets<Mesh>>().get_mut(handles[0]) = std::move(short_one);
  frame();
  EXPECT_FALSE(detail::gpu_mesh(*detail::render_world(world()), handles[0].id()));
}

TEST_F(RenderMaterials, LightsFogAndToneMappingOfTheStandardMaterial) {
  const Entity cam = camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  world().insert(cam, DistanceFog{.color = Color{0, 0, 1, 1}, .falloff = FogFalloff::linear(5.0f, 15.0f)});
  world().insert_resource(AmbientLight{colors::white, 0.1f});
  // Light along -Z, straight onto the quads' +Z faces.
  world().spawn(DirectionalLight{colors::white, 0.5f}, Transform{});
  // Left: unlit red, 10 units from the camera: half-way into the fog. Middle: the same without
  // fog. Right: lit white: ambient 0.1 + light 0.5.
  quad(-0.66f, 0, 0, 0.6f, 2, material(StandardMaterial{.base_color = Color{1, 0, 0, 1}, .unlit = true}));
  quad(0, 0, 0, 0.6f, 2, material(StandardMaterial{.base_color = Color{1, 0, 0, 1}, .unlit = true, .fog_enabled = false}));
  quad(0.66f, 0, 0, 0.6f, 2, material(StandardMaterial{.fog_enabled = false}));
  ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 11, 32), {srgb_byte(0.5f), 0, srgb_byte(0.5f), 255}, 3)) << "linear fog 5..15 at 10";
  EXPECT_TRUE(near(pixel(img, 32, 32), {255, 0, 0, 255})) << "fog off for this material";
  EXPECT_TRUE(near(pixel(img, 53, 32), {srgb_byte(0.6f), srgb_byte(0.6f), srgb_byte(0.6f), 255}, 3)) << "Lambert + ambient";
  // Reinhard maps 0.6 to 0.375.
  world().remove<DistanceFog>(cam);
  world().insert(cam, Tonemapping::Reinhard);
  img = frame();
  EXPECT_TRUE(near(pixel(img, 53, 32), {srgb_byte(0.375f), srgb_byte(0.375f), srgb_byte(0.375f), 255}, 3));
  EXPECT_TRUE(near(pixel(img, 11, 32), {srgb_byte(0.5f), 0, 0, 255}, 3)) << "no fog left; red tone-mapped";
}

// The standard material with the pipeline's key taken away: its fragment stage decides every path
// from the material block at run time, as an extension's own program built on standard.glsl does.
struct KeyUnknown {
  glm::vec4 unused{0.0f};
  static void specialize(gpu::PipelineDesc& desc, const MaterialKey&) { desc.fragment_constants.clear(); }
};
using KeyUnknownMaterial = ExtendedMaterial<StandardMaterial, KeyUnknown>;

TEST_F(RenderMaterials, StandardPathsCompiledForTheirPipelineDrawAsTheBlockDecides) {
  app().add_plugins(MaterialPlugin<KeyUnknownMaterial>{});
  const Entity cam = camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  world().insert(cam, DistanceFog{.color = Color{0, 0, 1, 1}, .falloff = FogFalloff::linear(5.0f, 15.0f)});
  world().insert(cam, Tonemapping::Reinhard);
  world().insert_resource(AmbientLight{colors::white, 0.1f});
  world().spawn(DirectionalLight{colors::white, 0.5f}, Transform{});
  const Color orange{1.0f, 0.5f, 0.2f, 0.6f};
  // One column each, over a grey quad behind them all.
  const StandardMaterial cases[] = {
      {.base_color = orange},                                                   // lit, fogged
      {.base_color = orange, .fog_enabled = false},                             // lit
      {.base_color = orange, .unlit = true},                                    // unlit, fogged
      {.base_color = orange, .unlit = true, .alpha_mode = AlphaMode::Mask, .alpha_cutoff = 0.7f, .fog_enabled = false},
      {.base_color = orange, .unlit = true, .alpha_mode = AlphaMode::Blend, .fog_enabled = false},
      {.base_color = orange, .unlit = true, .alpha_mode = AlphaMode::Add, .fog_enabled = false},
      {.base_color = orange, .unlit = true, .alpha_mode = AlphaMode::Multiply, .fog_enabled = false},
      {.base_color = orange, .double_sided = true, .cull_mode = std::nullopt, .fog_enabled = false},  // its back
  };
  const StandardMaterial grey{.base_color = Color{0.5f, 0.5f, 0.5f, 1}, .unlit = true, .fog_enabled = false};
  auto draw = [&](auto wrap) {
    std::vector<Entity> spawned{quad(0, 0, -1, 2, 2, material(wrap(grey)))};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Entity e = quad(-0.875f + 0.25f * float(i), 0, 0, 0.25f, 2, material(wrap(cases[i])));
      if (i == 7) world().get_mut<Transform>(e)->rotation = glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0));
      spawned.push_back(e);
    }
    ImageData img = frame();
    for (Entity e : spawned) world().despawn(e);
    return img;
  };
  const ImageData compiled = draw([&](const StandardMaterial& m) { return m; });
  const ImageData decided = draw([](const StandardMaterial& m) { return KeyUnknownMaterial{m, {}}; });
  ASSERT_EQ(compiled.width, kSize);
  EXPECT_TRUE(same_picture(compiled, decided));
  EXPECT_TRUE(near(pixel(compiled, 28, 32), {srgb_byte(0.5f / 1.5f), srgb_byte(0.5f / 1.5f), srgb_byte(0.5f / 1.5f), 255}, 3))
      << "masked out: the grey behind, tone-mapped";
  EXPECT_FALSE(near(pixel(compiled, 4, 32), pixel(compiled, 12, 32), 3)) << "the fog shows";

  // A flag turned off later draws with the pipeline of its new key.
  const Handle<StandardMaterial> fogged = material(cases[2]);
  const Entity e = quad(0, 0, 0, 2, 2, fogged);
  const ImageData before = frame();
  world().resource_mut<Assets<StandardMaterial>>().get_mut(fogged)->fog_enabled = false;
  const ImageData after = frame();
  world().despawn(e);
  EXPECT_FALSE(near(pixel(before, 32, 32), pixel(after, 32, 32), 3));
  const float r = 1.0f / 2.0f, g = 0.5f / 1.5f, b = 0.2f / 1.2f;
  EXPECT_TRUE(near(pixel(after, 32, 32), {srgb_byte(r), srgb_byte(g), srgb_byte(b), 255}, 3)) << "unlit, Reinhard, no fog";
}

TEST_F(RenderMaterials, AbsentVertexAttributesDrawAsTheirDefaults) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  world().insert_resource(AmbientLight{colors::white, 0.1f});
  world().spawn(DirectionalLight{colors::white, 0.5f}, Transform{});
  // Lit white quads, one column each: the light a +Z normal gets is 0.6, a -Z normal only 0.1.
  struct Case {
    bool normals, colours, uvs;
    glm::vec3 normal;
    glm::vec4 colour;
    glm::vec3 want;
  };
  const Case cases[] = {
      {false, false, false, {}, {}, {0.6f, 0.6f, 0.6f}},                          // +Z normal, white
      {false, true, false, {}, {1, 0, 0, 1}, {0.6f, 0, 0}},                       // colour alone
      {true, false, true, {0, 0, -1}, {}, {0.1f, 0.1f, 0.1f}},                    // normal away from the light
      {true, true, true, {0, 0, 1}, {0, 0.5f, 1, 1}, {0, 0.3f, 0.6f}},            // everything present
  };
  const Handle<StandardMaterial> lit = material(StandardMaterial{.fog_enabled = false});
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    Mesh mesh = rectangle_mesh(0.5f, 2);
    mesh.normals.clear();
    mesh.uv0.clear();
    if (c.normals) mesh.normals.assign(4, c.normal);
    if (c.colours) mesh.colors.assign(4, c.colour);
    if (c.uvs) {
      mesh.uv0.assign(4, glm::vec2(0.25f));
      mesh.uv1.assign(4, glm::vec2(0.75f));
    }
    world().spawn(Mesh3d{world().resource_mut<Assets<Mesh>>().add(std::move(mesh))}, MeshMaterial3d<StandardMaterial>{lit},
                  Transform::from_xyz(-0.75f + 0.5f * static_cast<float>(i), 0, 0));
  }
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 w = cases[i].want;
    EXPECT_TRUE(near(pixel(img, 8 + 16 * i, 32), {srgb_byte(w.x), srgb_byte(w.y), srgb_byte(w.z), 255}, 3)) << "case " << i;
  }
}

TEST_F(RenderMaterials, TextureSampledThroughTheUvTransformWithItsSampler) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  // Two texels, red then green, sampled nearest and repeated.
  ImageData pixels{2, 1, ImageFormat::rgba8, {255, 0, 0, 255, 0, 255, 0, 255}};
  ImageSampler nearest;
  nearest.mag_filter = nearest.min_filter = ImageFilter::nearest;
  nearest.address_u = nearest.address_v = ImageAddressMode::repeat;
  Handle<Image> texture = world().resource_mut<Assets<Image>>().add(image_from(std::move(pixels), TextureFormat::rgba8_srgb, nearest));
  StandardMaterial m{.unlit = true};
  m.base_color_texture = texture;
  Handle<StandardMaterial> h = material(m);
  quad(0, 0, 0, 2, 2, h);
  ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 8, 32), {255, 0, 0, 255})) << "left half: the red texel";
  EXPECT_TRUE(near(pixel(img, 56, 32), {0, 255, 0, 255}));
  // Shifted by half the texture (scrolling tiles): the halves swap.
  world().resource_mut<Assets<StandardMaterial>>().get_mut(h)->uv_transform =
      UvTransform::from_scale_translation(glm::vec2(1.0f), glm::vec2(0.5f, 0.0f));
  img = frame();
  EXPECT_TRUE(near(pixel(img, 8, 32), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixel(img, 56, 32), {255, 0, 0, 255}));
}

TEST_F(RenderMaterials, BrokenMeshIsRefusedNotDrawn) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  Mesh mesh = rectangle_mesh(2, 2);
  mesh.indices.back() = 99;  // past the four vertices
  Handle<Mesh> m = world().resource_mut<Assets<Mesh>>().add(std::move(mesh));
  world().spawn(Mesh3d{m}, MeshMaterial3d<StandardMaterial>{material(StandardMaterial{.unlit = true})});
  ImageData img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 32), {0, 0, 0, 255}));
  // Mended, it draws.
  world().resource_mut<Assets<Mesh>>().get_mut(m)->indices.back() = 3;
  img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 32), {255, 255, 255, 255}));
}

TEST_F(RenderMaterials, QuadBatchFacesTheCameraAndDrawsInOneGo) {
  // The camera looks along -X: flat quads in the XY plane would be edge-on.
  OrthographicProjection o;
  o.far = 100.0f;
  o.scaling_mode = {ScalingMode::Kind::Fixed, 2.0f, 2.0f};
  world().spawn(Camera3d{}, Camera{.clear_color = ClearColorConfig::custom(colors::black)}, Projection::from(o),
                Msaa::Off, Transform::from_xyz(10, 0, 0).looking_at(glm::vec3(0), glm::vec3(0, 1, 0)));
  QuadBatch batch;
  for (int i = 0; i < 3000; ++i) batch.quads.push_back({glm::vec3(0, 0.5f, 0), glm::vec2(0.5f), 0.0f, glm::vec4(0, 0, 1, 1), glm::vec4(1, 0, 0, 1)});
  batch.quads.push_back({glm::vec3(0, -0.5f, 0), glm::vec2(0.5f), 0.0f, glm::vec4(0, 0, 1, 1), glm::vec4(0, 1, 0, 1)});
  world().spawn(std::move(batch), MeshMaterial3d<StandardMaterial>{material(StandardMaterial{.unlit = true})});
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 32, 16), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixel(img, 32, 48), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixel(img, 8, 16), {0, 0, 0, 255}));
  EXPECT_EQ(world().resource<RenderDiagnostics>().draws, 1u);
}

TEST_F(RenderMaterials, SpritesOfA2dCameraSortByDepthAndTint) {
  world().spawn(Camera2d{}, Camera{.clear_color = ClearColorConfig::custom(colors::black)}, Msaa::Off);
  // One world unit per pixel; a 16x16 red sprite at the centre under a half-transparent white
  // sprite at z 1, spawned before it.
  world().spawn(Sprite{.color = Color{1, 1, 1, 0.5f}, .custom_size = glm::vec2(8, 8)}, Transform::from_xyz(0, 0, 1));
  world().spawn(Sprite{.color = Color{1, 0, 0, 1}, .custom_size = glm::vec2(16, 16)}, Transform::from_xyz(0, 0, 0));
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 32, 32), {255, srgb_byte(0.5f), srgb_byte(0.5f), 255})) << "white over red";
  EXPECT_TRUE(near(pixel(img, 26, 32), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixel(img, 20, 32), {0, 0, 0, 255}));
}

}  // namespace
