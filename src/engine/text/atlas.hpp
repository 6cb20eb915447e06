#pragma once
// Glyph atlas: R8 coverage pages packed with a skyline packer. Glyphs are keyed by face, glyph,
// pixel size and horizontal subpixel bucket. Each page remembers the rectangle changed since the
// renderer last took it. When every page is full, a new page is added (up to max_pages), else the
// least recently used page is cleared; `epoch` then changes so held layouts look their cells up
// again (ensure_cells in layout.hpp).
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine::text {

inline constexpr std::uint32_t kSubpixelBuckets = 4;

struct GlyphKey {
  std::uint32_t face = 0;    // FontFace uid
  std::uint32_t glyph = 0;   // glyph index in the face
  std::uint32_t size = 0;    // pixel size in 1/64 px
  std::uint8_t subpixel = 0; // 0 .. kSubpixelBuckets-1: quarter-pixel horizontal shift
  std::uint8_t synthetic_bold = 0;
  friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& k) const noexcept {
    std::uint64_t h = k.face;
    h = h * 0x9E3779B97F4A7C15ull + k.glyph;
    h = h * 0x9E3779B97F4A7C15ull + k.size;
    h = h * 0x9E3779B97F4A7C15ull + (std::uint64_t{k.subpixel} << 1 | k.synthetic_bold);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

struct AtlasRect {
  std::uint32_t x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

// Where a glyph's coverage sits and how it hangs from the pen position. w == 0: nothing to draw.
struct AtlasCell {
  std::uint16_t page = 0;
  std::uint16_t x = 0, y = 0, w = 0, h = 0;
  std::int16_t left = 0;  // bitmap's left edge right of the pen's pixel
  std::int16_t top = 0;   // bitmap's top edge above the baseline
  friend bool operator==(const AtlasCell&, const AtlasCell&) = default;
};

// Bottom-left skyline packing into a fixed rectangle.
struct SkylinePacker {
  struct Segment {
    std::uint32_t x, y, w;
  };
  std::uint32_t width = 0, height = 0;
  std::vector<Segment> skyline;
};
SkylinePacker make_packer(std::uint32_t width, std::uint32_t height);
std::optional<AtlasRect> pack(SkylinePacker& packer, std::uint32_t w, std::uint32_t h);

struct AtlasConfig {
  std::uint32_t page_size = 1024;
  std::uint32_t max_pages = 4;
  std::uint32_t padding = 1;  // empty pixels right of and below each glyph, for filtering
};

struct AtlasPage {
  std::vector<std::uint8_t> pixels;  // page_size * page_size, row-major, one byte per pixel
  SkylinePacker packer;
  std::optional<AtlasRect> dirty;  // changed since take_dirty_regions
  std::uint64_t last_used = 0;     // atlas frame of the latest lookup
};

struct GlyphAtlas {
  AtlasConfig config;
  std::vector<AtlasPage> pages;
  std::unordered_map<GlyphKey, AtlasCell, GlyphKeyHash> cells;
  std::uint64_t epoch = 0;  // changes when a page is cleared
  std::uint64_t frame = 0;
};

GlyphAtlas make_atlas(AtlasConfig config = {});

// Once per frame before text is prepared: pages used in the current frame are never cleared.
void atlas_begin_frame(GlyphAtlas& atlas);

const AtlasCell* find_glyph(GlyphAtlas& atlas, const GlyphKey& key);

// Copies a coverage bitmap (rows of `pitch` bytes) into the atlas. A glyph too big for a page
// is stored as an empty cell (nothing drawn) rather than failing.
AtlasCell insert_glyph(GlyphAtlas& atlas, const GlyphKey& key, std::uint32_t w, std::uint32_t h,
                       const std::uint8_t* coverage, std::uint32_t pitch, std::int16_t left, std::int16_t top);

struct DirtyRegion {
  std::uint32_t page = 0;
  AtlasRect rect;
};
// The rectangles to upload since the last call (whole pages when new or cleared); clears them.
std::vector<DirtyRegion> take_dirty_regions(GlyphAtlas& atlas);

}  // namespace engine::text
