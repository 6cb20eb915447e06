/*
 * Packs glyph coverage bitmaps into square one-byte-per-pixel pages and remembers where each one
 * went. After atlas_begin_frame, find_glyph looks a glyph up and insert_glyph serves a miss: it
 * finds room through the skyline packer, copies the rows and widens the page's dirty rectangle.
 * take_dirty_regions then hands those rectangles over and resets them. Lookups and inserts stamp
 * the page with the frame counter, which decides what page is cleared when space runs out.
 */
#include "engine/text/atlas.hpp"

#include "engine/log/log.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine::text {

namespace {

// Pages past max_pages are only added when every page is in use this very frame.
constexpr std::uint32_t kHardPageLimit = 16;

void mark_dirty(AtlasPage& page, const AtlasRect& rect) {
  if (!page.dirty) {
    page.dirty = rect;
    return;
  }
  AtlasRect& d = *page.dirty;
  // The far edges are taken before x and y move, as they need the old origin. {10,10,5,5} joined
  // with {20,8,4,4} has far edges 24 and 15, which gives {10,8,14,7}.
  const std::uint32_t x1 = std::max(d.x + d.w, rect.x + rect.w);
  const std::uint32_t y1 = std::max(d.y + d.h, rect.y + rect.h);
  d.x = std::min(d.x, rect.x);
  d.y = std::min(d.y, rect.y);
  d.w = x1 - d.x;
  d.h = y1 - d.y;
}

AtlasPage new_page(const AtlasConfig& config, std::uint64_t frame) {
  AtlasPage page;
  page.pixels.assign(std::size_t{config.page_size} * config.page_size, 0);
  page.packer = make_packer(config.page_size, config.page_size);
  page.dirty = AtlasRect{0, 0, config.page_size, config.page_size};
  page.last_used = frame;
  return page;
}

void clear_page(GlyphAtlas& atlas, std::uint32_t index) {
  AtlasPage& page = atlas.pages[index];
  std::fill(page.pixels.begin(), page.pixels.end(), std::uint8_t{0});
  page.packer = make_packer(atlas.config.page_size, atlas.config.page_size);
  page.dirty = AtlasRect{0, 0, atlas.config.page_size, atlas.config.page_size};
  // Empty cells (w == 0) carry page 0 without owning pixels there, so clearing page 0 must not
  // drop them.
  std::erase_if(atlas.cells, [&](const auto& entry) { return entry.second.w != 0 && entry.second.page == index; });
  ++atlas.epoch;
}

// A page with room for w x h: an existing one, a new one, or a cleared least recently used one.
std::optional<std::pair<std::uint32_t, AtlasRect>> find_room(GlyphAtlas& atlas, std::uint32_t w, std::uint32_t h) {
  for (std::uint32_t i = 0; i < atlas.pages.size(); ++i) {
    if (auto rect = pack(atlas.pages[i].packer, w, h)) return std::pair{i, *rect};
  }
  std::uint32_t victim = std::numeric_limits<std::uint32_t>::max();
  std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
  for (std::uint32_t i = 0; i < atlas.pages.size(); ++i) {
    if (atlas.pages[i].last_used < oldest) oldest = atlas.pages[i].last_used, victim = i;
  }
  // A page untouched this frame has last_used below frame. If even the oldest reaches it, clearing
  // a page would wipe glyphs already handed out for this frame.
  const bool all_busy = oldest >= atlas.frame;
  // The max with 1 creates the first page even when max_pages is 0, so victim is a real index
  // whenever clear_page runs.
  if (atlas.pages.size() < std::max<std::uint32_t>(atlas.config.max_pages, 1) ||
      (all_busy && atlas.pages.size() < kHardPageLimit)) {
    if (!atlas.pages.empty() && atlas.pages.size() >= atlas.config.max_pages) {
      ORV_LOG(warn, "engine::text", "text: glyph atlas grows to {} pages: every page is in use this frame",
              atlas.pages.size() + 1);
    }
    atlas.pages.push_back(new_page(atlas.config, atlas.frame));
    victim = static_cast<std::uint32_t>(atlas.pages.size() - 1);
  } else {
    clear_page(atlas, victim);
  }
  if (auto rect = pack(atlas.pages[victim].packer, w, h)) return std::pair{victim, *rect};
  return std::nullopt;
}

}  // namespace

SkylinePacker make_packer(std::uint32_t width, std::uint32_t height) {
  SkylinePacker packer;
  packer.width = width;
  packer.height = height;
  packer.skyline.push_back({0, 0, width});
  return packer;
}

// Tries the left end of each segment as x and keeps the lowest resting height, on a tie the
// narrower segment. In a packer 10 wide, a 4x3 rectangle lands at (0,0) and turns the skyline
// {0,0,10} into {0,3,4},{4,0,6}.
std::optional<AtlasRect> pack(SkylinePacker& packer, std::uint32_t w, std::uint32_t h) {
  if (w == 0 || h == 0 || w > packer.width || h > packer.height) return std::nullopt;
  auto& line = packer.skyline;
  std::size_t best = line.size();
  std::uint32_t best_y = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t best_w = std::numeric_limits<std::uint32_t>::max();
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Segments run left to right, so once one overshoots the right edge, the later ones do too.
    if (line[i].x + w > packer.width) break;
    // The rectangle rests on the highest segment under its width.
    std::uint32_t y = 0;
    std::uint32_t covered = 0;
    for (std::size_t j = i; j < line.size() && covered < w; ++j) {
      y = std::max(y, line[j].y);
      covered += line[j].w;
    }
    if (y + h > packer.height) continue;
    if (y < best_y || (y == best_y && line[i].w < best_w)) best = i, best_y = y, best_w = line[i].w;
  }
  if (best == line.size()) return std::nullopt;
  const AtlasRect rect{line[best].x, best_y, w, h};
  // The new segment covers [x, x + w); trim the segments it shadows.
  line.insert(line.begin() + static_cast<std::ptrdiff_t>(best), {rect.x, best_y + h, w});
  const std::uint32_t end = rect.x + w;
  std::size_t i = best + 1;
  // Covered segments go, and one that crosses end keeps its right part. The skyline stays free of
  // gaps, which the summing of widths above relies on.
  while (i < line.size() && line[i].x < end) {
    const std::uint32_t seg_end = line[i].x + line[i].w;
    if (seg_end <= end) {
      line.erase(line.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      line[i].w = seg_end - end;
      line[i].x = end;
      break;
    }
  }
  // After a merge j stays put, because the next segment may have the same height as well.
  for (std::size_t j = 0; j + 1 < line.size();) {
    if (line[j].y == line[j + 1].y) {
      line[j].w += line[j + 1].w;
      line.erase(line.begin() + static_cast<std::ptrdiff_t>(j + 1));
    } else {
      ++j;
    }
  }
  return rect;
}

GlyphAtlas make_atlas(AtlasConfig config) {
  GlyphAtlas atlas;
  if (config.page_size < 16) config.page_size = 16;
  // The upper bound keeps page coordinates and glyph sizes within the 16-bit fields of AtlasCell.
  if (config.page_size > 8192) config.page_size = 8192;
  atlas.config = config;
  return atlas;
}

void atlas_begin_frame(GlyphAtlas& atlas) { ++atlas.frame; }

const AtlasCell* find_glyph(GlyphAtlas& atlas, const GlyphKey& key) {
  const auto it = atlas.cells.find(key);
  if (it == atlas.cells.end()) return nullptr;
  // The stamp keeps a page in use from looking like the oldest one. An empty cell has no page to
  // stamp, and pages may even be empty then.
  if (it->second.w != 0) atlas.pages[it->second.page].last_used = atlas.frame;
  return &it->second;
}

AtlasCell insert_glyph(GlyphAtlas& atlas, const GlyphKey& key, std::uint32_t w, std::uint32_t h,
                       const std::uint8_t* coverage, std::uint32_t pitch, std::int16_t left, std::int16_t top) {
  AtlasCell cell{};
  cell.left = left;
  cell.top = top;
  const std::uint32_t pad = atlas.config.padding;
  const std::uint32_t limit = atlas.config.page_size;
  if (w > 0 && h > 0 && coverage) {
    if (w + pad > limit || h + pad > limit) {
      ORV_LOG(warn, "engine::text", "text: glyph {}x{} px is larger than an atlas page; not drawn", w, h);
    } else if (auto room = find_room(atlas, w + pad, h + pad)) {
      auto [index, rect] = *room;
      AtlasPage& page = atlas.pages[index];
      for (std::uint32_t row = 0; row < h; ++row) {
        // Rows are copied one by one because pitch can exceed w. The padding needs no write: it is
        // still zero from the page's creation or clearing.
        std::memcpy(&page.pixels[std::size_t{rect.y + row} * limit + rect.x], coverage + std::size_t{row} * pitch, w);
      }
      mark_dirty(page, AtlasRect{rect.x, rect.y, w, h});
      page.last_used = atlas.frame;
      cell.page = static_cast<std::uint16_t>(index);
      cell.x = static_cast<std::uint16_t>(rect.x);
      cell.y = static_cast<std::uint16_t>(rect.y);
      cell.w = static_cast<std::uint16_t>(w);
      cell.h = static_cast<std::uint16_t>(h);
    }
  }
  // Empty cells are stored too, so a blank or oversized glyph is a hit next time. An existing key
  // is overwritten, and its old pixels stay taken until their page is cleared.
  atlas.cells[key] = cell;
  return cell;
}

std::vector<DirtyRegion> take_dirty_regions(GlyphAtlas& atlas) {
  std::vector<DirtyRegion> regions;
  for (std::uint32_t i = 0; i < atlas.pages.size(); ++i) {
    if (auto& dirty = atlas.pages[i].dirty) {
      regions.push_back({i, *dirty});
      dirty.reset();
    }
  }
  return regions;
}

}  // namespace engine::text
