#pragma once
// Font stores for the text tests: the tiny box font (exact 0.6 em advances) or Liberation Sans as
// the default font, Liberation Sans as the fallback.
#include "engine/text/font_store.hpp"
#include "engine/text/layout.hpp"
#include "engine/text/system_fonts.hpp"
#include "tiny_font.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace text_test {

inline engine::text::FontStore tiny_store(bool with_fallback = true) {
  engine::text::FontStore store;
  EXPECT_TRUE(engine::text::set_default_font(store, make_tiny_font()).id.has_value());
  if (with_fallback) {
    EXPECT_TRUE(engine::text::load_system_fallback(store));
  }
  return store;
}

inline engine::text::FontStore liberation_store() {
  engine::text::FontStore store;
  auto bytes = engine::text::read_fallback_font(false);
  EXPECT_TRUE(bytes.has_value());
  if (bytes) {
    EXPECT_TRUE(engine::text::set_default_font(store, std::move(*bytes)).id.has_value());
  }
  EXPECT_TRUE(engine::text::load_system_fallback(store));
  return store;
}

// One span of the default font at 10 px (the tiny font then advances exactly 6 px a character).
inline engine::text::TextLayoutResult lay_out(const engine::text::FontStore& store, std::string_view text,
                                              float max_width = INFINITY,
                                              engine::text::Justify justify = engine::text::Justify::left,
                                              engine::text::LineBreak mode = engine::text::LineBreak::word,
                                              float size = 10) {
  const engine::text::TextSpanInput span{.text = text, .size = size};
  return engine::text::shape(store, {.spans = {&span, 1}, .max_width = max_width, .justify = justify,
                                     .line_break = mode});
}

// The text of each line, as byte ranges cut it.
inline std::vector<std::string> line_texts(const engine::text::TextLayoutResult& layout) {
  std::vector<std::string> out;
  for (const auto& line : layout.lines) out.push_back(layout.text.substr(line.byte_begin, line.byte_end - line.byte_begin));
  return out;
}

}  // namespace text_test
