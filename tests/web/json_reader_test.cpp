// The web front's JSON reader: values, nesting to its depth bound, numbers, strings and escapes,
// and the whole-document check every web answer goes through.
#include "web/json_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace orv::web;

TEST(JsonReader, DocumentsAreOneValueFollowedOnlyByWhiteSpace) {
  struct Case {
    std::string text;
    bool ok;
  };
  // Form feed counts as white space here, which standard JSON does not allow. The literals must be
  // whole and in lower case, and a comma has to be followed by another entry.
  const Case cases[] = {
      {"", false},          {" \t\n", false},     {" null ", true},     {"true x", false}, {"nul", false},
      {"NULL", false},      {"[]", true},         {"[ \f ]", true},     {"{}", true},      {"{ }", true},
      {"[1,]", false},      {"[1 2]", false},     {"{\"a\":1,}", false}, {"{a:1}", false}, {"{\"a\" 1}", false},
      {"\f[1,\f2]\f", true}, {"\"abc", false},     {"\"ab\\", false},    {"-", false},      {"1-2", false},
      {"\"\\u00\"", false}, {"\"\\uZZZZ\"", false}, {"false", true},     {"fals", false},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_json_document(c.text).has_value(), c.ok) << '"' << c.text << '"';
}

TEST(JsonReader, NestingStopsPastDepth32) {
  // The outermost value is at depth 0, so the 33rd bracket opens at depth 32, the last one
  // allowed. A 34th bracket, or a 1 inside the 33rd, would be a value at depth 33 and fails the
  // whole document.
  EXPECT_TRUE(parse_json_document(std::string(33, '[') + std::string(33, ']'))) << "the innermost list holds no value";
  EXPECT_FALSE(parse_json_document(std::string(34, '[') + std::string(34, ']')));
  EXPECT_FALSE(parse_json_document(std::string(33, '[') + "1" + std::string(33, ']')));
  EXPECT_FALSE(parse_json_document(std::string(100000, '['))) << "hostile nesting ends at the bound, not the stack";
}

TEST(JsonReader, NumbersAndStrings) {
  // The last three forms go beyond standard JSON, which allows neither a leading plus nor a point
  // without digits on both sides.
  const std::pair<std::string, double> numbers[] = {{"1.5e2", 150}, {"-0.25", -0.25}, {"+1", 1}, {".5", 0.5}, {"7.", 7}};
  for (const auto& [text, want] : numbers) {
    const auto v = parse_json_document(text);
    ASSERT_TRUE(v && v->number()) << text;
    EXPECT_DOUBLE_EQ(*v->number(), want) << text;
  }
  // Surrogate pairs are not joined: each half turns into its own U+FFFD, the bytes EF BF BD. An
  // unknown escape such as \x stands for the letter itself, and a raw control byte is kept.
  const std::pair<std::string, std::string> strings[] = {
      {R"("\u0041")", "A"},
      {R"("\u00e9")", "\xC3\xA9"},
      {R"("\u+041")", "A"},  // a plus sign first, then three digits
      {R"("\ud83d\ude00")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {R"("\x\/\"\\")", "x/\"\\"},
      {R"("a\tb\n")", "a\tb\n"},
      {"\"raw\x01\"", "raw\x01"},
  };
  for (const auto& [text, want] : strings) {
    const auto v = parse_json_document(text);
    ASSERT_TRUE(v && v->text()) << text;
    EXPECT_EQ(*v->text(), want) << text;
  }
  EXPECT_FALSE(parse_json_document("\"\xFF\"")) << "a string must be UTF-8";
}

TEST(JsonReader, ObjectsKeepTheirOrderAndLookUpTheFirstOfARepeatedKey) {
  const auto v = parse_json_document(R"({"k": 1, "x": [true, null], "k": 2})");
  ASSERT_TRUE(v && v->object());
  // The repeated key stays in the list as a third entry; only find stops at the first one.
  ASSERT_EQ(v->object()->size(), 3u);
  EXPECT_EQ((*v->object())[2].key, "k");
  EXPECT_DOUBLE_EQ(*v->find("k")->number(), 1.0);
  EXPECT_TRUE(v->find("x")->list()->at(1).is_null());
  // A missing key gives a null pointer, so a caller has to check it before reading the value.
  EXPECT_EQ(v->find("none"), nullptr);
}

TEST(JsonReader, CountsAreClampedAndTruncated) {
  // 5000000000 has to stop at the largest 32-bit value; wrapping round would give 705032704. A
  // text or a null counts as 0, even when the text holds digits.
  const std::pair<std::string, std::uint32_t> cases[] = {
      {"5000000000", 4294967295u}, {"-3", 0}, {"2.9", 2}, {"\"7\"", 0}, {"null", 0}, {"12", 12}};
  for (const auto& [text, want] : cases) {
    const auto v = parse_json_document(text);
    EXPECT_EQ(json_count(v ? &*v : nullptr), want) << text;
  }
}

}  // namespace
