// Unicode's lower case and letters and digits, from the generated tables.
#include "shell/unicode.hpp"

#include <gtest/gtest.h>

namespace {

using orv::shell::is_alphabetic;
using orv::shell::is_alphanumeric;
using orv::shell::unicode_lower;

TEST(Unicode, FullLowerCase) {
  EXPECT_EQ(unicode_lower("ALICE Bob"), "alice bob");
  EXPECT_EQ(unicode_lower("ÀÉÎÕÜ Łódź"), "àéîõü łódź");
  EXPECT_EQ(unicode_lower("ΣΟΦΊΑ Москва Ǆ Ա"), "σοφία москва ǆ ա");
  EXPECT_EQ(unicode_lower("İ"), "i\u0307");
  EXPECT_EQ(unicode_lower("\xff!"), "\uFFFD!");
  EXPECT_EQ(unicode_lower("日本"), "日本");
}

TEST(Unicode, LettersAndDigits) {
  for (char32_t c : {U'a', U'Z', U'7', U'é', U'ß', U'Ж', U'日', U'٣', U'Ⅻ'}) EXPECT_TRUE(is_alphanumeric(c)) << static_cast<unsigned>(c);
  for (char32_t c : {U'_', U'-', U' ', U'.', U'/', U'!', U'\u00A0', U'\U0001F600', U'\uFFFD'}) EXPECT_FALSE(is_alphanumeric(c)) << static_cast<unsigned>(c);
}

TEST(Unicode, Alphabetic) {
  // Letters, letter numbers and vowel signs; no digits, punctuation or other combining marks.
  for (char32_t c : {U'a', U'é', U'Ω', U'Ж', U'日', U'Ⅻ', U'\u093F'}) EXPECT_TRUE(is_alphabetic(c)) << static_cast<unsigned>(c);
  for (char32_t c : {U'7', U'٣', U'\u037E', U'\u2E3A', U'\u0301', U'€', U'\U0001F600', U'\uFFFD'})
    EXPECT_FALSE(is_alphabetic(c)) << static_cast<unsigned>(c);
}

}  // namespace
