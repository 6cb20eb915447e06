#include "canvas/text_metrics.hpp"

#include "shell/utf8.hpp"

#include <functional>

namespace orv::canvas {
namespace {

#include "canvas/advance_tables.inc"

constexpr std::uint32_t kSpaceAdvance = 278;  // the same in both tables

bool too_wide(std::uint32_t sum, float width) { return advance_width(sum) > width; }

// Step 2 of the balanced wrap: narrow by 4 units while the width is above 20 and the count
// holds; the last layout that kept the count wins.
std::vector<std::string> narrow(std::vector<std::string> lines, float width,
                                const std::function<std::vector<std::string>(float)>& wrap) {
  const std::size_t n = lines.size();
  float w = width;
  while (w > 20.0f && n > 1) {
    w -= 4.0f;
    auto candidate = wrap(w);
    if (candidate.size() != n) break;
    lines = std::move(candidate);
  }
  return lines;
}

}  // namespace

std::uint16_t char_advance(char32_t c, WrapFont font) {
  if (c < 32 || c > 126) return kOtherAdvance;
  return font == WrapFont::Bold ? kBoldAdvances[c - 32] : kRegularAdvances[c - 32];
}

std::uint32_t advance_sum(std::u32string_view chars, WrapFont font) {
  std::uint32_t sum = 0;
  for (char32_t c : chars) sum += char_advance(c, font);
  return sum;
}

std::uint32_t advance_sum(std::string_view utf8, WrapFont font) {
  // One pass over the bytes, no decoding into a buffer: the lead byte gives the length of the
  // character, and every character past ASCII has the same advance. A cut-off last character
  // still counts once.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      sum += char_advance(lead, font);
      ++i;
      continue;
    }
    sum += kOtherAdvance;
    i += lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  }
  return sum;
}

float advance_width(std::uint32_t sum) { return static_cast<float>(sum) * 10.0f / 1000.0f; }

float text_width(std::string_view utf8, WrapFont font) { return advance_width(advance_sum(utf8, font)); }

std::vector<std::string> wrap_text(std::string_view text, WrapFont font, float width) {
  std::vector<std::string> lines;
  const std::u32string chars = shell::to_chars(text);
  std::u32string line;
  std::uint32_t line_sum = 0;
  std::size_t i = 0;
  for (;;) {
    // One paragraph: up to the next line feed or the end.
    const std::size_t end = std::min(chars.find(U'\n', i), chars.size());
    line.clear();
    line_sum = 0;
    while (i < end) {
      if (shell::is_white_space(chars[i])) {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < end && !shell::is_white_space(chars[i])) ++i;
      const std::u32string_view word(chars.data() + start, i - start);
      const std::uint32_t word_sum = advance_sum(word, font);
      if (line.empty()) {
        line = word;
        line_sum = word_sum;
      } else if (too_wide(line_sum + kSpaceAdvance + word_sum, width)) {
        lines.push_back(shell::to_utf8(line));
        line = word;
        line_sum = word_sum;
      } else {
        line.push_back(U' ');
        line += word;
        line_sum += kSpaceAdvance + word_sum;
      }
    }
    lines.push_back(shell::to_utf8(line));
    if (end == chars.size()) break;
    i = end + 1;
  }
  return lines;
}

std::vector<std::string> wrap_to_width(std::span<const std::string> pieces, WrapFont font, float width) {
  std::vector<std::string> lines;
  std::string line;
  std::uint32_t line_sum = 0;
  for (const std::string& piece : pieces) {
    const std::uint32_t piece_sum = advance_sum(piece, font);
    if (line.empty()) {
      line = piece;
      line_sum = piece_sum;
    } else if (too_wide(line_sum + kSpaceAdvance + piece_sum, width)) {
      lines.push_back(std::move(line));
      line = piece;
      line_sum = piece_sum;
    } else {
      line += ' ';
      line += piece;
      line_sum += kSpaceAdvance + piece_sum;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> wrap_text_balanced(std::string_view text, WrapFont font, float width) {
  std::vector<std::string> lines = wrap_text(text, font, width);
  const std::size_t n = lines.size();
  lines = narrow(std::move(lines), width, [&](float w) { return wrap_text(text, font, w); });

  if (n > 1 && text.find('\n') == std::string_view::npos && text.find(", ") != std::string_view::npos) {
    // Pieces cut after every ", ", each keeping its comma, trailing white space removed.
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from <= text.size()) {
      const std::size_t comma = text.find(", ", from);
      const std::size_t cut = comma == std::string_view::npos ? text.size() : comma + 2;
      std::string_view piece = text.substr(from, cut - from);
      const std::string_view trimmed = shell::trim_white_space(piece);
      // Keep leading white space: only the end is trimmed.
      const std::size_t lead = trimmed.empty() ? 0 : static_cast<std::size_t>(trimmed.data() - piece.data());
      pieces.emplace_back(trimmed.empty() ? std::string_view{} : piece.substr(0, lead + trimmed.size()));
      if (comma == std::string_view::npos) break;
      from = cut;
    }
    auto comma_lines = wrap_to_width(pieces, font, width);
    comma_lines = narrow(std::move(comma_lines), width, [&](float w) { return wrap_to_width(pieces, font, w); });
    bool all_fit = true;
    for (const auto& line : comma_lines) all_fit = all_fit && !(text_width(line, font) > width);
    if (comma_lines.size() <= n && all_fit) return comma_lines;
  }
  return lines;
}

}  // namespace orv::canvas
