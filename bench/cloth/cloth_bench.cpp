// The cloth of a crowd: characters each wearing the four cloth rows a class-5 character in the robe
// and without armour wears (180 vertices, about 700 links).
//
//   BM_ClothPieces/<wearers>   the substeps and the mesh writes alone
//   BM_ClothSystem/<wearers>   cloth_system in a world: posing, choosing, simulating, writing
#include "actors/actor.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "cloth/cloth.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/models/posing.hpp"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>

namespace {

using namespace orv::cloth;
namespace bmd = orv::bmd;

// Measures cloth on a crowd that stands still, once by calling the cloth functions directly and
// once through cloth_system in a small world. Both use the same generated skeleton, 40 bones with
// a single key each and no meshes, so a pose never changes and costs little. The direct benchmark
// builds pieces, poses and meshes up front and times only simulating and writing; the other leaves
// the building to a first, untimed run of the system. In both, time advances by a sixtieth of a
// second per iteration.
bmd::SharedBmd skeleton() {
  auto model = std::make_shared<bmd::BmdModel>();
  model->actions.push_back({1, false, 0});
  for (int i = 0; i < 40; ++i) {
    bmd::BmdBone bone;
    bone.keys.push_back({glm::vec3(0, 0, 10.0f * static_cast<float>(i)), glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(std::move(bone));
  }
  return model;
}

void BM_ClothPieces(benchmark::State& state) {
  const auto wearers = static_cast<std::size_t>(state.range(0));
  const bmd::SharedBmd model = skeleton();
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*model, 0, 0.0f);
  // The three lists run in parallel: entry i of each belongs to the same cloth row, and the timed
  // loop relies on that.
  struct Wearer {
    glm::mat4 place;
    std::vector<ClothPiece> pieces;
    std::vector<ClothPose> poses;
    std::vector<engine::Mesh> meshes;
  };
  std::vector<Wearer> crowd(wearers);
  for (std::size_t w = 0; w < wearers; ++w) {
    crowd[w].place = glm::translate(glm::mat4(1.0f), glm::vec3(100.0f * static_cast<float>(w), 0, 0));
    for (const std::size_t row : {0u, 1u, 2u, 3u}) {
      const ClothSpec& spec = cloth_specs()[row];
      // Column 3 of a bone's matrix is its translation, so the piece is built from the position of
      // the bone it hangs on.
      crowd[w].pieces.push_back(build_cloth_piece(spec, glm::vec3(bones[spec.attach_bone][3]), crowd[w].place, 1.0f));
      // The top line and colliders are worked out once, with the wearer's place included, and
      // reused in every iteration. This keeps posing out of the timing.
      crowd[w].poses.push_back({cloth_top_line(spec, bones[spec.attach_bone], crowd[w].place),
                                cloth_colliders_world(spec.colliders, bones, crowd[w].place), {0, 1, 0}});
      crowd[w].meshes.push_back(cloth_grid_mesh(spec.columns, spec.rows));
    }
  }
  ClothWind wind;
  double elapsed = 0.0;
  for (auto _ : state) {
    elapsed += 1.0 / 60.0;
    // Made once per frame and shared by all pieces, so the whole crowd moves under the same wind
    // and pulse.
    const ClothFrame frame = begin_cloth_frame(wind, 1.0f / 60.0f, elapsed, 0);
    for (Wearer& w : crowd) {
      // Takes the simulated points from the world back to the wearer's own space for the mesh; for
      // wearer 3 that undoes a shift of 300 along x. One inverse serves all four pieces.
      const glm::mat4 inverse = glm::inverse(w.place);
      for (std::size_t i = 0; i < w.pieces.size(); ++i) {
        simulate_cloth_piece(w.pieces[i], w.poses[i], frame, wind);
        write_cloth_mesh(w.pieces[i], inverse, 1.0f, frame.pulse, w.meshes[i]);
      }
    }
    benchmark::DoNotOptimize(crowd.front().meshes.front().positions.data());
  }
  // An item is one wearer for one frame, so the rates for 50 and 200 wearers can be compared
  // directly.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(wearers));
}
BENCHMARK(BM_ClothPieces)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ClothSystem(benchmark::State& state) {
  engine::log::init({.filter = "warn"});
  // Points the data folder at a path that should not exist, so the result does not depend on game
  // files on the machine. It is set before the cache is made and cleared after the last run.
  setenv("ORV_DATA", "/nonexistent-orv-bench-data", 1);
  engine::World world;
  world.insert_resource(engine::Assets<engine::Mesh>{});
  world.insert_resource(engine::Assets<engine::StandardMaterial>{});
  world.insert_resource(engine::Assets<engine::Image>{});
  world.insert_resource(engine::Assets<orv::assets::AlphaTestMaterial>{});
  world.insert_resource(orv::assets::Cache{});
  engine::Time time;
  time.delta_secs = 1.0f / 60.0f;
  world.insert_resource(time);
  const bmd::SharedBmd model = skeleton();
  for (std::int64_t w = 0; w < state.range(0); ++w) {
    orv::actors::Actor actor;
    actor.kind = orv::actors::ActorKind::Player;
    // No cloth row is named here, unlike in BM_ClothPieces: the system has to choose the rows from
    // the actor and the look of its parts.
    actor.body = 5;
    orv::assets::Animated animated{.model = model};
    orv::assets::ModelPart robe{.model = model};
    robe.look.item = orv::ItemKind{13, 30};
    animated.parts.push_back(robe);
    world.spawn(std::move(actor), std::move(animated),
                engine::Transform::from_xyz(100.0f * static_cast<float>(w), 0, 0), engine::GlobalTransform{});
  }
  world.run_system(cloth_system);  // builds the pieces
  for (auto _ : state) {
    engine::Time& t = world.resource_mut<engine::Time>();
    // The sum is kept in double and only then narrowed, so rounding does not build up in the float
    // over many iterations. The step itself stays as set before the loop.
    t.elapsed_secs_f64 += 1.0 / 60.0;
    t.elapsed_secs = static_cast<float>(t.elapsed_secs_f64);
    world.run_system(cloth_system);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  unsetenv("ORV_DATA");
}
BENCHMARK(BM_ClothSystem)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
