// The CPU side of cameras, visibility and meshes, and a renderer without a device.
#include "render_test.hpp"

#include "engine/render/scene/sprite.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace engine;

// Takes a world point to the screen and back to a ray. No window or app is involved: the camera's
// computed values are filled in by hand, with a viewport that neither starts at the target's
// corner nor has a scale factor of 1, so a dropped offset or a mix-up of physical and logical
// pixels shows.
TEST(RenderCpu, PerspectiveRaysAndProjectionsRoundTrip) {
  ComputedCamera c;
  c.valid = true;
  c.viewport_position = {100, 50};
  c.viewport_size = {800, 600};
  c.target_size = {1000, 700};
  c.target_scale_factor = 2.0f;
  Projection p = Projection::from(PerspectiveProjection{.fov = 0.5323f, .near = 20.0f, .far = 3500.0f});
  // Sets the aspect ratio, so it must come before projection_matrix reads the projection. The
  // logical size is 400 x 300, which has the same 4:3 ratio as the physical 800 x 600.
  update_projection(p, c.logical_viewport_size());
  EXPECT_FLOAT_EQ(p.perspective.aspect_ratio, 800.0f / 600.0f);
  c.clip_from_view = projection_matrix(p);
  const GlobalTransform eye{Transform::from_xyz(0, 500, 800).looking_at(glm::vec3(0), glm::vec3(0, 1, 0)).matrix()};

  const glm::vec3 point(120, 30, -40);
  auto screen = world_to_viewport(c, eye, point);
  ASSERT_TRUE(screen);
  auto ray = viewport_to_world(c, eye, *screen);
  ASSERT_TRUE(ray);
  // Measured from the ray's own origin rather than the eye, so the check holds wherever along the
  // line the ray starts.
  const glm::vec3 to_point = glm::normalize(point - ray->origin);
  EXPECT_GT(glm::dot(to_point, ray->direction), 0.99999f) << "the ray passes through the point";
  // The viewport's centre (in target coordinates, logical) looks straight ahead.
  const glm::vec2 centre = (glm::vec2(100, 50) + glm::vec2(400, 300)) / 2.0f;
  // The centre is (100 + 400, 50 + 300) / 2 = (250, 175) in logical pixels. The expected direction
  // runs from the eye at (0, 500, 800) to the origin it looks at.
  auto ahead = viewport_to_world(c, eye, centre);
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(glm::dot(ahead->direction, glm::normalize(glm::vec3(0, -500, -800))), 1.0f, 1e-5f);
  // From the eye this point lies at (0, 500, 1200), against the view direction (0, -500, -800).
  // Dividing by its negative w would still give a plausible screen position, so the function has
  // to return nothing.
  EXPECT_FALSE(world_to_viewport(c, eye, glm::vec3(0, 1000, 2000))) << "behind the camera";
}

TEST(RenderCpu, OrthographicAreaFollowsTheViewport) {
  Projection p = Projection::from(OrthographicProjection{});
  update_projection(p, {640, 480});
  EXPECT_EQ(p.orthographic.area, glm::vec4(-320, -240, 320, 240)) << "one unit per logical pixel, centred";
  // With the origin at the corner the area starts at 0, 0 and its z and w are the plain width and
  // height: 640 x 2 and 480 x 2.
  p.orthographic.viewport_origin = {0, 0};
  p.orthographic.scale = 2;
  update_projection(p, {640, 480});
  EXPECT_EQ(p.orthographic.area, glm::vec4(0, 0, 1280, 960));
  p.orthographic.scaling_mode = {ScalingMode::Kind::FixedVertical, 0, 10};
  // The scale goes back to 1 because it multiplies the area. The height is then 10 units and the
  // width follows the viewport, 640 x 10 / 480 = 13.33. The origin is still the corner, so area.z
  // is that whole width.
  p.orthographic.scale = 1;
  update_projection(p, {640, 480});
  EXPECT_FLOAT_EQ(p.orthographic.area.z, 640.0f * 10 / 480);
  // Near −3000 / far 3000 as the item camera uses: both planes map into 0..1, near to 1.
  OrthographicProjection o;
  o.near = -3000;
  o.far = 3000;
  update_projection(p = Projection::from(o), {100, 100});
  const glm::mat4 m = projection_matrix(p);
  // The view looks along -Z, so the near plane at -3000 is z = +3000 in view space. An
  // orthographic w stays 1, so z is already the depth, with no division.
  EXPECT_NEAR((m * glm::vec4(0, 0, 3000, 1)).z, 1.0f, 1e-6f);
  EXPECT_NEAR((m * glm::vec4(0, 0, -3000, 1)).z, 0.0f, 1e-6f);
}

// A sub-view projects as its part of the full picture: the whole picture is the plain
// projection, a quarter shows the full picture's pixels moved to its corner, and an offset of the
// same size shifts the content.
TEST(RenderCpu, ASubViewShowsItsPartOfTheFullPicture) {
  Projection p = Projection::from(PerspectiveProjection{.fov = 0.8f, .near = 1.0f, .far = 5000.0f});
  update_projection(p, {800, 600});
  const GlobalTransform eye{Transform::from_xyz(0, 0, 1000).matrix()};  // looks along -z
  // Projects a point through a given clip matrix into a viewport that fills its target. The answer
  // is in pixels of that view, so a sub-view's result counts from its own corner.
  const auto seen = [&](glm::uvec2 size, const glm::mat4& clip, glm::vec3 point) {
    ComputedCamera c;
    c.valid = true;
    c.viewport_size = c.target_size = size;
    c.clip_from_view = clip;
    return world_to_viewport(c, eye, point);
  };
  const glm::mat4 plain = projection_matrix(p);
  // The three pairs are the full picture's size, the part's offset in it and the part's size.
  const glm::mat4 whole = sub_view_projection(p, {{800, 600}, {0, 0}, {800, 600}});
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(whole[i][j], plain[i][j], 1e-6f) << i << "," << j;
  const glm::vec3 point(130.0f, -70.0f, 0.0f);
  const auto full = seen({800, 600}, plain, point);
  ASSERT_TRUE(full);
  // The point lands near (492, 350) in the full picture, inside the lower right quarter, which
  // should show it near (92, 50).
  const auto quarter = seen({400, 300}, sub_view_projection(p, {{800, 600}, {400, 300}, {400, 300}}), point);
  ASSERT_TRUE(quarter);
  EXPECT_NEAR(quarter->x, full->x - 400.0f, 0.01f);
  EXPECT_NEAR(quarter->y, full->y - 300.0f, 0.01f);
  const auto lower = seen({800, 600}, sub_view_projection(p, {{800, 600}, {0, -48}, {800, 600}}), point);
  ASSERT_TRUE(lower);
  EXPECT_NEAR(lower->x, full->x, 0.01f);
  EXPECT_NEAR(lower->y, full->y + 48.0f, 0.01f) << "a negative offset moves the content down";
  const Projection ortho = Projection::from(OrthographicProjection{});
  EXPECT_EQ(sub_view_projection(ortho, {{8, 6}, {0, 3}, {8, 6}}), projection_matrix(ortho)) << "perspective only";
}

TEST(RenderCpu, OverlayCamerasStayOutOfTheWorldCameraLookups) {
  World w;
  // No system runs in this test, so the global transform is put in by hand.
  auto camera3d = [&](std::int32_t order, bool active) {
    const Entity e = w.spawn(Camera3d{}, Camera{.order = order, .is_active = active});
    w.insert(e, GlobalTransform{});
    return e;
  };
  const Entity world_camera = camera3d(0, true);
  const Entity overlay = camera3d(-5, true);
  w.insert(overlay, OverlayCamera{});
  EXPECT_EQ(first_active_camera_3d(w), world_camera) << "the overlay's lower order does not count";
  EXPECT_TRUE(sole_active_camera_3d(w)) << "the overlay does not make two";

  w.get_mut<Camera>(world_camera)->is_active = false;
  EXPECT_FALSE(first_active_camera_3d(w)) << "an overlay alone is no world camera";
  EXPECT_FALSE(sole_active_camera_3d(w));

  // Active again at order 0 beside a new camera at order 3: the sole lookup gives up on two, while
  // the first lookup still picks the lower order.
  w.get_mut<Camera>(world_camera)->is_active = true;
  camera3d(3, true);
  EXPECT_FALSE(sole_active_camera_3d(w)) << "two world cameras are still two";
  EXPECT_EQ(first_active_camera_3d(w), world_camera);
}

TEST(RenderCpu, FrustumKeepsWhatIsInFrontAndDropsWhatIsNot) {
  Projection p = Projection::from(PerspectiveProjection{.fov = 1.0f, .aspect_ratio = 1.0f, .near = 1.0f, .far = 100.0f});
  // The camera has no transform, so clip from view is also clip from world.
  const glm::mat4 clip_from_world = projection_matrix(p);  // camera at the origin looking down -Z
  const Frustum f = Frustum::from_clip_from_world(clip_from_world, glm::vec3(0), glm::vec3(0, 0, -1), 100.0f);
  const Aabb unit{glm::vec3(0), glm::vec3(0.5f)};
  auto at = [](float x, float y, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)); };
  EXPECT_TRUE(f.intersects_obb(unit, at(0, 0, -10)));
  EXPECT_FALSE(f.intersects_obb(unit, at(0, 0, 10))) << "behind";
  EXPECT_FALSE(f.intersects_obb(unit, at(30, 0, -10))) << "far to the side";
  EXPECT_FALSE(f.intersects_obb(unit, at(0, 0, -200))) << "past the far distance";
  // At depth 10 the half-width is 10 x tan(0.5) = 5.46. The box reaches from 5.4 to 6.4, so its
  // centre is outside but an edge is in; a test of the centre alone would drop it.
  EXPECT_TRUE(f.intersects_obb(unit, at(5.9f, 0, -10))) << "straddling the side plane";
}

// The propagation system is run by hand after each change, since the computed flags are only
// renewed when it runs. An explicit Visible wins over a hidden ancestor, and an entity without the
// component passes its parent's state on.
TEST(RenderCpu, VisibilityInheritsDownTheHierarchy) {
  World w;
  const Entity root = w.spawn(Visibility::Hidden, InheritedVisibility{});
  const Entity plain = w.spawn(ChildOf{root});  // no visibility of its own: inherits
  const Entity leaf = w.spawn(ChildOf{plain}, Visibility::Inherited, InheritedVisibility{});
  const Entity shown = w.spawn(ChildOf{plain}, Visibility::Visible, InheritedVisibility{});
  w.run_system(propagate_visibility);
  EXPECT_FALSE(w.get<InheritedVisibility>(root)->visible);
  EXPECT_FALSE(w.get<InheritedVisibility>(leaf)->visible);
  EXPECT_TRUE(w.get<InheritedVisibility>(shown)->visible);
  *w.get_mut<Visibility>(root) = Visibility::Inherited;
  w.run_system(propagate_visibility);
  EXPECT_TRUE(w.get<InheritedVisibility>(leaf)->visible);
  // Once detached, leaf is a root itself, and Inherited with no parent counts as visible. The old
  // root is hidden again so that the two differ.
  w.remove<ChildOf>(leaf);
  *w.get_mut<Visibility>(root) = Visibility::Hidden;
  w.run_system(propagate_visibility);
  EXPECT_TRUE(w.get<InheritedVisibility>(leaf)->visible) << "detached from the hidden tree";
}

TEST(RenderCpu, MeshChecksAndPrimitives) {
  Mesh m = rectangle_mesh(2, 1);
  EXPECT_FALSE(mesh_problem(m));
  EXPECT_EQ(compute_aabb(m).half_extents, glm::vec3(1, 0.5f, 0));
  m.colors.resize(3);
  EXPECT_TRUE(mesh_problem(m)) << "colours must match the positions";
  // Mends the colours first, so that the next problem can only come from the indices.
  m.colors.clear();
  m.indices.push_back(7);
  EXPECT_TRUE(mesh_problem(m)) << "index out of range, and not whole triangles";
  Mesh sphere = uv_sphere_mesh(2, 12, 8);
  EXPECT_FALSE(mesh_problem(sphere));
  // An index past the vertices wherever it stands in a long list (the check runs many at a time,
  // the rest one by one), and one whose top bit is set (no signed comparison).
  for (std::size_t at : {std::size_t{0}, std::size_t{17}, std::size_t{200}, sphere.indices.size() - 1}) {
    // The vertex count itself is the smallest index out of range, here 117. The other value would
    // be negative as a signed number and slip under a signed maximum.
    for (std::uint32_t bad : {static_cast<std::uint32_t>(sphere.positions.size()), 0x80000000u}) {
      Mesh broken = sphere;
      broken.indices[at] = bad;
      EXPECT_TRUE(mesh_problem(broken)) << "index " << bad << " at " << at;
    }
  }
  // Shared indices are drawn (and checked) when the mesh has none of its own; constants stand in
  // for the normal, colour and uv0 lists, never beside them.
  Mesh shared = rectangle_mesh(2, 1);
  shared.shared_indices = std::make_shared<const std::vector<std::uint32_t>>(std::vector<std::uint32_t>{0, 2, 3});
  EXPECT_EQ(shared.element_count(), 6u) << "its own indices come first";
  shared.indices.clear();
  EXPECT_EQ(shared.element_count(), 3u);
  EXPECT_FALSE(mesh_problem(shared));
  // All three lists shrink together, so their lengths still agree and only the shared index 3 is
  // wrong, with three vertices left.
  shared.positions.pop_back();
  shared.normals.pop_back();
  shared.uv0.pop_back();
  EXPECT_TRUE(mesh_problem(shared)) << "a shared index past the vertices";
  // The second argument replaces the scan of the indices: 2 fits three vertices, although the list
  // still holds a 3. A caller must therefore pass the list's real maximum.
  EXPECT_FALSE(mesh_problem(shared, 2)) << "the largest index given, not looked for again";
  Mesh flat = rectangle_mesh(2, 1);
  flat.constants = VertexConstants{};
  EXPECT_TRUE(mesh_problem(flat)) << "constants beside lists";
  flat.normals.clear();
  flat.uv0.clear();
  EXPECT_FALSE(mesh_problem(flat));
  // The seam column is doubled, giving 12 + 1 by 8 + 1 vertices. Six middle rings have two
  // triangles per sector and the two polar rings one, 504 indices in all.
  EXPECT_EQ(sphere.positions.size(), 13u * 9u);
  EXPECT_EQ(sphere.indices.size(), 12u * 6u * 2u * 3u + 2u * 12u * 3u);
  // Every triangle faces outward (counter-clockwise seen from outside).
  for (std::size_t i = 0; i < sphere.indices.size(); i += 3) {
    const glm::vec3 a = sphere.positions[sphere.indices[i]], b = sphere.positions[sphere.indices[i + 1]],
                    c = sphere.positions[sphere.indices[i + 2]];
    // The cross product is the normal of a counter-clockwise triangle, and a + b + c points from
    // the centre towards it. This works because the shape is convex and centred on the origin. A
    // triangle without area gives 0 and fails too.
    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f) << "triangle " << i / 3;
  }
  Mesh box = cuboid_mesh(1, 2, 3);
  for (std::size_t i = 0; i < box.indices.size(); i += 3) {
    const glm::vec3 a = box.positions[box.indices[i]], b = box.positions[box.indices[i + 1]],
                    c = box.positions[box.indices[i + 2]];
    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f) << "box triangle " << i / 3;
  }
}

TEST(RenderCpu, WithoutADeviceTheAppRunsAndScreenshotsComeBackEmpty) {
  log::init({.filter = "error", .to_stderr = true});
  App app;
  app.add_plugins(TransformPlugin{});
  WindowPlugin window;
  window.headless = true;
  app.add_plugins(std::move(window));
  app.add_plugins(RenderPlugin{.gpu = false});
  World& w = app.world();
  const Entity cam = w.spawn(Camera3d{});
  w.spawn(Mesh3d{w.resource_mut<Assets<Mesh>>().add(rectangle_mesh(1, 1))},
          MeshMaterial3d<StandardMaterial>{w.resource_mut<Assets<StandardMaterial>>().add(StandardMaterial{})});
  int captured = 0;
  const Entity shot = w.spawn(Screenshot{});
  w.observe<ScreenshotCaptured>([&](World&, const ScreenshotCaptured& c, Entity e) {
    // Counts only an empty image delivered for this request, so a picture with pixels would leave
    // the count at 0.
    captured += e == shot && c.image.width == 0;
  });
  app.update();
  // A second frame shows that the request is answered once and not again every frame.
  app.update();
  EXPECT_EQ(captured, 1);
  EXPECT_FALSE(w.has_resource<PipelineStatus>()) << "no device: nothing waits for pipelines";
  const ComputedCamera* c = w.get<ComputedCamera>(cam);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->valid) << "cameras still follow the window";
  // No size is set on the window above, so this is its default.
  EXPECT_EQ(c->target_size, glm::uvec2(1024, 768));
}

}  // namespace
