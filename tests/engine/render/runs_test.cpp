// A large mesh is drawn run by run: a camera over part of a big ground draws only the runs that
// reach its view, and the picture is the one the whole mesh gives (NoFrustumCulling draws all of
// it). The perspective case looks far past its projection's far distance, which clips nothing.
#include "render_test.hpp"

#include <cmath>

namespace {

using namespace render_test;

// An n x n ground of square tiles from (x0, y0) in the z = 0 plane, two triangles a tile, each
// tile its own colour so that every pixel shows which tile was drawn there.
Mesh tiled_ground(int n, float x0, float y0, float tile, bool indexed) {
  Mesh m;
  for (int ty = 0; ty < n; ++ty) {
    for (int tx = 0; tx < n; ++tx) {
      const float x = x0 + tile * static_cast<float>(tx), y = y0 + tile * static_cast<float>(ty);
      const glm::vec3 corners[4] = {{x, y, 0}, {x + tile, y, 0}, {x + tile, y + tile, 0}, {x, y + tile, 0}};
      const glm::vec4 colour(static_cast<float>(tx % 7) / 6.0f, static_cast<float>(ty % 5) / 4.0f,
                             static_cast<float>((tx + ty) % 3) / 2.0f, 1.0f);
      if (indexed) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (const glm::vec3& c : corners) {
          m.positions.push_back(c);
          m.colors.push_back(colour);
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
      } else {
        for (int k : {0, 1, 2, 0, 2, 3}) {
          m.positions.push_back(corners[k]);
          m.colors.push_back(colour);
        }
      }
    }
  }
  return m;
}

struct RunsCase {
  const char* name;
  bool indexed;
  bool perspective;
  double most_drawn;  // share of the mesh's elements
};

class RenderRuns : public RenderTest, public testing::WithParamInterface<RunsCase> {};

TEST_P(RenderRuns, OnlyRunsInViewAreDrawnAndThePictureIsTheWholeMeshs) {
  const RunsCase& c = GetParam();
  if (c.perspective) {
    // Low over the ground, looking along it: past the far distance (8) lies a good part of the
    // picture, up to the horizon.
    Projection p = Projection::from(PerspectiveProjection{.fov = 0.9f, .aspect_ratio = 1.0f, .near = 0.5f, .far = 8.0f});
    world().spawn(Camera3d{}, Camera{.clear_color = ClearColorConfig::custom(colors::black)}, std::move(p), Msaa::Off,
                  Transform::from_xyz(0, -2, 1.5f).looking_at(glm::vec3(0, 30, 0), glm::vec3(0, 0, 1)));
  } else {
    camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});  // sees -1..1
  }
  Mesh ground = c.perspective ? tiled_ground(80, -40.0f, 0.0f, 1.0f, c.indexed) : tiled_ground(64, -8.0f, -8.0f, 0.25f, c.indexed);
  const std::uint64_t all = ground.element_count();
  const Entity e = world().spawn(Mesh3d{world().resource_mut<Assets<Mesh>>().add(std::move(ground))},
                                 MeshMaterial3d<StandardMaterial>{material(StandardMaterial{.unlit = true})},
                                 Transform{});

  frame();  // uploads
  const ImageData by_runs = frame();
  const std::uint64_t drawn = world().resource<RenderDiagnostics>().mesh_elements;
  world().insert(e, NoFrustumCulling{});
  const ImageData whole = frame();
  const std::uint64_t drawn_whole = world().resource<RenderDiagnostics>().mesh_elements;

  ASSERT_EQ(by_runs.width, kSize);
  ASSERT_EQ(whole.width, kSize);
  EXPECT_EQ(drawn_whole, all);
  EXPECT_GT(drawn, 0u);
  EXPECT_LT(static_cast<double>(drawn), c.most_drawn * static_cast<double>(all)) << "runs out of view were drawn";
  std::size_t differing = 0;
  for (std::size_t i = 0; i < whole.pixels.size(); ++i) differing += by_runs.pixels[i] != whole.pixels[i];
  EXPECT_EQ(differing, 0u) << "the picture drawn by runs is not the whole mesh's";
  // The ground covers the view (in perspective its lower part, up to the horizon).
  std::size_t lit = 0;
  for (std::uint32_t y = 0; y < kSize; ++y) {
    for (std::uint32_t x = 0; x < kSize; ++x) {
      const Rgba p = pixel(whole, x, y);
      lit += p.r + p.g + p.b > 0;
    }
  }
  EXPECT_GT(lit, std::size_t{kSize} * kSize / 3);
}

// A large mesh rewritten every frame (as the effect batches are) is still drawn by runs while a
// culling camera draws it, also after frames in which it was only drawn whole; the picture stays
// the whole mesh's.
TEST_F(RenderTest, AMeshRewrittenEveryFrameIsDrawnByRunsWhileACullingCameraDrawsIt) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  const Handle<Mesh> handle = world().resource_mut<Assets<Mesh>>().add(tiled_ground(64, -8.0f, -8.0f, 0.25f, true));
  const std::uint64_t all = world().resource<Assets<Mesh>>().get(handle)->element_count();
  const Entity e = world().spawn(Mesh3d{handle}, MeshMaterial3d<StandardMaterial>{material(StandardMaterial{.unlit = true})},
                                 Transform{});
  auto rewritten_frame = [&] {
    Mesh* mesh = world().resource_mut<Assets<Mesh>>().get_mut(handle);
    mesh->positions[0].z = mesh->positions[0].z == 0.0f ? -0.0f : 0.0f;  // rewritten, the same picture
    return frame();
  };
  auto drawn = [&] { return world().resource<RenderDiagnostics>().mesh_elements; };
  for (int k = 0; k < 3; ++k) rewritten_frame();
  EXPECT_LT(static_cast<double>(drawn()), 0.34 * static_cast<double>(all));
  const ImageData by_runs = rewritten_frame();
  EXPECT_LT(static_cast<double>(drawn()), 0.34 * static_cast<double>(all));
  // Drawn whole for a few frames, then culled again: by runs from the second frame on.
  world().insert(e, NoFrustumCulling{});
  for (int k = 0; k < 3; ++k) {
    rewritten_frame();
    EXPECT_EQ(drawn(), all);
  }
  world().remove<NoFrustumCulling>(e);
  rewritten_frame();
  rewritten_frame();
  const ImageData again = rewritten_frame();
  EXPECT_LT(static_cast<double>(drawn()), 0.34 * static_cast<double>(all));
  ASSERT_EQ(by_runs.pixels.size(), again.pixels.size());
  EXPECT_TRUE(by_runs.pixels == again.pixels);
}

INSTANTIATE_TEST_SUITE_P(Grounds, RenderRuns,
                         testing::Values(RunsCase{"Vertices", false, false, 0.34}, RunsCase{"Indices", true, false, 0.34},
                                         RunsCase{"PastTheFarDistance", false, true, 0.8}),
                         [](const testing::TestParamInfo<RunsCase>& info) { return std::string(info.param.name); });

}  // namespace
