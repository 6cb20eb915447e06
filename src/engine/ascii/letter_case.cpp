/*
 * Folds or compares bytes through ascii_lower_char, so bytes outside A to Z, UTF-8 included, must
 * match exactly.
 */
#include "engine/ascii/letter_case.hpp"

#include <algorithm>

namespace engine {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower_char(c);
  return out;
}

bool equals_ascii_ignoring_case(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal takes no end for b and would read past a shorter
  // one.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower_char(x) == ascii_lower_char(y); });
}

bool starts_with_ascii_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ascii_ignoring_case(text.substr(0, prefix.size()), prefix);
}

}  // namespace engine
