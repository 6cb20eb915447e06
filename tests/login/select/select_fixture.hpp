/*
 * Gives a test a temporary game-data folder and a bare world whose systems read from it. SetUp
 * points the data variables at the folder and puts empty stores into the world; the write helpers
 * then add files, run executes one system, and material and mesh look up what it made. Files have
 * to be written before the system that loads them runs.
 */
#pragma once
// A bare world with the asset stores, the asset cache and a clock, over a game-data folder of the
// test's own; systems of the login scenes run on it one at a time.
#include "support/log_capture.hpp"
#include "assets/cache.hpp"
#include "assets/shading/material_extensions.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/ozj_writer.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace select_test {

namespace fs = std::filesystem;

// Log lines of every target, kept while the fixture lives.
using Lines = orv::test::LogCapture;

class SceneWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    root = fs::path(::testing::TempDir()) /
           ("orv_select_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Data");
    ::setenv("ORV_DATA", (root / "Data").c_str(), 1);
    ::setenv("ORV_OVERLAY", (root / "Overlay").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
    ::unsetenv("ORV_BUNDLE_DATA");
    w.insert_resource(engine::Assets<engine::Mesh>{});
    w.insert_resource(engine::Assets<engine::StandardMaterial>{});
    w.insert_resource(engine::Assets<engine::Image>{});
    w.insert_resource(engine::Assets<orv::assets::AlphaTestMaterial>{});
    w.insert_resource(orv::assets::Cache{});
    w.insert_resource(engine::Time{});
  }
  void TearDown() override {
    ::unsetenv("ORV_DATA");
    ::unsetenv("ORV_OVERLAY");
    fs::remove_all(root);
  }

  void run(void (*system)(engine::World&)) {
    system(w);
    // Spawns and removals queued as commands take effect here, so the queries after run see them.
    w.flush();
  }
  void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = root / "Data" / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // A 4 x 4 texture of one colour.
  void write_texture(const std::string& relative) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {200, 150, 100, 255});
    write(relative, orv::fixtures::ozj_file(rgba, 4, 4, false));
  }
  // A 4 x 4 uncompressed OZT (with alpha) of one colour.
  void write_ozt(const std::string& relative) {
    std::vector<std::uint8_t> f(22, 0);
    // A TGA header placed from byte 4 on: type 2 (uncompressed true colour) at 4 + 2, the width at
    // 4 + 12, the height at 4 + 14 and 32 bits per pixel at 4 + 16.
    f[6] = 2;
    f[16] = 4;
    f[18] = 4;
    f[20] = 32;
    for (int i = 0; i < 16; ++i) f.insert(f.end(), {100, 150, 200, 255});
    write(relative, f);
  }
  const engine::StandardMaterial& material(const engine::Handle<engine::StandardMaterial>& h) {
    static const engine::StandardMaterial none;
    const auto* m = w.resource<engine::Assets<engine::StandardMaterial>>().get(h);
    // A missing material fails the test without ending it; the empty static stands in, so the
    // caller still gets a valid reference.
    EXPECT_NE(m, nullptr);
    return m ? *m : none;
  }
  const engine::Mesh& mesh(const engine::Handle<engine::Mesh>& h) {
    static const engine::Mesh none;
    const auto* m = w.resource<engine::Assets<engine::Mesh>>().get(h);
    EXPECT_NE(m, nullptr);
    return m ? *m : none;
  }

  fs::path root;
  engine::World w;
  // Declared after the world and so destroyed before it.
  Lines log;
};

}  // namespace select_test
