/*
 * Makes the images the full map shows: the world's picture, read from its file or generated from
 * the terrain attributes, and the overlay of the helper's roam area. Both start as upright grids,
 * go through `rotate_map_picture` to stand on a corner in a square of `kSide`, and end as handles
 * in `MiniMap`, where `changes` counts each replacement. `make_map_picture` and
 * `draw_roam_overlay` do nothing while the map is closed, and otherwise work only when the world
 * number or the roam key differs from the stored one.
 */
#include "mapview/map_picture.hpp"

#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "helper_core/helper.hpp"
#include "orv/bytes/chain_cipher.hpp"
#include "orv/images/oz_texture.hpp"
#include "orv/text.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "ui/panes.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::mapview {
namespace {

constexpr std::uint32_t kSide = 2048;
// Bytes in one mark record: 16 of fields, then 100 of name.
constexpr std::size_t kRecord = 116;

// Needs four bytes from `at` on. The top byte is widened to unsigned before its shift, since as an
// int a value of 0x80 or more would run into the sign bit.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

// Walks the output and looks up where each pixel comes from, so the result has no holes. The
// source's first row and column meet at the left corner; rows run down to the right, columns up to
// the right. At the output's centre m is about 0 and v about 565.7, so a and b are both about 128,
// the middle of the 256-tile grid.
std::vector<std::uint8_t> rotate_map_picture(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out(std::size_t{kSide} * kSide * 4, 0);
  const float k = static_cast<float>(width);
  const auto sample = [&](int r, int c, float w, float acc[4]) {
    if (r < 0 || c < 0 || r >= static_cast<int>(height) || c >= static_cast<int>(width)) return;
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(r) * width + static_cast<std::size_t>(c)) * 4];
    // Colour is weighted by alpha, so clear pixels lend no dark fringe. An opaque 200 blended half
    // and half with a clear pixel stays 200, at alpha 128.
    const float wa = w * p[3];
    acc[0] += wa * p[0], acc[1] += wa * p[1], acc[2] += wa * p[2], acc[3] += wa;
  };
  // Empty or short input gives a fully transparent picture of the usual size, and `sample` is
  // never reached.
  if (width == 0 || height == 0 || pixels.size() < std::size_t{width} * height * 4) return out;
  for (std::uint32_t row = 0; row < kSide; ++row)
    for (std::uint32_t col = 0; col < kSide; ++col) {
      const float m = (static_cast<float>(row) + 0.5f) * 0.5524272f - 565.6854f;
      const float v = (static_cast<float>(col) + 0.5f) * 0.5524272f;
      const float a = (m + v) / 4.4194174f, b = (v - m) / 4.4194174f;
      // One tile of margin lets the outer edge blend into nothing; beyond it the corners stay
      // transparent.
      if (a < -1.0f || a >= 257.0f || b < -1.0f || b >= 257.0f) continue;
      // Pixel centres lie at halves: a = 128 in a source 512 wide gives 255.5, an even blend of
      // rows 255 and 256.
      const float sr = a * k / 256.0f - 0.5f, sc = b * k / 256.0f - 0.5f;
      // Floor, not a plain cast: -0.5 must go to row -1, which `sample` skips, and a cast would
      // give 0.
      const int r0 = static_cast<int>(std::floor(sr)), c0 = static_cast<int>(std::floor(sc));
      const float fr = sr - static_cast<float>(r0), fc = sc - static_cast<float>(c0);
      float acc[4] = {0, 0, 0, 0};
      sample(r0, c0, (1 - fr) * (1 - fc), acc);
      sample(r0, c0 + 1, (1 - fr) * fc, acc);
      sample(r0 + 1, c0, fr * (1 - fc), acc);
      sample(r0 + 1, c0 + 1, fr * fc, acc);
      // Such a pixel would round to alpha 0 anyway, and skipping it keeps the division below away
      // from zero.
      if (acc[3] < 0.5f) continue;
      std::uint8_t* o = &out[(static_cast<std::size_t>(row) * kSide + col) * 4];
      for (int i = 0; i < 3; ++i) o[i] = static_cast<std::uint8_t>(std::clamp(std::lround(acc[i] / acc[3]), 0L, 255L));
      o[3] = static_cast<std::uint8_t>(std::clamp(std::lround(acc[3]), 0L, 255L));
    }
  return out;
}

// Draws each tile as 2 by 2 pixels, x down the rows and y along the columns. Attributes of 2 and
// up count as blocked and stay transparent.
std::vector<std::uint8_t> generated_map_source(std::span<const std::uint8_t> attributes) {
  const auto attr = [&](int x, int y) -> int {
    // Off the grid is blocked too, so open ground at the border gets an outline.
    if (x < 0 || y < 0 || x > 255 || y > 255) return 2;
    const std::size_t i = static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x);
    return i < attributes.size() ? attributes[i] : 2;  // past a short grid: blocked
  };
  // Rounds down for negatives: pixel -1 belongs to tile -1, off the grid, while -1 / 2 would give
  // tile 0.
  const auto floor_div = [](int a) { return a >= 0 ? a / 2 : -((1 - a) / 2); };
  std::vector<std::uint8_t> out(512 * 512 * 4, 0);
  for (int i = 0; i < 512; ++i)
    for (int j = 0; j < 512; ++j) {
      const int x = i / 2, y = j / 2, m = attr(x, y);
      if (m > 1) continue;
      std::uint8_t* o = &out[(static_cast<std::size_t>(i) * 512 + static_cast<std::size_t>(j)) * 4];
      bool edge = false;
      // Looks at neighbouring pixels, not tiles, so the outline is one pixel thick. With tile 6
      // blocked, pixel 11 of tile 5 is edge, as pixel 12 is in tile 6, but pixel 10 is not.
      for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) edge = edge || attr(floor_div(i + di), floor_div(j + dj)) >= 2;
      if (edge) o[0] = 208, o[1] = 240, o[2] = 240, o[3] = 224;
      else if (m == 1) continue;  // the safe zone stays clear
      else if (j % 2 == 0) o[0] = 102, o[1] = 116, o[2] = 117, o[3] = 234;
      else o[3] = 234;
    }
  return out;
}

std::vector<MapMark> read_marks_file(std::span<const std::uint8_t> bytes, const std::optional<bmd::XorKey>& key) {
  std::vector<MapMark> marks;
  if (!key) return marks;
  // Whole records only: 250 bytes give two marks and the last 18 are left out.
  for (std::size_t at = 0; at + kRecord <= bytes.size(); at += kRecord) {
    std::vector<std::uint8_t> rec(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + kRecord));
    bmd::xor3(rec, *key, 0);
    MapMark m;
    m.gate = rec[0] == 2;
    // Half a tile on, to the tile's middle: 120 becomes 120.5.
    m.pos = {static_cast<float>(le32(rec, 4)) + 0.5f, static_cast<float>(le32(rec, 8)) + 0.5f};
    m.rotation = static_cast<float>(le32(rec, 12));
    m.name = orv::lossy_utf8(orv::until_nul(std::span<const std::uint8_t>(rec).subspan(16, 100)));
    marks.push_back(std::move(m));
  }
  return marks;
}

std::vector<std::uint8_t> roam_overlay_source(std::span<const std::uint8_t> mask) {
  const auto at = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x > 255 || y > 255) return -1;
    const std::size_t i = static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x);
    return i < mask.size() ? mask[i] : -1;
  };
  std::vector<std::uint8_t> out(512 * 512 * 4, 0);
  for (int i = 0; i < 512; ++i)
    for (int j = 0; j < 512; ++j) {
      const int x = i / 2, y = j / 2;
      if (at(x, y) <= 0) continue;
      bool inner = true;
      // Compares whole tiles here, so the border is two pixels wide. A tile is inner only if all
      // eight neighbours are exactly 1; off the grid reads as -1, so the area also gets a border
      // at the map's edge.
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if ((dx || dy) && at(x + dx, y + dy) != 1) inner = false;
      std::uint8_t* o = &out[(static_cast<std::size_t>(i) * 512 + static_cast<std::size_t>(j)) * 4];
      if (inner) o[0] = 240, o[1] = 150, o[2] = 70, o[3] = 56;
      else o[0] = 255, o[1] = 160, o[2] = 70, o[3] = 235;
    }
  return out;
}

namespace {

// `pixels` must fill the whole square, 16,777,216 bytes, and is moved along rather than copied.
engine::Handle<engine::Image> map_image_asset(engine::World& world, std::vector<std::uint8_t> pixels) {
  engine::Image image = engine::image_from(engine::ImageData{kSide, kSide, engine::ImageFormat::rgba8, std::move(pixels)},
                                           engine::TextureFormat::rgba8_srgb);
  image.keep_pixels = false;
  return world.init_resource<engine::Assets<engine::Image>>().add(std::move(image));
}

}  // namespace

void draw_roam_overlay(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* terrain = world.get_resource<world::TerrainMap>();
  if (!panes || !panes->is_open("map") || !terrain) return;
  std::optional<RoamKey> key;
  const helper::RoamPlan* plan = nullptr;
  // Only a plan that has a mask and belongs to the terrain now loaded counts; `plan` is set
  // exactly when `key` is.
  if (const auto* h = world.get_resource<helper::Helper>(); h && h->roam_plan && h->roam_plan->mask && h->roam_plan->map == terrain->record.map) {
    plan = &*h->roam_plan;
    key = RoamKey{plan->map, plan->centre.first, plan->centre.second, plan->size};
  }
  // Two empty keys match as well, so no plan and no overlay means no work. When a plan goes away
  // the keys differ, and the overlay is cleared below. The mask itself is not compared; map,
  // centre and size stand for it.
  if (key == world.resource<MiniMap>().overlay_key) return;
  std::optional<engine::Handle<engine::Image>> overlay;
  if (key) overlay = map_image_asset(world, rotate_map_picture(roam_overlay_source(*plan->mask), 512, 512));
  MiniMap& mini = world.resource_mut<MiniMap>();
  ++mini.changes;
  mini.overlay_key = key;
  mini.overlay = std::move(overlay);
  if (key) ORV_LOG(info, kLog, "mapview: roam area round {} drawn", key->x);
}

void make_map_picture(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* terrain = world.get_resource<world::TerrainMap>();
  if (!panes || !panes->is_open("map") || !terrain) return;
  const std::int32_t w = world_number(world);
  if (w == world.resource<MiniMap>().map) return;
  std::vector<std::uint8_t> source;
  std::uint32_t side_w = 512, side_h = 512;
  bool generated = true;
  // These two worlds use the generated picture without looking for a file. For the others, a file
  // that cannot be read or has no width leads there too.
  if (w != 34 && w != 3) {
    if (auto pic = oz::read_oz_texture(paths::data_dir() / fmt::format("World{}", w) / "mini_map.OZT"); pic && pic->width > 0) {
      source = std::move(pic->pixels);
      side_w = pic->width, side_h = pic->height;
      generated = false;
    }
  }
  if (generated) source = generated_map_source(terrain->terrain.attributes);
  engine::Handle<engine::Image> picture = map_image_asset(world, rotate_map_picture(source, side_w, side_h));
  const auto file = paths::resolve_data_file(paths::data_dir() / "Local" / "Eng" / "Minimap" / fmt::format("Minimap_World{}_eng.bmd", w));
  // An unreadable marks file costs only the marks; the picture is still shown.
  std::vector<MapMark> marks = file.ok() ? read_marks_file(file.bytes, bmd::data_xor_key_from_settings()) : std::vector<MapMark>{};
  ORV_LOG(info, kLog, "mapview: World{} {} ({} marks)", w, generated ? "generated" : "mini_map", marks.size());
  MiniMap& mini = world.resource_mut<MiniMap>();
  mini.picture = std::move(picture);
  mini.file_marks = std::move(marks);
  // Recorded even when the file was missing, so the costly work is not tried again each frame,
  // only when the world number changes.
  mini.map = w;
  mini.generated = generated;
  ++mini.changes;
}

}  // namespace orv::mapview
