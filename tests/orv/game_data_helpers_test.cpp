/*
 * Checks small helpers for game data: byte lookups and filters, colour swapping, the search for
 * stray mesh pieces, the choice of a font file and the rows of the pad layout list. The tests
 * share no state; those that touch files or settings work in a temporary folder with a scoped
 * environment.
 */
#include "orv/bytes/byte_lists.hpp"
#include "orv/images/font_file.hpp"
#include "orv/images/pixel_swap.hpp"
#include "orv/models/stray_pieces.hpp"
#include "orv/tables/pad_layout_rows.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <map>
#include <unordered_map>
#include <vector>

namespace {

using namespace orv::data;

TEST(ByteListHas, FirstPositionOrNothing) {
  // 28 stands at positions 1 and 3, and the first is the answer. An empty list and an absent key
  // both give nothing.
  const std::unordered_map<std::int16_t, std::vector<std::uint8_t>> lists = {{512, {3, 28, 9, 28}}, {-4, {}}};
  EXPECT_EQ(byte_list_has(lists, 512, 28), 1u);
  EXPECT_EQ(byte_list_has(lists, 512, 3), 0u);
  EXPECT_EQ(byte_list_has(lists, 512, 4), std::nullopt);
  EXPECT_EQ(byte_list_has(lists, -4, 0), std::nullopt);
  EXPECT_EQ(byte_list_has(lists, 7, 28), std::nullopt);
  EXPECT_EQ(byte_list_has(std::map<std::int16_t, std::vector<std::uint8_t>>{}, 512, 28), std::nullopt);
}

TEST(ByteFilter, ThreeForms) {
  const std::uint8_t list[] = {2, 9};
  EXPECT_TRUE(byte_filter_passes({ByteFilter::Form::Any}, 200));
  EXPECT_TRUE(byte_filter_passes({ByteFilter::Form::OneOf, list}, 9));
  EXPECT_FALSE(byte_filter_passes({ByteFilter::Form::OneOf, list}, 3));
  // An empty list lets no byte through; it does not mean that there is no filter.
  EXPECT_FALSE(byte_filter_passes({ByteFilter::Form::OneOf, {}}, 0));
  EXPECT_FALSE(byte_filter_passes({ByteFilter::Form::AllBut, {}, 5}, 5));
  EXPECT_TRUE(byte_filter_passes({ByteFilter::Form::AllBut, {}, 5}, 6));
}

TEST(SwapRedBlue, WholePixelsOnly) {
  // Ten bytes at four a pixel make two pixels; the last two bytes, 9 and 10, are no whole pixel
  // and stay as they are.
  std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  swap_red_blue(rgba, 4);
  EXPECT_EQ(rgba, (std::vector<std::uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 9, 10}));
  std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5};
  swap_red_blue(rgb, 3);
  EXPECT_EQ(rgb, (std::vector<std::uint8_t>{3, 2, 1, 4, 5}));
  std::vector<std::uint8_t> narrow = {1, 2, 3, 4};
  // A pixel of fewer than three bytes has no red and blue to swap, so sizes 2 and 0 leave the data
  // alone.
  swap_red_blue(narrow, 2);
  swap_red_blue(narrow, 0);
  EXPECT_EQ(narrow, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

// A strip of n triangles sharing edges, starting at vertex `first`.
void strip(std::vector<Triangle>& out, std::uint32_t first, int n) {
  // Neighbours share two vertices, so n triangles use n + 2 of them and form one piece. Leave a
  // gap between the ranges of two strips, or they would join.
  for (int t = 0; t < n; ++t) out.push_back({first + t, first + t + 1, first + t + 2});
}

TEST(StrayPieces, MarksTinyPiecesBesideABigOne) {
  std::vector<Triangle> tris;
  strip(tris, 0, 12);                 // vertices 0..13, one piece of 12
  tris.push_back({100, 101, 102});    // a lone triangle
  strip(tris, 110, 2);                // a piece of two
  strip(tris, 120, 3);                // a piece of three: not small
  tris.push_back({200, 201, 9999});   // out of range: no piece, no mark
  auto marks = stray_piece_marks(tris, 300);
  std::vector<std::uint8_t> want(tris.size(), 0);
  // Indices 0 to 11 are the big strip, 12 the lone triangle, 13 and 14 the pair, 15 to 17 the
  // piece of three and 18 the one out of range.
  want[12] = want[13] = want[14] = 1;
  EXPECT_EQ(marks, want);

  // Without a piece of 12 triangles nothing is marked.
  std::vector<Triangle> small(tris.begin() + 1, tris.end());
  EXPECT_EQ(stray_piece_marks(small, 300), std::vector<std::uint8_t>(small.size(), 0));

  // More than 8 triangles in small pieces: nothing is marked.
  std::vector<Triangle> many;
  strip(many, 0, 12);
  // The step of 3 gives each triangle its own vertices, so these are nine separate pieces, one
  // triangle over the limit of 8.
  for (std::uint32_t k = 0; k < 9; ++k) many.push_back({100 + 3 * k, 101 + 3 * k, 102 + 3 * k});
  EXPECT_EQ(stray_piece_marks(many, 200), std::vector<std::uint8_t>(many.size(), 0));
  many.pop_back();
  EXPECT_EQ(stray_piece_marks(many, 200).back(), 1) << "exactly 8 is still few enough";
}

TEST(StrayPieces, PieceOfATriangle) {
  // Vertex 2 joins the first two triangles, and the third touches neither. The last shares
  // vertices 1 and 2 with the first, yet has no piece, because a count of 8 allows only vertices 0
  // to 7.
  const Triangle tris[] = {{0, 1, 2}, {2, 3, 4}, {5, 6, 7}, {1, 2, 8}};
  VertexSets sets = join_triangles(tris, 8);
  EXPECT_EQ(triangle_piece(sets, tris[0]), triangle_piece(sets, tris[1]));
  EXPECT_NE(triangle_piece(sets, tris[0]), triangle_piece(sets, tris[2]));
  EXPECT_EQ(triangle_piece(sets, tris[3]), std::nullopt) << "vertex 8 is past the count";
}

TEST(FontFilePath, OwnFileThenSystemFont) {
  orv::test::TempDir dir;
  orv::test::ScopedEnv env;
  env.set("ORV_DATA", (dir / "data").string()).set("ORV_OVERLAY", (dir / "overlay").string());
  dir.write("install/fonts/Arial.ttf", "own");
  dir.write("sys2/LiberationSans-Bold.ttf", "bold");
  dir.write("sys2/LiberationSans-Regular.ttf", "regular");
  // sys1 is never created, so the search has to pass over a missing folder and go on to sys2.
  const std::filesystem::path system[] = {dir / "sys1", dir / "sys2"};
  auto text = [](const orv::paths::FileBytes& f) { return std::string(f.bytes.begin(), f.bytes.end()); };
  const auto fonts = dir / "install/fonts";
  EXPECT_EQ(text(font_file_path_in(fonts, "Arial.ttf", system)), "own");
  // With no file of its own, a name containing "Bold" gets the bold system font and other names
  // the regular one.
  EXPECT_EQ(text(font_file_path_in(fonts, "Arial Bold.ttf", system)), "bold");
  EXPECT_EQ(text(font_file_path_in(fonts, "Tahoma.ttf", system)), "regular");
  EXPECT_EQ(text(font_file_path_in(fonts, "Arial bold.ttf", system)), "regular") << "the word is matched exactly";
  const std::filesystem::path none[] = {dir / "sys1"};
  EXPECT_FALSE(font_file_path_in(fonts, "Tahoma.ttf", none).ok());
  EXPECT_FALSE(font_file_path_in(fonts, "Tahoma.ttf", {}).ok());
}

TEST(PadLayoutRows, OneRowPerKnownCode) {
  orv::test::TempDir dir;
  orv::test::ScopedEnv env;
  // The row texts are compared in English, so the language is fixed, and the data and overlay
  // folders are moved away from the user's own.
  env.set("ORV_LANG", "en").set("XDG_DATA_HOME", dir.path().string()).set("ORV_OVERLAY", (dir / "o").string());
  // Code 7 is unknown and gives no row. The rest keep the order given, 2, 0, 1, so the selected
  // code 1 ends up in the last row.
  const std::uint8_t codes[] = {2, 7, 0, 1};
  const auto rows = pad_layout_rows(codes, 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, "Desktop");
  EXPECT_EQ(rows[1].text, "Tablet");
  EXPECT_EQ(rows[2].text, "Phone");
  EXPECT_FALSE(rows[0].selected);
  EXPECT_TRUE(rows[2].selected);
  EXPECT_EQ(rows[2].code, 1);
  EXPECT_EQ(rows[1].kind, 13);
}

}  // namespace
