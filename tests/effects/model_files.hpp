#pragma once
// A game-data folder of its own for each test (ORV_DATA points at it) with small generated models
// and textures, and the asset stores an effect spawner works with.
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/scene.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/world.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/ozj_writer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace effects_test {

namespace fs = std::filesystem;

// A flat square of the given side on bone 0, facing +z, its texture named `texture`.
inline orv::fixtures::FxMesh square(std::string texture, glm::vec3 centre, float side) {
  orv::fixtures::FxMesh m;
  const float h = side / 2.0f;
  m.vertices = {{0, centre + glm::vec3(-h, -h, 0)}, {0, centre + glm::vec3(h, -h, 0)},
                {0, centre + glm::vec3(h, h, 0)}, {0, centre + glm::vec3(-h, h, 0)}};
  m.normals = {{0, {0, 0, 1}}};
  m.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  m.triangles = {{3, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 1, 2, 0}}, {3, {0, 2, 3, 0}, {0, 0, 0, 0}, {0, 2, 3, 0}}};
  m.texture = std::move(texture);
  return m;
}

// One bone at the origin, one action of one key, and the given meshes.
inline orv::fixtures::FxModel model_of(std::vector<orv::fixtures::FxMesh> meshes) {
  orv::fixtures::FxModel model;
  model.meshes = std::move(meshes);
  model.actions = {{1, false, {}}};
  orv::fixtures::FxBone bone;
  bone.keys = {{orv::fixtures::FxKey{}}};
  model.bones = {bone};
  return model;
}

inline std::vector<std::uint8_t> solid_rgba(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g,
                                            std::uint8_t b) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t i = 0; i < w * h; ++i) out.insert(out.end(), {r, g, b, 255});
  return out;
}

class DataFolder {
 public:
  DataFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(::testing::TempDir()) /
            ("orv_effects_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Data");
    setenv("ORV_DATA", (root_ / "Data").c_str(), 1);
    setenv("ORV_OVERLAY", (root_ / "Overlay").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "user").c_str(), 1);
    unsetenv("ORV_BUNDLE_DATA");
  }
  ~DataFolder() {
    unsetenv("ORV_DATA");
    unsetenv("ORV_OVERLAY");
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(root_);
  }
  fs::path data() const { return root_ / "Data"; }
  void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const fs::path path = data() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void model(const std::string& relative, const orv::fixtures::FxModel& m) const {
    write(relative, orv::fixtures::bmd_file_plain(m));
  }
  // A 4 x 4 texture of one colour.
  void texture(const std::string& relative, std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    write(relative, orv::fixtures::ozj_file(solid_rgba(4, 4, r, g, b), 4, 4, false));
  }
  // A white square texture of `side` texels.
  void white_texture(const std::string& relative, std::uint32_t side) const {
    write(relative, orv::fixtures::ozj_file(solid_rgba(side, side, 255, 255, 255), side, side, false));
  }

 private:
  fs::path root_;
};

// The stores of a headless test, and a world holding the effects scene.
struct Stores {
  engine::Assets<engine::Mesh> meshes;
  engine::Assets<engine::StandardMaterial> materials;
  engine::Assets<engine::Image> images;
  engine::Assets<orv::assets::AlphaTestMaterial> alpha_tested;
  orv::assets::Cache cache;
  orv::assets::AssetContext assets{meshes, materials, images, alpha_tested, cache};
};

// The world's stores that model spawners read (meshes, materials, images, the model cache).
inline void init_model_stores(engine::World& world) {
  world.init_resource<engine::Assets<engine::Mesh>>();
  world.init_resource<engine::Assets<engine::StandardMaterial>>();
  world.init_resource<engine::Assets<engine::Image>>();
  world.init_resource<engine::Assets<orv::assets::AlphaTestMaterial>>();
  world.init_resource<orv::assets::Cache>();
}

}  // namespace effects_test
