/*
 * Gives a test a private folder tree and a way to read back what the asset code made of it. The
 * byte builders return file contents in memory, write_file puts them under data() or hd(), and the
 * test then loads through ctx. image(), material() and px() look the resulting handles up in the
 * stores. The folders are announced through process-wide environment variables, so SetUp must run
 * before asset code looks for its data.
 */
#pragma once
// A game-data folder, an overlay and a high-resolution folder of the test's own, the asset stores
// and Cache with an AssetContext over them, texture file writers and a log capture.
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "engine/image/codec.hpp"
#include "engine/log/log.hpp"
#include "fixtures/ozj_writer.hpp"
#include "fixtures/ozt_writer.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace assets_test {

namespace fs = std::filesystem;

// An uncompressed OZT of RGBA pixels given top row first (taking a vector, so tests can pass a
// brace list of bytes).
inline std::vector<std::uint8_t> ozt_file(const std::vector<std::uint8_t>& rgba, std::uint16_t w, std::uint16_t h) {
  return orv::fixtures::ozt_file(rgba, w, h);
}

// The parent folders come first because ofstream does not create them. The temporary stream closes
// at the end of its statement, so the bytes are on disk when the caller goes on to load the file.
inline void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// w x h RGBA pixels of one colour.
inline std::vector<std::uint8_t> solid(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g,
                                       std::uint8_t b, std::uint8_t a = 255) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t i = 0; i < w * h; ++i) out.insert(out.end(), {r, g, b, a});
  return out;
}


inline std::vector<std::uint8_t> ozj_file(const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h) {
  return orv::fixtures::ozj_file(rgba, w, h, false);
}

inline std::vector<std::uint8_t> png_file(const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h) {
  return engine::encode_png(engine::ImageData{w, h, engine::ImageFormat::rgba8, rgba}).bytes;
}

// JPEG is lossy and has no alpha channel, so pixels read back may differ a little from rgba.
inline std::vector<std::uint8_t> jpeg_file(const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h) {
  return engine::encode_jpeg(engine::ImageData{w, h, engine::ImageFormat::rgba8, rgba}, 95).bytes;
}

// Log lines of the assets module.
struct Lines {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;
  // The layer captures this, so the object has to stay in place until remove_layer; the mutex
  // member already rules out copies and moves.
  Lines() {
    engine::log::init({});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target != "orv_client::assets") return;
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~Lines() { engine::log::remove_layer(id); }
  std::size_t count(std::string_view part) {
    std::lock_guard lock(mutex);
    std::size_t n = 0;
    // Counts lines, not occurrences: a line holding the part twice still adds 1.
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

class AssetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id, suite and test name together keep parallel test processes and the tests of one
    // run out of each other's folders.
    root = fs::path(::testing::TempDir()) /
           ("orv_assets_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Data");
    fs::create_directories(root / "user/orv-client/hd");
    setenv("ORV_DATA", (root / "Data").c_str(), 1);
    // The Overlay folder is named but not created, so an overlay exists just for tests that write
    // a file into it.
    setenv("ORV_OVERLAY", (root / "Overlay").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
    unsetenv("ORV_BUNDLE_DATA");
  }
  void TearDown() override {
    unsetenv("ORV_DATA");
    unsetenv("ORV_OVERLAY");
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
  }

  fs::path data() const { return root / "Data"; }
  fs::path hd() const { return root / "user/orv-client/hd"; }

  const engine::Image& image(const engine::Handle<engine::Image>& h) {
    const engine::Image* i = images.get(h);
    EXPECT_NE(i, nullptr);
    static const engine::Image none;
    return i ? *i : none;
  }
  const engine::StandardMaterial& material(const orv::assets::StandardMaterialHandle& h) {
    const engine::StandardMaterial* m = materials.get(h);
    EXPECT_NE(m, nullptr);
    static const engine::StandardMaterial none;
    return m ? *m : none;
  }
  // RGBA of pixel i of an image.
  std::vector<int> px(const engine::Handle<engine::Image>& h, std::size_t i = 0) {
    const auto& p = image(h).data.pixels;
    // Pixel 1 takes bytes 4 to 7 and so needs 8; a smaller image gives an empty vector, which
    // fails the comparison instead of reading past the end.
    if (p.size() < (i + 1) * 4) return {};
    return {p[i * 4], p[i * 4 + 1], p[i * 4 + 2], p[i * 4 + 3]};
  }

  fs::path root;
  engine::Assets<engine::Mesh> meshes;
  engine::Assets<engine::StandardMaterial> materials;
  engine::Assets<engine::Image> images;
  engine::Assets<orv::assets::AlphaTestMaterial> alpha_tested;
  orv::assets::Cache cache;
  // Stays below the members it is built from, as members are initialised in declaration order.
  orv::assets::AssetContext ctx{meshes, materials, images, alpha_tested, cache};
};

}  // namespace assets_test
