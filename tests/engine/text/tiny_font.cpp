/*
 * Builds a complete TrueType font in memory, with a box for each printable ASCII character, so
 * tests can predict metrics exactly. Each table is written into its own byte buffer, then a
 * directory with checksums and offsets is put in front and the tables are appended in the same
 * order. Glyph count, advance and table sizes are tied together across tables, so a change to one
 * has to be carried through the others.
 */
#include "tiny_font.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace text_test {

namespace {

// Appends big-endian values, as the font format stores them. The comma expressions run left to
// right, which puts the high byte first. Negative numbers go out as two's complement: -200 becomes
// FF 38.
struct Writer {
  std::vector<std::uint8_t> bytes;
  void u8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
  void u16(std::uint32_t v) { u8(v >> 8), u8(v); }
  void i16(std::int32_t v) { u16(static_cast<std::uint16_t>(v)); }
  void u32(std::uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); }
  void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
};

constexpr std::uint32_t kFirst = 0x20, kLast = 0x7E;
// 1 + 95 = 96 glyphs.
constexpr std::uint32_t kGlyphs = 1 + (kLast - kFirst + 1);  // .notdef, then ASCII
constexpr int kAdvance = 600;

// One closed box contour, clockwise as TrueType wants outer contours.
std::vector<std::uint8_t> box_glyph(int x0, int y0, int x1, int y1) {
  Writer w;
  w.i16(1);  // one contour
  w.i16(x0), w.i16(y0), w.i16(x1), w.i16(y1);
  w.u16(3);  // last point index
  w.u16(0);  // no instructions
  for (int i = 0; i < 4; ++i) w.u8(0x01);  // on curve, 16-bit deltas
  // Each delta is relative to the previous point, the first to the origin. The points run (x0,y0),
  // (x0,y1), (x1,y1), (x1,y0): up the left side, across and down.
  for (int dx : {x0, 0, x1 - x0, 0}) w.i16(dx);
  for (int dy : {y0, y1 - y0, 0, y0 - y1}) w.i16(dy);
  if (w.bytes.size() % 2) w.u8(0);
  return w.bytes;
}

// Sums the table as big-endian 32-bit words, wrapping on overflow. Missing bytes of the last word
// count as zero, matching the padding added when the tables are joined.
std::uint32_t checksum(const std::vector<std::uint8_t>& t) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < t.size(); i += 4) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | (i + k < t.size() ? t[i + k] : 0);
    sum += v;
  }
  return sum;
}

}  // namespace

std::vector<std::uint8_t> make_tiny_font() {
  // glyf and loca
  Writer glyf, loca;
  for (std::uint32_t g = 0; g < kGlyphs; ++g) {
    // The offset is stored before the glyph is appended. The space adds no outline, so its offset
    // equals the next one, which marks an empty glyph.
    loca.u32(static_cast<std::uint32_t>(glyf.bytes.size()));
    const bool space = g == 1;
    if (space) continue;
    // Heights vary with the glyph index: A is glyph 34, 34 % 7 = 6, so its box is 680 high.
    const auto outline = g == 0 ? box_glyph(50, 0, 550, 700) : box_glyph(100, 0, 500, 500 + static_cast<int>(g % 7) * 30);
    glyf.bytes.insert(glyf.bytes.end(), outline.begin(), outline.end());
  }
  // One closing offset beyond the last glyph, from which that glyph's length follows.
  loca.u32(static_cast<std::uint32_t>(glyf.bytes.size()));

  Writer head;
  head.u32(0x00010000), head.u32(0x00010000), head.u32(0), head.u32(0x5F0F3CF5);
  head.u16(0x000B), head.u16(1000);
  head.zeros(16);  // created, modified
  head.i16(50), head.i16(0), head.i16(550), head.i16(710);
  // The 1 near the end selects 32-bit loca offsets and must match the u32 writes above.
  head.u16(0), head.u16(8), head.i16(2), head.i16(1), head.i16(0);

  Writer hhea;
  hhea.u32(0x00010000), hhea.i16(800), hhea.i16(-200), hhea.i16(0), hhea.u16(kAdvance);
  hhea.i16(50), hhea.i16(50), hhea.i16(550), hhea.i16(1), hhea.i16(0), hhea.i16(0);
  hhea.zeros(8), hhea.i16(0), hhea.u16(kGlyphs);

  Writer maxp;
  maxp.u32(0x00010000), maxp.u16(kGlyphs), maxp.u16(4), maxp.u16(1), maxp.u16(0), maxp.u16(0);
  maxp.u16(2);
  maxp.zeros(16);

  Writer hmtx;
  for (std::uint32_t g = 0; g < kGlyphs; ++g) hmtx.u16(kAdvance), hmtx.i16(g == 1 ? 0 : 50);

  Writer cmap;  // format 4: one segment for ASCII, then the closing 0xFFFF segment
  cmap.u16(0), cmap.u16(1), cmap.u16(3), cmap.u16(1), cmap.u32(12);
  cmap.u16(4), cmap.u16(16 + 2 * 8), cmap.u16(0);
  cmap.u16(4), cmap.u16(4), cmap.u16(1), cmap.u16(0);  // segCountX2, searchRange, entrySelector, rangeShift
  cmap.u16(kLast), cmap.u16(0xFFFF), cmap.u16(0);
  cmap.u16(kFirst), cmap.u16(0xFFFF);
  // The delta is added modulo 65536. For A, 0x41 - 31 = 34; the closing segment maps 0xFFFF + 1 to
  // 0, .notdef.
  cmap.u16(static_cast<std::uint16_t>(1 - kFirst)), cmap.u16(1);
  cmap.u16(0), cmap.u16(0);

  Writer post;
  post.u32(0x00030000), post.u32(0), post.i16(-100), post.i16(50), post.u32(0), post.zeros(16);

  Writer name;
  const std::string family = "Tiny Test";
  name.u16(0), name.u16(1), name.u16(6 + 12);
  name.u16(3), name.u16(1), name.u16(0x409), name.u16(1), name.u16(static_cast<std::uint32_t>(family.size() * 2)), name.u16(0);
  for (char c : family) name.u16(static_cast<std::uint8_t>(c));

  // Tags are in alphabetical order, as the directory requires for lookup.
  std::array<std::pair<const char*, std::vector<std::uint8_t>*>, 9> tables = {{
      {"cmap", &cmap.bytes}, {"glyf", &glyf.bytes}, {"head", &head.bytes}, {"hhea", &hhea.bytes},
      {"hmtx", &hmtx.bytes}, {"loca", &loca.bytes}, {"maxp", &maxp.bytes}, {"name", &name.bytes},
      {"post", &post.bytes}}};
  Writer font;
  // The search fields belong to nine tables: 128 is 16 times the largest power of two not above 9,
  // and 3 is its exponent.
  font.u32(0x00010000), font.u16(tables.size()), font.u16(128), font.u16(3), font.u16(tables.size() * 16 - 128);
  std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
  for (auto& [tag, data] : tables) {
    for (int i = 0; i < 4; ++i) font.u8(static_cast<std::uint8_t>(tag[i]));
    font.u32(checksum(*data)), font.u32(offset), font.u32(static_cast<std::uint32_t>(data->size()));
    // Offsets advance by the padded size while the record keeps the true length: head has 54 bytes
    // and takes up 56. The loop below has to pad the same way, or later offsets would point wrong.
    offset += (static_cast<std::uint32_t>(data->size()) + 3) & ~3u;
  }
  for (auto& [tag, data] : tables) {
    font.bytes.insert(font.bytes.end(), data->begin(), data->end());
    while (font.bytes.size() % 4) font.u8(0);
  }
  return font.bytes;
}

}  // namespace text_test
