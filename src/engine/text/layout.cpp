/*
 * Turns a LayoutRequest into positioned glyphs, then gives them atlas cells as a separate step.
 * The const shape joins and decodes the text, cuts it into paragraphs, splits each into runs of
 * one span and one face for shape_run, marks break opportunities and lets break_lines choose the
 * lines; placement comes last because alignment may need the widest line. Byte offsets into the
 * joined text double as HarfBuzz clusters, which ties each glyph back to its character and span.
 * ensure_cells then fills cells through rasterise, and must run again whenever the atlas epoch has
 * moved.
 */
#include "engine/text/layout.hpp"

#include "engine/log/log.hpp"
#include "engine/text/detail/font_face.hpp"
#include "engine/text/utf8.hpp"

#include FT_OUTLINE_H

#include <algorithm>
#include <memory>

namespace engine::text {

namespace {

using detail::FaceChoice;
using detail::FontFace;

// 16 MiB over all spans together, so byte offsets and glyph clusters fit their 32-bit fields.
constexpr std::size_t kMaxTextBytes = std::size_t{1} << 24;
constexpr float kMaxSize = 4096;
constexpr float kFitSlack = 1e-3f;  // a line exactly as wide as the limit fits despite rounding

// One decoded character. `byte` is its offset in the joined text and is handed to HarfBuzz as the
// cluster value; `span` indexes request.spans.
struct Char {
  char32_t code;
  std::uint32_t byte;
  std::uint32_t span;
};

// "\r\n" counts as two of these here; shape joins the pair when it steps past a paragraph.
bool is_hard_break(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// Spaces after which a line may break.
bool is_break_space(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200B && c != 0x2007) || c == 0x205F ||
         c == 0x3000;
}

// Wider than is_break_space: the no-break spaces hang at a wrap and stretch in justified text like
// other white space, but give no break opportunity.
bool is_white(char32_t c) {
  return is_break_space(c) || c == 0xA0 || c == 0x2007 || c == 0x202F || c == 0x0B || c == 0x0C || c == 0x85;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Characters with no ink of their own: controls and the default-ignorable format characters.
bool is_hidden(char32_t c) {
  return (is_control(c) && c != '\t') || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

// Ideographic scripts break between any two characters.
bool is_ideographic(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Asks HarfBuzz's Unicode tables; follows_previous_face tests c >= 0x300 first, so plain Latin
// text skips the lookup.
bool is_mark(char32_t c) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

// Characters that stay in the face of the character before them, so runs do not split on them.
bool follows_previous_face(char32_t c) { return is_white(c) || is_hidden(c) || (c >= 0x300 && is_mark(c)); }

// Replaces one character by one, so clusters still match the text. A tab gets the advance of a
// space; there are no tab stops.
char32_t shaping_code(char32_t c) {
  if (c == '\t') return ' ';
  if (is_control(c)) return 0x200B;  // shaped as an invisible zero-width character
  return c;
}

// The negated test also catches NaN, which gives 0 like a negative size; infinity gives 4096.
float clean_size(float size) {
  if (!(size > 0)) return 0;
  return std::min(size, kMaxSize);
}

// What a span contributes to layout, worked out once. The vector of these runs parallel to
// request.spans, so a span index works for both.
struct SpanInfo {
  float size = 0;
  float line_height = 0;  // pixels
  float ascent = 0;       // pixels, from the span's own font
  float descent = 0;
  FaceChoice primary;
  FaceChoice fallback;
};

// Face picked for one character. Equality decides where runs split, so a change in either field
// starts a new run.
struct Choice {
  FaceChoice face;
  bool fallback = false;
  friend bool operator==(const Choice&, const Choice&) = default;
};

// A glyph in pixels before it has a line or a pen position. y_offset still points up, as in the
// font; shape flips it at placement.
struct Shaped {
  std::uint32_t glyph;
  std::uint32_t face_uid;
  std::uint32_t byte;
  std::uint32_t span;
  float advance;
  float x_offset;
  float y_offset;
  bool synthetic_bold;
  bool fallback;
  bool drawable;
  bool white;
  // Stays false out of shape_run; shape sets it once all runs of the paragraph are there, since a
  // break may fall between two runs.
  bool break_before;
};

struct HbBuffer {
  hb_buffer_t* buffer = hb_buffer_create();
  ~HbBuffer() { hb_buffer_destroy(buffer); }
};

// One buffer per thread, reused for each run. Its glyph arrays hold only until the next shape_run
// on that thread, which is why results are copied out.
hb_buffer_t* scratch_buffer() {
  thread_local HbBuffer scratch;
  return scratch.buffer;
}

// Shapes characters [begin, end), which must share one span and one face, and appends the glyphs
// to `out`. Without a face nothing is appended, so those characters have no glyphs at all.
void shape_run(const std::vector<Char>& chars, std::size_t begin, std::size_t end, const Choice& choice,
               const SpanInfo& span, std::vector<Shaped>& out) {
  FontFace* face = choice.face.face;
  if (!face) return;
  hb_buffer_t* buffer = scratch_buffer();
  hb_buffer_clear_contents(buffer);
  hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
  for (std::size_t i = begin; i < end; ++i) hb_buffer_add(buffer, shaping_code(chars[i].code), chars[i].byte);
  // Set before the guess below, which fills in only unset properties: script and language are
  // guessed, direction stays left to right. The cluster walk further down relies on that ascending
  // order.
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  // Keeps a mark's own cluster value instead of merging it into its base's from the start.
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face->hb_font, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
  // Font units to pixels: at 2048 units per em and size 16, an advance of 1024 becomes 8 pixels.
  const float scale = span.size / face->units_per_em;
  // Matches the stroke growth rasterise applies: at 24 pixels both are 1 pixel.
  const float embolden = choice.face.synthetic_bold ? span.size / 24.0f : 0.0f;
  std::size_t ci = begin;  // character at the glyph's cluster; clusters ascend for LTR
  for (unsigned g = 0; g < count; ++g) {
    while (ci + 1 < end && chars[ci + 1].byte <= info[g].cluster) ++ci;
    // A ligature reports its first character: for "fi" at bytes 4 and 5 the cluster is 4, so `ci`
    // stays on the f.
    const char32_t code = chars[ci].code;
    Shaped s{};
    s.glyph = info[g].codepoint;
    s.face_uid = face->uid;
    s.byte = info[g].cluster;
    s.span = chars[ci].span;
    s.advance = static_cast<float>(pos[g].x_advance) * scale;
    // Zero-advance glyphs such as combining marks must stay at zero, or they would push the
    // following text away.
    if (s.advance > 0) s.advance += embolden;
    s.x_offset = static_cast<float>(pos[g].x_offset) * scale;
    s.y_offset = static_cast<float>(pos[g].y_offset) * scale;
    s.synthetic_bold = choice.face.synthetic_bold;
    s.fallback = choice.fallback;
    s.white = is_white(code);
    s.drawable = !s.white && !is_hidden(code) && span.size > 0;
    out.push_back(s);
  }
}

struct Paragraph {
  std::size_t begin, end;      // characters, without the terminator
  std::uint32_t byte_end;      // where the terminator starts (or the text ends)
};

// A line chosen but not yet placed. Glyph indices start out relative to the paragraph; shape
// shifts them to index all_glyphs.
struct PendingLine {
  std::uint32_t byte_begin, byte_end;
  std::size_t glyph_begin, glyph_end;  // into the paragraph's shaped glyphs
  float width;
  float full_width;  // with hanging white space
  bool ends_paragraph;
  std::uint32_t span;  // span whose metrics an empty line takes
};

// Greedy breaking of one paragraph's glyphs.
void break_lines(const std::vector<Shaped>& glyphs, const Paragraph& para, std::uint32_t byte_begin,
                 std::uint32_t empty_span, const LayoutRequest& request, float max_width,
                 std::vector<PendingLine>& out) {
  // `out` already holds earlier paragraphs' lines; this index tells `close` which line is the
  // first of this one.
  const std::size_t first_line = out.size();
  // An empty paragraph still makes a line, so blank lines take up height and a layout has at least
  // one line.
  if (glyphs.empty()) {
    out.push_back({byte_begin, para.byte_end, 0, 0, 0, 0, true, empty_span});
    return;
  }
  const bool wrap = request.line_break == LineBreak::word && std::isfinite(max_width);
  std::size_t line_start = 0;
  float pen = 0;
  // Ends the current line before glyph `end` and resets the pen. `content` stops at the last glyph
  // that is not white, so spaces at a wrap hang outside the width, while a paragraph's last line
  // counts its trailing spaces.
  auto close = [&](std::size_t end, bool last) {
    float full = 0, content = 0;
    for (std::size_t j = line_start; j < end; ++j) {
      full += glyphs[j].advance;
      if (!glyphs[j].white) content = full;
    }
    const std::uint32_t b0 = out.size() == first_line ? byte_begin : glyphs[line_start].byte;
    // A wrapped line's bytes run up to the next line's first glyph, so its hanging spaces belong
    // to it.
    const std::uint32_t b1 = last ? para.byte_end : glyphs[end].byte;
    out.push_back({b0, b1, line_start, end, last ? full : content, full, last, glyphs[line_start].span});
    line_start = end;
    pen = 0;
  };
  // Each pass takes one unbreakable piece, [s, e), together with its trailing white space.
  for (std::size_t s = 0; s < glyphs.size();) {
    std::size_t e = s + 1;
    while (e < glyphs.size() && !glyphs[e].break_before) ++e;
    float content = 0, total = 0;
    for (std::size_t j = s; j < e; ++j) {
      total += glyphs[j].advance;
      if (!glyphs[j].white) content = total;
    }
    // Only the inked part must fit: with a limit of 100, pen 60 and a word of 38 plus a space of
    // 5, 98 fits and the pen moves to 103, so the next word wraps. The s > line_start test keeps a
    // piece wider than the limit on its own overflowing line instead of making an empty one.
    if (wrap && s > line_start && pen + content > max_width + kFitSlack) close(s, false);
    pen += total;
    s = e;
  }
  close(glyphs.size(), true);
}

// Metrics come from the primary face even if some characters later use the fallback, so a fallback
// glyph does not change the line's height.
SpanInfo span_info(const detail::FontStoreState& state, const TextSpanInput& span) {
  SpanInfo info;
  info.size = clean_size(span.size);
  const float lh = std::isfinite(span.line_height) && span.line_height > 0 ? span.line_height : 1.2f;
  info.line_height = std::min(lh, 100.0f) * info.size;
  info.primary = detail::choose_face(state, span.font, span.weight);
  info.fallback = detail::choose_fallback(state, span.weight);
  if (const FontFace* face = info.primary.face) {
    info.ascent = face->ascender / face->units_per_em * info.size;
    // The font's descender is negative below the baseline; descent is kept positive so it can be
    // added to ascent.
    info.descent = -face->descender / face->units_per_em * info.size;
  } else {
    // With no primary face, the em is split 0.8 above and 0.2 below the baseline.
    info.ascent = 0.8f * info.size;
    info.descent = 0.2f * info.size;
  }
  return info;
}

// Sorts the fraction of x into equal steps, so 10.5 lands halfway through the buckets. The clamp
// matters for tiny negative x, where the float fraction can round up to 1.
std::uint8_t subpixel_bucket(float x) {
  const float frac = x - std::floor(x);
  const int bucket = static_cast<int>(frac * kSubpixelBuckets);
  return static_cast<std::uint8_t>(std::clamp(bucket, 0, static_cast<int>(kSubpixelBuckets) - 1));
}

// Draws one glyph at its size, boldness and subpixel shift and inserts it into the atlas. Where
// FreeType fails or there is no ink, a zero-size cell goes in under the same key.
AtlasCell rasterise(detail::FontStoreState& state, GlyphAtlas& atlas, const GlyphKey& key) {
  FontFace* face = detail::face_by_uid(state, key.face);
  if (!face) return {};  // the font left the store after shaping; the next shaping fixes it
  // The FT_Face is shared by all sizes, and ft_size remembers the one last set. It is updated only
  // after success, so a failed size is tried again.
  if (face->ft_size != static_cast<FT_F26Dot6>(key.size)) {
    // At 72 dpi a point is a pixel, so key.size is in 1/64 pixels: 16 pixels is 1024.
    if (FT_Set_Char_Size(face->ft, 0, static_cast<FT_F26Dot6>(key.size), 72, 72) != 0) {
      return insert_glyph(atlas, key, 0, 0, nullptr, 0, 0, 0);
    }
    face->ft_size = static_cast<FT_F26Dot6>(key.size);
  }
  // An outline is required because the emboldening and the subpixel shift below act on outlines.
  // Light hinting snaps vertically only, which leaves the horizontal shift meaningful.
  if (FT_Load_Glyph(face->ft, key.glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
      face->ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return insert_glyph(atlas, key, 0, 0, nullptr, 0, 0, 0);
  }
  FT_GlyphSlot slot = face->ft->glyph;
  if (key.synthetic_bold) {
    const FT_Pos strength = static_cast<FT_Pos>(key.size / 24);
    FT_Outline_EmboldenXY(&slot->outline, strength, strength);
  }
  // Shifts by the bucket's fraction of a pixel, in 1/64 units, before rendering. ensure_cells
  // floors x to match, so the fraction is not applied twice.
  FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(key.subpixel) * 64 / kSubpixelBuckets, 0);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return insert_glyph(atlas, key, 0, 0, nullptr, 0, 0, 0);
  const FT_Bitmap& bitmap = slot->bitmap;
  const std::uint32_t w = bitmap.width;
  const std::uint32_t h = bitmap.rows;
  const auto left = static_cast<std::int16_t>(std::clamp(slot->bitmap_left, -32768, 32767));
  const auto top = static_cast<std::int16_t>(std::clamp(slot->bitmap_top, -32768, 32767));
  if (w == 0 || h == 0 || !bitmap.buffer) return insert_glyph(atlas, key, 0, 0, nullptr, 0, left, top);
  std::vector<std::uint8_t> coverage(std::size_t{w} * h);
  for (std::uint32_t row = 0; row < h; ++row) {
    // A negative pitch means the bottom row is stored first, so rows are read from the far end to
    // come out top-down.
    const unsigned char* src = bitmap.pitch >= 0 ? bitmap.buffer + std::size_t{row} * bitmap.pitch
                                                 : bitmap.buffer + std::size_t{h - 1 - row} * -bitmap.pitch;
    std::uint8_t* dst = &coverage[std::size_t{row} * w];
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // One bit per pixel, highest bit first: x = 10 reads byte 1 with mask 0x20.
      for (std::uint32_t x = 0; x < w; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::copy(src, src + w, dst);
    } else {
      return insert_glyph(atlas, key, 0, 0, nullptr, 0, left, top);
    }
  }
  return insert_glyph(atlas, key, w, h, coverage.data(), w, left, top);
}

}  // namespace

// Reads the store without changing it and leaves the atlas alone; drawable glyphs have no cells
// yet.
TextLayoutResult shape(const FontStore& store, const LayoutRequest& request) {
  const detail::FontStoreState& state = *store.state;
  TextLayoutResult result;
  result.font_revision = state.revision;

  // The spans' text, joined, with every character's span.
  std::vector<SpanInfo> spans;
  spans.reserve(request.spans.size());
  for (const TextSpanInput& span : request.spans) {
    // Spans past the limit still get a start offset and a SpanInfo, with empty text, so all
    // per-span arrays keep the same indices.
    if (result.text.size() + span.text.size() > kMaxTextBytes) {
      ORV_LOG(warn, "engine::text", "text: text longer than {} bytes cut short", kMaxTextBytes);
      result.span_starts.push_back(static_cast<std::uint32_t>(result.text.size()));
      result.text.append(span.text.substr(0, kMaxTextBytes - result.text.size()));
    } else {
      result.span_starts.push_back(static_cast<std::uint32_t>(result.text.size()));
      result.text.append(span.text);
    }
    spans.push_back(span_info(state, span));
  }
  std::vector<Char> chars;
  chars.reserve(result.text.size());
  {
    std::uint32_t span = 0;
    // Steps over every span that starts at or before this byte, so an empty span owns no
    // characters.
    for (std::size_t at = 0; at < result.text.size();) {
      while (span + 1 < result.span_starts.size() && result.span_starts[span + 1] <= at) ++span;
      Utf8Char c = decode_utf8(result.text, at);
      // A character is never split across spans: a span edge inside one reads as bad bytes.
      if (span + 1 < result.span_starts.size() && at + c.length > result.span_starts[span + 1]) {
        // Consumes one byte: if a two-byte character straddles the edge, its first byte becomes a
        // replacement character and its second is decoded in the next span.
        c = {kReplacementChar, 1};
      }
      chars.push_back({c.code, static_cast<std::uint32_t>(at), span});
      at += c.length;
    }
  }

  float max_width = request.max_width;
  // NaN means no limit; a negative width becomes 0, which puts each unbreakable piece on its own
  // line.
  if (std::isnan(max_width)) max_width = std::numeric_limits<float>::infinity();
  max_width = std::max(max_width, 0.0f);

  // Paragraphs, shaped and broken into lines.
  std::vector<PendingLine> pending;
  std::vector<Shaped> all_glyphs;
  std::vector<Shaped> para_glyphs;
  std::size_t i = 0;
  std::uint32_t para_byte = 0;
  // Runs once even for empty text, and once more after a final terminator, so "a\n" gives two
  // lines.
  while (true) {
    Paragraph para{i, i, 0};
    while (para.end < chars.size() && !is_hard_break(chars[para.end].code)) ++para.end;
    para.byte_end = para.end < chars.size() ? chars[para.end].byte : static_cast<std::uint32_t>(result.text.size());

    para_glyphs.clear();
    std::size_t run_begin = para.begin;
    Choice run_choice;
    Choice previous;
    // Goes one step past the last character to flush the final run; tests of k against para.end
    // guard the reads of chars[k].
    for (std::size_t k = para.begin; k <= para.end; ++k) {
      Choice choice;
      if (k < para.end) {
        const Char& c = chars[k];
        const SpanInfo& span = spans[c.span];
        // Only within the same span, since `previous` may hold a face from another font or weight.
        if (follows_previous_face(c.code) && k > para.begin && chars[k - 1].span == c.span) {
          choice = previous;
        } else if (span.primary.face && detail::face_has_char(*span.primary.face, c.code)) {
          choice = {span.primary, false};
        } else if (span.fallback.face && span.fallback.face != span.primary.face &&
                   detail::face_has_char(*span.fallback.face, c.code)) {
          choice = {span.fallback, true};
        } else {
          // Neither face has the character, so the span's own font shows its missing-glyph shape;
          // the fallback stands in if there is no primary.
          choice = {span.primary.face ? span.primary : span.fallback, false};
        }
        previous = choice;
      }
      const bool boundary = k == para.end || (k > run_begin && (chars[k].span != chars[run_begin].span || !(choice == run_choice)));
      if (boundary && k > run_begin) {
        // Must come before run_choice is overwritten below, as it shapes with the finished run's
        // face.
        shape_run(chars, run_begin, k, run_choice, spans[chars[run_begin].span], para_glyphs);
        run_begin = k;
      }
      if (k == run_begin) run_choice = choice;
    }

    // Break opportunities at glyph level: a glyph whose cluster starts where a break may come.
    {
      std::size_t ci = para.begin;
      std::uint32_t previous_byte = ~0u;
      for (Shaped& g : para_glyphs) {
        while (ci + 1 < para.end && chars[ci + 1].byte <= g.byte) ++ci;
        const bool cluster_start = g.byte != previous_byte;
        previous_byte = g.byte;
        // Only a cluster's first glyph may start a line, which keeps the glyphs of one character
        // together. A paragraph's first character needs no break.
        if (!cluster_start || ci == para.begin || chars[ci].byte != g.byte) continue;
        const char32_t before = chars[ci - 1].code;
        const char32_t here = chars[ci].code;
        // In "ab cd" the c gets the break, not the space, so spaces stay with the word before
        // them. Testing is_white beside ideographs means a no-break space there still prevents a
        // break.
        g.break_before = (is_break_space(before) && !is_break_space(here)) ||
                         (is_ideographic(here) && !is_white(before)) || (is_ideographic(before) && !is_white(here));
      }
    }

    // An empty paragraph takes the metrics of its terminator's span, or of the last span at the
    // end of the text. With no spans the index is 0, and `take` ignores it.
    const std::uint32_t empty_span =
        para.begin < chars.size() ? chars[para.begin].span
                                  : static_cast<std::uint32_t>(spans.empty() ? 0 : spans.size() - 1);
    const std::size_t offset = all_glyphs.size();
    const std::size_t first_new = pending.size();
    break_lines(para_glyphs, para, para_byte, empty_span, request, max_width, pending);
    for (std::size_t l = first_new; l < pending.size(); ++l) {
      pending[l].glyph_begin += offset;
      pending[l].glyph_end += offset;
    }
    all_glyphs.insert(all_glyphs.end(), para_glyphs.begin(), para_glyphs.end());

    if (para.end >= chars.size()) break;
    // Past the terminator; "\r\n" is one break.
    i = para.end + 1;
    // For "a\r\nb" the paragraph ends at 1 and the next starts at 3.
    if (chars[para.end].code == '\r' && i < chars.size() && chars[i].code == '\n') ++i;
    para_byte = i < chars.size() ? chars[i].byte : static_cast<std::uint32_t>(result.text.size());
  }

  // Vertical placement and alignment.
  float widest = 0;
  for (const PendingLine& line : pending) widest = std::max(widest, line.width);
  result.width = widest;
  // Without a limit, lines align within the widest one, which is why all widths are needed first.
  result.box_width = std::isfinite(max_width) ? max_width : widest;
  result.glyphs.reserve(all_glyphs.size());
  float top = 0;
  for (std::size_t l = 0; l < pending.size(); ++l) {
    const PendingLine& p = pending[l];
    float ascent = 0, descent = 0, height = 0;
    // Grows the line's metrics to the largest of the spans on it, each metric on its own.
    auto take = [&](std::uint32_t span_index) {
      if (span_index >= spans.size()) return;
      const SpanInfo& s = spans[span_index];
      ascent = std::max(ascent, s.ascent);
      descent = std::max(descent, s.descent);
      height = std::max(height, s.line_height);
    };
    if (p.glyph_begin == p.glyph_end) take(p.span);
    std::uint32_t last_span = ~0u;
    for (std::size_t g = p.glyph_begin; g < p.glyph_end; ++g) {
      if (all_glyphs[g].span != last_span) take(last_span = all_glyphs[g].span);
    }
    LayoutLine line;
    line.byte_begin = p.byte_begin;
    line.byte_end = p.byte_end;
    line.glyph_begin = static_cast<std::uint32_t>(p.glyph_begin);
    line.glyph_end = static_cast<std::uint32_t>(p.glyph_end);
    line.width = p.width;
    line.top = top;
    line.height = height;
    // Spare height is split evenly above and below: height 19.2 with ascent 12.8 and descent 3.2
    // leaves 3.2, so the baseline is 1.6 + 12.8 = 14.4 below the top.
    line.baseline = top + (height - (ascent + descent)) / 2 + ascent;
    line.ends_paragraph = p.ends_paragraph;
    // Negative when an unbreakable piece overflows the box; centred and right-aligned lines then
    // start left of 0.
    const float room = result.box_width - p.width;
    float gap_extra = 0;
    // White space after this glyph hangs, so it neither counts as a gap nor stretches.
    std::size_t last_ink = p.glyph_begin;
    for (std::size_t g = p.glyph_begin; g < p.glyph_end; ++g) {
      if (!all_glyphs[g].white) last_ink = g;
    }
    switch (request.justify) {
      case Justify::left: break;
      case Justify::centre: line.x = room / 2; break;
      case Justify::right: line.x = room; break;
      case Justify::justified:
        // A paragraph's last line stays left-aligned. Otherwise room is shared equally: 12 pixels
        // over 3 white glyphs adds 4 to each.
        if (!p.ends_paragraph && room > 0) {
          std::size_t gaps = 0;
          for (std::size_t g = p.glyph_begin; g < last_ink; ++g) gaps += all_glyphs[g].white ? 1 : 0;
          if (gaps > 0) {
            gap_extra = room / static_cast<float>(gaps);
            line.width = result.box_width;
          }
        }
        break;
    }
    float pen = line.x;
    for (std::size_t g = p.glyph_begin; g < p.glyph_end; ++g) {
      const Shaped& s = all_glyphs[g];
      LayoutGlyph out;
      out.pen_x = pen;
      out.advance = s.advance;
      if (gap_extra > 0 && s.white && g < last_ink) out.advance += gap_extra;
      out.origin_x = pen + s.x_offset;
      // Shaper offsets point up while layout y points down, hence the minus.
      out.origin_y = line.baseline - s.y_offset;
      out.byte = s.byte;
      out.span = s.span;
      out.line = static_cast<std::uint32_t>(l);
      out.colour = request.spans[s.span].colour;
      out.drawable = s.drawable;
      out.from_fallback = s.fallback;
      out.key.face = s.face_uid;
      out.key.glyph = s.glyph;
      // Rounded to 1/64 pixel so nearly equal sizes share a cell. Sizes below 1/128 round to 0 and
      // are marked not drawable below.
      out.key.size = static_cast<std::uint32_t>(std::lround(spans[s.span].size * 64));
      out.key.subpixel = subpixel_bucket(out.origin_x);
      out.key.synthetic_bold = s.synthetic_bold ? 1 : 0;
      if (out.key.size == 0) out.drawable = false;
      pen += out.advance;
      result.glyphs.push_back(out);
    }
    top += height;
    result.lines.push_back(line);
  }
  result.height = top;
  return result;
}

void ensure_cells(TextLayoutResult& layout, FontStore& store, GlyphAtlas& atlas) {
  // Same epoch: the cells still hold, and only the pages in page_mask are stamped as used this
  // frame. The mask has 32 bits, so later pages are not stamped.
  if (layout.atlas_epoch == atlas.epoch) {
    for (std::uint32_t page = 0; page < 32 && page < atlas.pages.size(); ++page) {
      if (layout.page_mask & (1u << page)) atlas.pages[page].last_used = atlas.frame;
    }
    return;
  }
  // A page cleared half-way (the atlas was full) may have taken cells looked up earlier: again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Remembered so the pass can tell whether its own insertions moved the epoch; if so, lookups
    // start over, up to three passes in all.
    const std::uint64_t epoch = atlas.epoch;
    layout.page_mask = 0;
    for (LayoutGlyph& g : layout.glyphs) {
      if (!g.drawable) {
        g.cell = {};
        continue;
      }
      const AtlasCell* found = find_glyph(atlas, g.key);
      g.cell = found ? *found : rasterise(*store.state, atlas, g.key);
      // x is floored because its fraction is already drawn into the bitmap: origin 10.3 with left
      // 1 gives 11. y has no subpixel variants, so it is rounded, and `top` counts upwards from
      // the baseline.
      g.x = std::floor(g.origin_x) + g.cell.left;
      g.y = std::round(g.origin_y) - g.cell.top;
      if (g.cell.w != 0 && g.cell.page < 32) layout.page_mask |= 1u << g.cell.page;
    }
    layout.atlas_epoch = atlas.epoch;
    if (atlas.epoch == epoch) return;
  }
}

// Needs a mutable store because rasterising changes the size and glyph slot of its FreeType faces.
TextLayoutResult shape(FontStore& store, GlyphAtlas& atlas, const LayoutRequest& request) {
  TextLayoutResult layout = shape(static_cast<const FontStore&>(store), request);
  ensure_cells(layout, store, atlas);
  return layout;
}

// Needs no atlas, since sizes come from advances and line heights alone. Line height is the
// default 1.2, so two lines at size 16 measure 38.4 high; trailing spaces count towards the width.
TextSize measure(const FontStore& store, std::string_view text, FontId font, float size, std::uint16_t weight) {
  const TextSpanInput span{.text = text, .font = font, .size = size, .weight = weight};
  const TextLayoutResult layout =
      shape(store, LayoutRequest{.spans = {&span, 1}, .line_break = LineBreak::none});
  return {layout.width, layout.height};
}

}  // namespace engine::text
