// Texture loading on generated files: an interface OZJ with its high-resolution copy, the same
// enlarged three times without one, a model texture, an OZT, and a cached request.
#include "assets/shading/textures.hpp"

#include "engine/image/codec.hpp"
#include "fixtures/ozj_writer.hpp"

#include "fixtures/ozt_writer.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Times texture loading from files generated on the first call of root(), which also points the
// environment at them. The pixel benchmarks decode one file again and again through
// texture_pixels, while the last one asks load_texture for a texture its cache already holds. Each
// benchmark calls root() before its timed loop, so making the files is not measured.
void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A smooth picture with some detail and a soft alpha edge.
std::vector<std::uint8_t> picture(std::uint32_t w, std::uint32_t h) {
  // The width is widened first, so the product is taken in std::size_t and not in 32 bits.
  std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
      // Ramps from 0 up to just under 255: at width 256 the last column gives 255 * 255 / 256 =
      // 254.
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      // The product of sine and cosine stays within -1 and 1, so the value lies between 1 and 255
      // and fits a byte.
      p[2] = static_cast<std::uint8_t>(128 + 127 * std::sin(0.2 * x) * std::cos(0.15 * y));
      // Alpha climbs 0, 32, 64 up to 224 over the first eight columns and is 255 from there on.
      p[3] = static_cast<std::uint8_t>(x < 8 ? x * 32 : 255);
    }
  }
  return px;
}


// A data folder and an hd folder with the files, made once.
const fs::path& root() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("orv_bench_assets_" + std::to_string(::getpid()));
    const auto small = picture(256, 256);
    const auto jpeg = orv::fixtures::ozj_file(small, 256, 256, false, orv::fixtures::OzjPayload::jpeg);
    // The same JPEG bytes go under both interface names; only with_hd gets a PNG below, so that is
    // the whole difference between the two interface benchmarks.
    write_file(d / "Data/Interface/with_hd.OZJ", jpeg);
    write_file(d / "Data/Interface/enlarged.OZJ", jpeg);
    write_file(d / "Data/Item/model.OZJ", jpeg);
    write_file(d / "Data/Item/model.OZT", orv::fixtures::ozt_file(small, 256, 256));
    const auto big = picture(768, 768);
    // This path has to agree with XDG_DATA_HOME below, which names the user folder above it.
    write_file(d / "user/orv-client/hd/Interface/with_hd.png",
               engine::encode_png(engine::ImageData{768, 768, engine::ImageFormat::rgba8, big}).bytes);
    // The final 1 overwrites values already set by the caller, so a developer's own data or hd
    // folder does not slip into the measurement.
    setenv("ORV_DATA", (d / "Data").c_str(), 1);
    setenv("ORV_OVERLAY", (d / "Overlay").c_str(), 1);
    setenv("XDG_DATA_HOME", (d / "user").c_str(), 1);
    std::atexit([] { fs::remove_all(root()); });
    return d;
  }();
  return dir;
}

void texture_pixels_bench(benchmark::State& state, const char* relative, bool nearest) {
  const fs::path path = root() / "Data" / relative;
  for (auto _ : state) {
    auto pixels = orv::assets::texture_pixels(path, nearest, false);
    // A failed load aborts, since a fast failure would otherwise pass for a very good time.
    if (!pixels) std::abort();
    benchmark::DoNotOptimize(pixels->image.pixels.data());
  }
}
BENCHMARK_CAPTURE(texture_pixels_bench, interface_ozj_with_hd_png, "Interface/with_hd.OZJ", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture_pixels_bench, interface_ozj_enlarged, "Interface/enlarged.OZJ", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture_pixels_bench, model_ozj, "Item/model.OZJ", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(texture_pixels_bench, model_ozt, "Item/model.OZT", true)->Unit(benchmark::kMillisecond);

void cached_load_texture_bench(benchmark::State& state) {
  const fs::path path = root() / "Data/Item/model.OZJ";
  engine::Assets<engine::Mesh> meshes;
  engine::Assets<engine::StandardMaterial> materials;
  engine::Assets<engine::Image> images;
  engine::Assets<orv::assets::AlphaTestMaterial> alpha_tested;
  orv::assets::Cache cache;
  orv::assets::AssetContext ctx{meshes, materials, images, alpha_tested, cache};
  // The first request does the real loading outside the timing. The loop then repeats exactly the
  // same arguments on the same context, so it meets the entry made here.
  if (!orv::assets::load_texture(ctx, path, true)) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(orv::assets::load_texture(ctx, path, true));
}
BENCHMARK(cached_load_texture_bench);

}  // namespace
