// The model update spread over the task pool gives the serial run's meshes, byte for byte.
#include "assets/models/animated.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/models/model_update.hpp"
#include "assets/models/shadow.hpp"
#include "assets/shading/model_lighting.hpp"
#include "assets/shading/shine_passes.hpp"

#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/os/task_pool.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/keys.hpp"
#include "orv/models/bmd_reader.hpp"
#include "orv/models/skinning.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

using namespace orv::assets;
namespace bmd = orv::bmd;

// Builds the same animated scene three times, first without a TaskPool resource and then with
// pools of 1 and 4 threads, runs five frames of animate_models in each, and compares the outcomes.
// Scene's constructor records mesh handles in written and shadow entities in marks in a fixed
// order, so an index means the same thing in each scene. The events of the constructor's own
// additions have to be drained before run, so that only the update's events are compared. Vertex
// data and index lists must agree to the bit, and constants, event order and shadow visibility
// must be equal.
bmd::SharedBmd read_generated(int bones, int vertices, int actions) {
  const auto file = orv::fixtures::bmd_file_plain(orv::fixtures::generated_model(bones, vertices, actions, 10));
  auto read = bmd::read_bmd_bytes(file, orv::fixtures::test_chain_cipher());
  if (!read) return nullptr;
  return std::make_shared<const bmd::BmdModel>(std::move(*read.value));
}

// The heights are built once and stay static, so each call reads the same 256 x 256 grid. i / 256
// divides as integers before the cast, which gives the row: entry 513 is column 1 of row 2, 40
// sin(0.37) + 0.2, about 14.66. The light changes with x and y, so models at different places are
// lit differently.
std::optional<ModelGround> hilly_ground(engine::World&) {
  static const std::vector<float> heights = [] {
    std::vector<float> h(65536);
    for (std::size_t i = 0; i < h.size(); ++i) h[i] = 40.0f * std::sin(0.37f * float(i % 256)) + 0.1f * float(i / 256);
    return h;
  }();
  ModelGround g;
  g.heights = heights;
  g.light = [](float x, float y) { return glm::vec3(0.4f + 0.0002f * x, 0.6f, 0.5f + 0.0001f * y); };
  return g;
}

// Several models of many meshes: a body sharing the skeleton, a weapon linked to a bone, a part
// with its own skeleton, look layers (one a grown shell), head turns, blends, a fade, a tint, and
// shadows with a shared mesh and a piece cut by a texture. Four models show one weapon mesh
// between them and one holds two weapons drawn with one mesh: the last to write it wins, as in
// the serial run.
struct Scene {
  engine::World w;
  // Only mints the handle used as a texture key; this store is not put into the world.
  engine::Assets<engine::Image> images;
  // Filled in construction order. The handles also keep the meshes reachable for mesh() after the
  // models have been moved into the world.
  std::vector<MeshHandle> written;      // every mesh the update writes
  std::vector<engine::Entity> marks;    // every shadow entity

  explicit Scene(std::optional<std::size_t> threads) {
    w.insert_resource(engine::Assets<engine::Mesh>{});
    w.insert_resource(engine::Time{});
    w.insert_resource(ModelGroundSource{hilly_ground});
    // Without a count no TaskPool resource exists, and that is the serial run.
    if (threads) w.insert_resource(engine::TaskPool(*threads));
    auto& meshes = w.resource_mut<engine::Assets<engine::Mesh>>();
    const bmd::SharedBmd body = read_generated(24, 1500, 4);
    const bmd::SharedBmd weapon = read_generated(3, 200, 2);
    const ImageHandle feathers = images.add(engine::Image{});
    std::optional<MeshHandle> shared_weapon;
    // Makes a part with one display mesh for each mesh of the model, starting from vertices posed
    // with an empty pose, and records each handle in written.
    auto show = [&](const bmd::SharedBmd& model) {
      ModelPart part;
      part.model = model;
      for (const bmd::BmdMesh& mesh : model->meshes) {
        part.display.push_back(meshes.add(write_mesh_vertices(bmd::pose_mesh_vertices(mesh, {}))));
        written.push_back(*part.display.back());
      }
      return part;
    };
    // The index picks the features, so they meet in different mixes. Model 4 has look layers, a
    // cut shadow piece and a fade; model 5 has the shared weapon, a blend, a head turn and a tint.
    for (int i = 0; i < 9; ++i) {
      Animated a;
      a.model = body;
      a.parts.push_back(show(body));
      // The first to show the shared weapon is the slowest to pose, so the others finish first.
      if (i == 0) {
        for (int extra = 0; extra < 3; ++extra) a.parts.push_back(show(body));
      }
      ModelPart held = show(weapon);
      held.link = PartLink{5, glm::translate(glm::mat4(1.0f), glm::vec3(3, 1, 2))};
      // Model 0 comes first in the loop, so the handle is set before models 3, 5 and 7 read it.
      if (i == 0) shared_weapon = held.display[0];
      // The weapon mesh replaced here stays in written, so the indices still line up between
      // scenes.
      if (i == 3 || i == 5 || i == 7) held.display[0] = shared_weapon;
      if (i == 8) {
        // The copy carries the same display handles, so two parts with different links write one
        // mesh. It has to be made before held is moved away below, and it goes into parts first,
        // which leaves held as the later writer.
        ModelPart second = held;
        second.link = PartLink{9, glm::mat4(1.0f)};
        a.parts.push_back(std::move(second));
      }
      a.parts.push_back(std::move(held));
      if (i % 3 == 0) {
        ModelPart wings = show(weapon);
        wings.own_skeleton = true;
        a.parts.push_back(std::move(wings));
      }
      if (i % 2 == 0) {
        // The number is an index into parts. Chrome lies over part 0, the body; Shell lies over
        // part 1, which is an extra body for model 0 and a weapon for models 2, 4, 6 and 8.
        for (auto [style, part] : {std::pair{orv::ShineStyle::Chrome, 0}, std::pair{orv::ShineStyle::Shell, 1}}) {
          const MeshHandle over = meshes.add(engine::Mesh{});
          written.push_back(over);
          a.look_layers.push_back(LookLayer{
              over, orv::layer_pass(orv::ShineLayer{style, 1.5f, std::nullopt, {1, 0.5f, 0.25f}, std::nullopt}),
              std::size_t(part), 0, false});
        }
      }
      // Stays within 0..3, the four actions the body was generated with.
      a.action = std::size_t(i % 4);
      a.speed = 5.0f + float(i);
      a.frame = 0.7f * float(i);
      a.looping = i != 7;
      if (i % 4 == 1) {
        // Replaces the 0.7 and 3.5 that models 1 and 5 were given above.
        a.frame = 0.2f;
        a.blend = ActionBlend{0, 3.0f};
      }
      Shadow shadow;
      shadow.shared_mesh = meshes.add(engine::Mesh{});
      written.push_back(*shadow.shared_mesh);
      // Starts hidden, so a root found Inherited after the run was shown by the update.
      shadow.shadow_root = w.spawn(engine::Visibility::Hidden);
      marks.push_back(shadow.shadow_root);
      shadow.reach = 0.9f;
      if (i % 3 == 1) {
        a.texture_keys = {{std::nullopt, feathers}};
        const MeshHandle piece = meshes.add(engine::Mesh{});
        written.push_back(piece);
        marks.push_back(w.spawn(engine::Visibility::Hidden));
        shadow.pieces.push_back(ShadowPiece{marks.back(), feathers, piece});
      }
      engine::Transform place = engine::Transform::from_xyz(700.0f + 230.0f * float(i), 900.0f + 90.0f * float(i % 4), 0);
      place.rotation = glm::angleAxis(0.4f * float(i), glm::vec3(0, 0, 1));
      const engine::Entity e = w.spawn(std::move(a), place, std::move(shadow));
      if (i % 2 == 1) w.insert(e, HeadTurn{2, 15.0f * float(i), -10.0f});
      if (i == 4) w.insert(e, Fade{0.2f, 1.0f, 0.8f});
      if (i == 5) w.insert(e, Tint{{0.9f, 0.7f, 0.5f}});
    }
  }

  void run(int frames) {
    for (int f = 0; f < frames; ++f) {
      engine::Time& t = w.resource_mut<engine::Time>();
      // The step grows each frame, from about 0.0167 s to 0.0287 s, and five frames add up to
      // about 0.113 s. It depends on f alone, so each scene sees the same times.
      t.delta_secs = 1.0f / 60.0f + 0.003f * float(f);
      t.elapsed_secs += t.delta_secs;
      w.run_system(animate_models);
      w.flush();
    }
  }
  const engine::Mesh& mesh(std::size_t k) const { return *w.resource<engine::Assets<engine::Mesh>>().get(written[k]); }
  // The store's change events so far, as (kind, mesh) pairs.
  std::vector<std::pair<int, engine::AssetId>> events() {
    std::vector<std::pair<int, engine::AssetId>> out;
    // Takes the events out of the store, so a later call returns only newer ones.
    for (const auto& e : w.resource_mut<engine::Assets<engine::Mesh>>().take_events()) out.emplace_back(int(e.kind), e.id);
    return out;
  }
};

// Compares bits, not values: 0.0 and -0.0 differ, while NaNs with equal bits match. T must have no
// padding, whose bytes could differ between equal values.
template <class T>
bool same_bytes(std::span<const T> a, std::span<const T> b) {
  // The size test comes first to keep memcmp inside both ranges, and the empty test avoids handing
  // it a null pointer.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
// Template deduction does not convert a vector to a span, so vectors need this overload.
template <class T>
bool same_bytes(const std::vector<T>& a, const std::vector<T>& b) {
  return same_bytes(std::span<const T>(a), std::span<const T>(b));
}

TEST(ModelUpdateThreads, PosedMeshesAndShadowsMatchTheSerialRunByteForByte) {
  Scene serial(std::nullopt);
  serial.events();  // the meshes' additions
  serial.run(5);
  const auto serial_events = serial.events();
  // Not a vacuous comparison: the models moved and cast.
  ASSERT_FALSE(serial.mesh(0).positions.empty());
  std::size_t corners = 0;
  for (std::size_t k = 0; k < serial.written.size(); ++k) corners += serial.mesh(k).element_count();
  ASSERT_GT(corners, 50000u);
  std::size_t shown = 0;
  // Each comparison adds 0 or 1. There are 12 marks: nine shadow roots and the pieces of models 1,
  // 4 and 7.
  for (engine::Entity mark : serial.marks) shown += *serial.w.get<engine::Visibility>(mark) == engine::Visibility::Inherited;
  ASSERT_GE(shown, 8u);

  for (std::size_t threads : {1u, 4u}) {
    Scene pooled(threads);
    pooled.events();
    pooled.run(5);
    // The pairs hold asset ids, which can match across scenes only because each constructor adds
    // its meshes in the same order.
    EXPECT_EQ(pooled.events(), serial_events) << threads << " threads: every rewritten mesh announced, in the same order";
    // Stops the test here on a mismatch, since the loop below indexes both lists by the serial
    // length.
    ASSERT_EQ(pooled.written.size(), serial.written.size());
    for (std::size_t k = 0; k < serial.written.size(); ++k) {
      const engine::Mesh& want = serial.mesh(k);
      const engine::Mesh& got = pooled.mesh(k);
      EXPECT_TRUE(same_bytes(got.positions, want.positions)) << threads << " threads, mesh " << k << " positions";
      EXPECT_TRUE(same_bytes(got.normals, want.normals)) << threads << " threads, mesh " << k << " normals";
      EXPECT_TRUE(same_bytes(got.colors, want.colors)) << threads << " threads, mesh " << k << " colours";
      EXPECT_TRUE(same_bytes(got.uv0, want.uv0)) << threads << " threads, mesh " << k << " coordinates";
      EXPECT_TRUE(same_bytes(got.index_list(), want.index_list())) << threads << " threads, mesh " << k << " indices";
      EXPECT_EQ(got.constants, want.constants) << threads << " threads, mesh " << k << " constants";
    }
    for (std::size_t k = 0; k < serial.marks.size(); ++k) {
      EXPECT_EQ(*pooled.w.get<engine::Visibility>(pooled.marks[k]), *serial.w.get<engine::Visibility>(serial.marks[k]))
          << threads << " threads, shadow entity " << k;
    }
  }
}

}  // namespace
