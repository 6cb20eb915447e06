/*
 * Exercises the glyph atlas from its rectangle packer up to the layout cache above it. Text is
 * shaped into a layout, ensure_cells then gives the glyphs their places on the atlas pages, and
 * take_dirty_regions hands out the areas still to upload. Clearing a page moves the atlas epoch,
 * after which an older layout has to go through ensure_cells again before its cells count. The
 * cache test works one level higher, where layout_cached does shaping and cell placement in one
 * call.
 */
#include "engine/text/atlas.hpp"
#include "engine/text/layout.hpp"
#include "engine/text/layout_cache.hpp"
#include "text_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace engine::text;

// Rectangles are half-open, so neighbours sharing an edge do not overlap: {0,0,4,4} and {4,0,4,4}
// fail at 4 < 4. A zero-width rectangle strictly inside another would still count, which is why
// the page check further down skips such cells.
bool overlap(const AtlasRect& a, const AtlasRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(SkylinePacker, PacksWithoutOverlapUntilFull) {
  SkylinePacker packer = make_packer(128, 128);
  // The fixed seed gives the same sizes on every run, so a failure can be repeated.
  std::mt19937 random(3);
  std::vector<AtlasRect> placed;
  std::uint64_t area = 0;
  int misses = 0;
  // Misses are counted in total, not in a row. One refusal does not mean the page is full, since a
  // smaller rectangle may still fit.
  while (misses < 50) {
    const std::uint32_t w = 1 + random() % 20, h = 1 + random() % 20;
    const auto rect = pack(packer, w, h);
    if (!rect) {
      ++misses;
      continue;
    }
    EXPECT_EQ(rect->w, w);
    EXPECT_EQ(rect->h, h);
    EXPECT_LE(rect->x + rect->w, 128u);
    EXPECT_LE(rect->y + rect->h, 128u);
    for (const AtlasRect& other : placed) ASSERT_FALSE(overlap(*rect, other));
    placed.push_back(*rect);
    area += std::uint64_t{w} * h;
  }
  // The bound is 9830 of the 16384 pixels.
  EXPECT_GT(area, 128u * 128u * 6 / 10);  // the skyline wastes little
  // One pixel wider than the page, then an empty width: both are refused with no rectangle.
  EXPECT_FALSE(pack(packer, 129, 1).has_value());
  EXPECT_FALSE(pack(packer, 0, 5).has_value());
}

TEST(GlyphAtlas, SameGlyphIsReusedAndOnlyNewGlyphsAreDirty) {
  FontStore store = text_test::liberation_store();
  GlyphAtlas atlas = make_atlas();
  const TextLayoutResult first = text_test::lay_out(store, "abab");
  TextLayoutResult layout = first;
  ensure_cells(layout, store, atlas);
  EXPECT_EQ(layout.glyphs[0].key.glyph, layout.glyphs[2].key.glyph);
  // Equal letters share a glyph index, but their keys may still differ, so the same cell is
  // demanded only when the whole keys match.
  if (layout.glyphs[0].key == layout.glyphs[2].key) {
    EXPECT_EQ(layout.glyphs[0].cell, layout.glyphs[2].cell);
  }
  for (const LayoutGlyph& g : layout.glyphs) {
    ASSERT_GT(g.cell.w, 0);
    // The quad hangs from the pen's pixel by the bitmap's bearing, on the rounded baseline.
    EXPECT_FLOAT_EQ(g.x, std::floor(g.origin_x) + g.cell.left);
    EXPECT_FLOAT_EQ(g.y + g.cell.top, std::round(layout.lines[0].baseline));
    std::uint32_t ink = 0;
    for (std::uint32_t y = 0; y < g.cell.h; ++y) {
      // 1024 is the row length of a default page. The loop adds up the cell's own pixels, so a
      // cell that was reserved but never drawn would sum to 0.
      for (std::uint32_t x = 0; x < g.cell.w; ++x) ink += atlas.pages[g.cell.page].pixels[(g.cell.y + y) * 1024 + g.cell.x + x];
    }
    EXPECT_GT(ink, 0u);
  }
  auto dirty = take_dirty_regions(atlas);
  ASSERT_EQ(dirty.size(), 1u);  // a new page uploads whole
  EXPECT_EQ(dirty[0].rect, (AtlasRect{0, 0, 1024, 1024}));
  // Taking the regions also empties the list, so a second take reports nothing.
  EXPECT_TRUE(take_dirty_regions(atlas).empty());

  // A second layout of the same text must find its cells by key, adding neither a cell nor
  // anything to upload.
  const std::size_t cells = atlas.cells.size();
  TextLayoutResult again = text_test::lay_out(store, "abab");
  ensure_cells(again, store, atlas);
  EXPECT_EQ(atlas.cells.size(), cells);
  EXPECT_TRUE(take_dirty_regions(atlas).empty());

  TextLayoutResult fresh = text_test::lay_out(store, "Q");
  ensure_cells(fresh, store, atlas);
  dirty = take_dirty_regions(atlas);
  ASSERT_EQ(dirty.size(), 1u);
  const AtlasCell& q = fresh.glyphs[0].cell;
  // On a page already uploaded, the dirty area is exactly the new cell, without padding.
  EXPECT_EQ(dirty[0].rect, (AtlasRect{q.x, q.y, q.w, q.h}));
}

TEST(GlyphAtlas, AFullAtlasClearsItsOldestPageAndLayoutsFollow) {
  FontStore store = text_test::liberation_store();
  // Two pages of 64 pixels cannot hold 26 capitals at 40 px, so the loop forces pages to be
  // cleared while each letter still gets a cell.
  GlyphAtlas atlas = make_atlas({.page_size = 64, .max_pages = 2, .padding = 1});
  TextLayoutResult old = text_test::lay_out(store, "abc", INFINITY, Justify::left, LineBreak::word, 20);
  ensure_cells(old, store, atlas);
  const std::uint64_t epoch = atlas.epoch;
  for (char c = 'A'; c <= 'Z'; ++c) {
    atlas_begin_frame(atlas);
    TextLayoutResult big = text_test::lay_out(store, std::string(1, c), INFINITY, Justify::left, LineBreak::word, 40);
    ensure_cells(big, store, atlas);
    EXPECT_GT(big.glyphs[0].cell.w, 0) << c;
  }
  EXPECT_LE(atlas.pages.size(), 2u);
  EXPECT_GT(atlas.epoch, epoch);
  // The old layout's cells were cleared; ensure_cells puts its glyphs back.
  atlas_begin_frame(atlas);
  ensure_cells(old, store, atlas);
  EXPECT_EQ(old.atlas_epoch, atlas.epoch);
  for (const LayoutGlyph& g : old.glyphs) {
    // The atlas's own entry must match the copy stored in the layout, otherwise the glyph would be
    // drawn from the wrong pixels.
    const AtlasCell* cell = find_glyph(atlas, g.key);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*cell, g.cell);
  }
  // Cells on one page never overlap.
  for (auto a = atlas.cells.begin(); a != atlas.cells.end(); ++a) {
    // Starting b after a visits each pair once and never compares a cell with itself.
    for (auto b = std::next(a); b != atlas.cells.end(); ++b) {
      if (a->second.w == 0 || b->second.w == 0 || a->second.page != b->second.page) continue;
      EXPECT_FALSE(overlap({a->second.x, a->second.y, a->second.w, a->second.h},
                           {b->second.x, b->second.y, b->second.w, b->second.h}));
    }
  }
}

TEST(LayoutCache, ReusesUnchangedRequestsAndForgetsStaleOnes) {
  FontStore store = text_test::liberation_store();
  GlyphAtlas atlas = make_atlas();
  LayoutCache cache;
  cache.keep_frames = 20;
  TextSpanInput span{.text = "[Tarn] hello there", .size = 12};
  const LayoutRequest request{.spans = {&span, 1}, .max_width = 80};
  const auto first = layout_cached(cache, store, atlas, request);
  const auto second = layout_cached(cache, store, atlas, request);
  // Comparing addresses shows that the stored layout itself came back, not an equal one shaped
  // anew.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(cache.hits, 1u);
  EXPECT_GT(first->glyphs[0].cell.w, 0);

  const std::string copy(span.text);  // equal text elsewhere in memory still hits
  TextSpanInput same = span;
  same.text = copy;
  EXPECT_EQ(layout_cached(cache, store, atlas, {.spans = {&same, 1}, .max_width = 80}).get(), first.get());

  // The unary plus turns each lambda into a plain function pointer, giving the braced list a
  // single element type. Each change is applied to a new copy of span, so one field differs from
  // the cached request at a time.
  for (auto change : {+[](TextSpanInput& s) { s.colour.a = 0.5f; }, +[](TextSpanInput& s) { s.size = 13; },
                      +[](TextSpanInput& s) { s.weight = 700; }, +[](TextSpanInput& s) { s.text = "[Tarn] hello"; }}) {
    TextSpanInput changed = span;
    change(changed);
    EXPECT_NE(layout_cached(cache, store, atlas, {.spans = {&changed, 1}, .max_width = 80}).get(), first.get());
  }
  EXPECT_NE(layout_cached(cache, store, atlas, {.spans = {&span, 1}, .max_width = 81}).get(), first.get());

  // Replacing the default font makes every cached layout stale.
  ASSERT_TRUE(set_default_font(store, text_test::make_tiny_font()).id.has_value());
  const auto after = layout_cached(cache, store, atlas, request);
  EXPECT_NE(after.get(), first.get());
  // The tiny font advances 0.6 em, so 7.2 at size 12 proves the text was shaped with the new
  // default.
  EXPECT_FLOAT_EQ(after->glyphs[0].advance, 0.6f * 12);

  // 64 frames without a request are well past keep_frames = 20, so no entry may survive.
  for (int frame = 0; frame < 64; ++frame) cache_end_frame(cache);
  EXPECT_TRUE(cache.entries.empty());
}

}  // namespace
