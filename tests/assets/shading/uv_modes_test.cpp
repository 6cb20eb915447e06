/*
 * Checks the two results of the UV modes: the texture coordinate made from a normal, the vertex's
 * own coordinate and a time, and the flags for small loose pieces of a mesh. The coordinate tests
 * build a UvMode, set its motion and compare results at chosen times. The island tests build
 * meshes from bare index lists, where a triangle's place in the list is also its place in the
 * flags.
 */
#include "assets/shading/uv_modes.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <set>

namespace {

using namespace orv::assets;
using orv::ShineStyle;
using orv::UvKind;
using orv::UvMode;
using orv::fixed_pass;
using orv::layer_pass;

UvMode step_of(UvKind kind, ShineStyle base = ShineStyle::Added) {
  UvMode m{.kind = kind};
  m.layer.style = base;
  return m;
}

void expect_uv(glm::vec2 got, glm::vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
}

TEST(AnimatedUv, NormalMappings) {
  const UvMode chrome_b = fixed_pass(UvKind::Plus9);  // mapping B
  // Both times must give the same answer, so this mapping does not move. The expected pairs fit u
  // = z / 2 + 0.2 and v = y / 2 + 0.5: normal (0, 0, 1) gives (0.7, 0.5).
  for (float t : {0.0f, 12345.0f}) {
    expect_uv(animated_uv(chrome_b, {0, 0, 1}, {0.3f, 0.3f}, t), {0.7f, 0.5f});
    expect_uv(animated_uv(chrome_b, {0, 1, 0}, {0.3f, 0.3f}, t), {0.2f, 1.0f});
  }
  // Mapping A restarts every 10 seconds.
  const glm::vec3 n{0.3f, 0.4f, 0.5f};
  expect_uv(animated_uv(fixed_pass(UvKind::Plus7), n, {}, 10000.0f), animated_uv(fixed_pass(UvKind::Plus7), n, {}, 0.0f));
  expect_uv(animated_uv(fixed_pass(UvKind::Ancient), {0, 0, 1}, {}, 50.0f), {-0.8f, 1.8f});
  expect_uv(animated_uv(fixed_pass(UvKind::Excellent), n, {0.25f, 0.75f}, 50.0f), {0.25f, 0.75f});
  // Styles: Shell slides v by s; Flat keeps the own coordinate.
  expect_uv(animated_uv(layer_pass({.style = ShineStyle::Shell, .scale = 1.2f}), n, {0.1f, 0.2f}, 2500.0f), {0.1f, 0.45f});
  expect_uv(animated_uv(layer_pass({.style = ShineStyle::Flat}), n, {0.1f, 0.2f}, 2500.0f), {0.1f, 0.2f});
}

TEST(AnimatedUv, StepKindsOverTime) {
  UvMode scroll = step_of(UvKind::Scroll);
  scroll.motion.speed = {0.5f, 0.0f};
  expect_uv(animated_uv(scroll, {}, {0.1f, 0.2f}, 3.0f), {0.6f, 0.2f});
  // Whole turns are dropped and the sign is kept: 0.5 x -3 = -1.5 leaves -0.5, so u is 0.1 - 0.5 =
  // -0.4. Wrapping by floor would give 0.6.
  expect_uv(animated_uv(scroll, {}, {0.1f, 0.2f}, -3.0f), {-0.4f, 0.2f});

  UvMode stepped = step_of(UvKind::Stepped);
  // One step lasts four periods, here 400 ms, and four quarter steps make the loop: 800 gives 0.5
  // and 1600 is back at 0. A time of -50 stays on the first step.
  stepped.motion.period = 100.0f;
  stepped.motion.axis = 1;
  const std::pair<float, float> steps[] = {{0, 0},       {399, 0},     {400, 0.25f}, {799, 0.25f},
                                           {800, 0.5f},  {1200, 0.75f}, {1600, 0},   {-50, 0}};
  for (auto [t, add] : steps) expect_uv(animated_uv(stepped, {}, {0, 0}, t), {0, add});

  // Jitter: one offset per 40 ms, both in tenths from 0 to 0.9.
  const UvMode jitter = step_of(UvKind::Jitter);
  std::set<int> seen;
  for (float t = 0; t < 4000.0f; t += 40.0f) {
    const glm::vec2 a = animated_uv(jitter, {}, {0, 0}, t);
    expect_uv(animated_uv(jitter, {}, {0, 0}, t + 39.0f), a);
    for (float c : {a.x, a.y}) {
      const float tenths = c * 10.0f;
      EXPECT_NEAR(tenths, std::round(tenths), 1e-4f);
      EXPECT_GE(c, 0.0f);
      EXPECT_LE(c, 0.9f + 1e-5f);
    }
    seen.insert(static_cast<int>(std::round(a.x * 10)));
  }
  // A constant offset would pass every check in the loop, so the 100 time slots must also show at
  // least six different tenths in u.
  EXPECT_GT(seen.size(), 5u);

  UvMode sway = step_of(UvKind::Sway);
  sway.motion.frequency = 0.001f;
  // The phase is -1570.796 x 0.001, a quarter turn backwards, where a plain sine is -1; u is still
  // expected at +1.
  expect_uv(animated_uv(sway, {}, {0, 0}, -1570.796f), {1.0f, 0.0f});

  UvMode slide = step_of(UvKind::Slide);  // a zero period slides by the offset only
  slide.motion.offset = {0.5f, 0.0f};
  slide.motion.rate = {1.0f, 1.0f};
  const glm::vec2 s = animated_uv(slide, {}, {0, 0}, 123.0f);
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  expect_uv(s, {0.5f, 0.0f});
}

TEST(AnimatedUv, StepWithAShinyBaseDrawsAsItsStyle) {
  UvMode scroll = step_of(UvKind::Scroll, ShineStyle::Metal);
  scroll.motion.speed = {0.5f, 0.5f};
  // The shiny style wins over the kind: this is mapping B's answer, while scrolling would have
  // moved u to 0.3 + 0.5 = 0.8.
  expect_uv(animated_uv(scroll, {0, 0, 1}, {0.3f, 0.3f}, 3.0f), {0.7f, 0.5f});
  expect_uv(animated_uv(step_of(UvKind::Jitter, ShineStyle::Breathe), {0, 0, 1}, {0.3f, 0.3f}, 500.0f), {0.3f, 0.3f});
}

// A mesh from triangles over `vertex_count` vertices.
orv::bmd::BmdMesh mesh_of(const std::vector<std::array<std::uint16_t, 3>>& triangles, std::size_t vertex_count,
                          std::string texture = "armour.tga") {
  orv::bmd::BmdMesh mesh;
  mesh.vertices.resize(vertex_count);
  mesh.texture_name = std::move(texture);
  for (const auto& t : triangles)
    for (std::uint16_t v : t) mesh.corners.push_back({v, 0, 0});
  return mesh;
}

// A strip of `n` connected triangles from vertex 0, then `quads` loose quads after it.
std::vector<std::array<std::uint16_t, 3>> body_and_quads(int n, int quads, std::size_t& vertex_count) {
  std::vector<std::array<std::uint16_t, 3>> tris;
  for (int i = 0; i < n; ++i) tris.push_back({std::uint16_t(i), std::uint16_t(i + 1), std::uint16_t(i + 2)});
  // The strip ends at vertex n + 1, so quads starting at n + 2 share nothing with it. With n = 40
  // and two quads they take vertices 42 to 49, and vertex_count becomes 50.
  std::uint16_t v = static_cast<std::uint16_t>(n + 2);
  for (int q = 0; q < quads; ++q, v += 4) {
    tris.push_back({v, std::uint16_t(v + 1), std::uint16_t(v + 2)});
    tris.push_back({v, std::uint16_t(v + 2), std::uint16_t(v + 3)});
  }
  vertex_count = v;
  return tris;
}

TEST(SmallIslands, LooseQuadsBesideABody) {
  std::size_t vertices = 0;
  const auto two_quads = body_and_quads(40, 2, vertices);
  const auto two = mesh_of(two_quads, vertices);
  std::vector<std::uint8_t> want(44, 0);
  for (std::size_t i = 40; i < 44; ++i) want[i] = 1;
  EXPECT_EQ(small_island_triangles(UvKind::Plus7, two, false), want);

  // Ten loose triangles beside the same body are too many to flag. The result still has one entry
  // per triangle, all 0, not an empty list.
  const auto five_quads = body_and_quads(40, 5, vertices);
  const auto five = mesh_of(five_quads, vertices);
  EXPECT_EQ(small_island_triangles(UvKind::Plus7, five, false), std::vector<std::uint8_t>(50, 0)) << "10 small";

  // Only two triangles are loose here, but a body of 11 is too small for them to be flagged beside
  // it.
  const auto small_body_tris = body_and_quads(11, 1, vertices);
  const auto small_body = mesh_of(small_body_tris, vertices);
  EXPECT_EQ(small_island_triangles(UvKind::Ancient, small_body, false), std::vector<std::uint8_t>(13, 0));
}

TEST(SmallIslands, OnlyForTgaTexturesUnderTheChromeKinds) {
  std::size_t vertices = 0;
  const auto tris = body_and_quads(40, 2, vertices);
  EXPECT_TRUE(small_island_triangles(UvKind::Plus7, mesh_of(tris, vertices, "armour.jpg"), false).empty());
  EXPECT_FALSE(small_island_triangles(UvKind::Plus7, mesh_of(tris, vertices, "ARMOUR.TGA"), false).empty());
  EXPECT_TRUE(small_island_triangles(UvKind::Excellent, mesh_of(tris, vertices), false).empty());
  EXPECT_TRUE(small_island_triangles(UvKind::MeshColour, mesh_of(tris, vertices), false).empty());
  EXPECT_TRUE(small_island_triangles(UvKind::Plus7, mesh_of(tris, vertices), true).empty());
}

TEST(SmallIslands, BadIndicesAndATrailingCorner) {
  std::size_t vertices = 0;
  auto tris = body_and_quads(40, 2, vertices);
  tris.push_back({0, 1, 60000});  // out of range: joins nothing, never flagged
  auto mesh = mesh_of(tris, vertices);
  // This makes 136 corners: 45 whole triangles and one corner over, hence 45 flags.
  mesh.corners.push_back({0, 0, 0});  // an incomplete triangle is ignored
  const auto flags = small_island_triangles(UvKind::Plus7, mesh, false);
  ASSERT_EQ(flags.size(), 45u);
  EXPECT_EQ(flags[42], 1);
  EXPECT_EQ(flags[44], 0);
}

// Runs `work` on a thread with a small stack, as the engine's worker threads may have.
template <class F>
void on_small_stack(F work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // These 262,144 bytes, spread over a recursion 65,530 calls deep, would leave about four bytes a
  // call.
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  auto run = [](void* p) -> void* {
    (*static_cast<F*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &work), 0);
  // The thread works on this function's own copy of the callable, so the function must not return
  // before the thread ends.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(SmallIslands, LongChainsNeedNoDeepStack) {
  // Every triangle hangs the previous root under a new vertex: a chain 65,530 links long before
  // any path is shortened, which a recursive root search could not walk on a small stack.
  std::vector<std::array<std::uint16_t, 3>> tris;
  // The 16-bit counter stops before it could wrap. The chain uses vertices 0 to 65530, which
  // leaves 65531 to 65533 for the loose triangle.
  for (std::uint16_t k = 0; k < 65530; ++k) tris.push_back({std::uint16_t(k + 1), k, k});
  tris.push_back({65531, 65532, 65533});
  const auto mesh = mesh_of(tris, 65534);
  std::vector<std::uint8_t> flags;
  on_small_stack([&] { flags = small_island_triangles(UvKind::Plus9, mesh, false); });
  ASSERT_EQ(flags.size(), tris.size());
  EXPECT_EQ(flags.back(), 1);
  EXPECT_EQ(flags.front(), 0);
}

}  // namespace
