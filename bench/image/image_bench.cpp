// Texture-loading costs: decoding a large JPEG, and the 3x interface enlargement.
#include "engine/image/codec.hpp"
#include "engine/image/resample.hpp"

#include <benchmark/benchmark.h>

namespace {

// Fills a synthetic RGBA picture and feeds it to three benchmarks: JPEG decoding, a bare Lanczos
// upscale, and the full enlargement chain. The source is prepared once, before timing starts. Each
// result's pixel pointer is handed to the benchmark library so the work can't be optimised away.
engine::ImageData picture(std::uint32_t w, std::uint32_t h) {
  engine::ImageData image = engine::make_image(w, h, engine::ImageFormat::rgba8);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &image.pixels[(std::size_t{y} * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x ^ y);
      p[1] = static_cast<std::uint8_t>(x * 3 + y);
      p[2] = static_cast<std::uint8_t>((x / 16 + y / 16) % 2 ? 220 : 30);
      // Alpha stays between 192 and 255, so the picture is partly transparent but has no zero
      // alpha to divide by.
      p[3] = static_cast<std::uint8_t>(255 - (x + y) % 64);
    }
  return image;
}

void BM_DecodeJpeg1024(benchmark::State& state) {
  const std::vector<std::uint8_t> jpg = engine::encode_jpeg(picture(1024, 1024), 85).bytes;
  for (auto _ : state) {
    engine::DecodeResult decoded = engine::decode_image(jpg);
    benchmark::DoNotOptimize(decoded.image->pixels.data());
  }
  // Counts decoded RGBA bytes, 4,194,304 per iteration, not the size of the JPEG.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1024 * 1024 * 4);
}
BENCHMARK(BM_DecodeJpeg1024)->Unit(benchmark::kMillisecond);

void BM_Lanczos3Upscale256x3(benchmark::State& state) {
  const engine::ImageData src = picture(256, 256);
  for (auto _ : state) {
    engine::ImageData out = engine::resize_lanczos3(src, 768, 768);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_Lanczos3Upscale256x3)->Unit(benchmark::kMillisecond);

// The whole interface enlargement: premultiply, Lanczos 3x, unsharp mask, unpremultiply.
void BM_InterfaceEnlarge256(benchmark::State& state) {
  const engine::ImageData src = picture(256, 256);
  for (auto _ : state) {
    // Premultiplying changes the image in place, so each iteration needs a fresh copy, and that
    // copy is part of the measured time.
    engine::ImageData work = src;
    engine::premultiply_alpha(work);
    engine::ImageData big = engine::unsharp_mask(engine::resize_lanczos3(work, 768, 768), 1.2f, 1.0f, 2);
    engine::unpremultiply_alpha(big);
    benchmark::DoNotOptimize(big.pixels.data());
  }
}
BENCHMARK(BM_InterfaceEnlarge256)->Unit(benchmark::kMillisecond);

}  // namespace
