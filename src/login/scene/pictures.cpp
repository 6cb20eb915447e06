/*
 * Computes the page arrow pixel by pixel from the distance to two line strokes and stores it as an
 * image resource; separately, it cuts one fixed-size guild record out of a byte buffer after
 * checking its bounds.
 */
#include "login/scene/pictures.hpp"

#include "engine/asset/assets.hpp"
#include "net/wire.hpp"

#include <algorithm>
#include <cmath>

namespace orv::login {
namespace {

// Distance from p to the segment a→b (row, column pairs).
float segment_distance(float pr, float pc, float ar, float ac, float br, float bc) {
  float vr = br - ar, vc = bc - ac;
  // Clamping t to the segment gives the stroke round ends. The ends must differ, since the squared
  // length is the divisor.
  float t = std::clamp(((pr - ar) * vr + (pc - ac) * vc) / (vr * vr + vc * vc), 0.0f, 1.0f);
  float dr = pr - (ar + t * vr), dc = pc - (ac + t * vc);
  return std::sqrt(dr * dr + dc * dc);
}

std::uint8_t byte_of(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

}  // namespace

engine::ImageData select_arrow_pixels() {
  engine::ImageData image = engine::make_image(20, 34, engine::ImageFormat::rgba8);
  for (std::uint32_t r = 0; r < 34; ++r) {
    for (std::uint32_t c = 0; c < 20; ++c) {
      float pr = static_cast<float>(r) + 0.5f, pc = static_cast<float>(c) + 0.5f;
      // The two strokes meet at row 17, column 17, which is the tip.
      float d = std::min(segment_distance(pr, pc, 17, 17, 32, 3), segment_distance(pr, pc, 2, 3, 17, 17));
      // Opaque up to 1.6 pixels from the stroke, then fading to nothing at 2.6, which smooths the
      // edge.
      float a = std::clamp(2.6f - d, 0.0f, 1.0f);
      // Darkens downwards, from 255 in row 0 to about 148 in row 33.
      float grey = std::clamp(255.0f - 110.0f * static_cast<float>(r) / 34.0f, 0.0f, 255.0f);
      std::uint8_t* px = &image.pixels[(r * 20 + c) * 4];
      px[0] = px[1] = byte_of(grey);
      px[2] = byte_of(std::min(grey + 8.0f, 255.0f));
      px[3] = byte_of(a * 230.0f);
    }
  }
  return image;
}

void make_select_arrow(engine::World& world) {
  auto* images = world.get_resource_mut<engine::Assets<engine::Image>>();
  if (!images) return;
  engine::Image image = engine::image_from(select_arrow_pixels(), engine::TextureFormat::rgba8_srgb);
  world.insert_resource(SelectArrow{images->add(std::move(image))});
}

std::optional<GuildRecord> parse_guild_record(std::size_t index, std::span<const std::uint8_t> buffer) {
  constexpr std::size_t kHead = 8, kRecord = 41;
  // Bounds index before the multiplication, so start cannot overflow. One index past the end still
  // gets through and fails the next check: with 90 bytes, index 2 passes here, but start is 90 and
  // no bytes are left.
  if (index > (buffer.size() - std::min(buffer.size(), kHead)) / kRecord) return std::nullopt;
  std::size_t start = kHead + kRecord * index;
  if (buffer.size() < start || buffer.size() - start < kRecord) return std::nullopt;
  auto record = buffer.subspan(start, kRecord);
  GuildRecord out;
  out.first = record[0];
  for (std::size_t i = 0; i < 32; ++i) {
    // A byte 0xA3 gives the cells 10 and 3.
    out.cells[2 * i] = record[1 + i] >> 4;
    out.cells[2 * i + 1] = record[1 + i] & 0x0F;
  }
  out.name = net::string_from_field(record, 33, 8);
  return out;
}

}  // namespace orv::login
