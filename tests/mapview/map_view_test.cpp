// The full map: its 45-degree mapping and zoom, the generated and turned picture, the marks file
// and the served marks (bad answers fall back and are not asked again at once), the drawn tree
// with its markers placed, and the names a game master's click may trace.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "chat/chat_log.hpp"
#include "effects_core/buffs.hpp"
#include "fixtures/ozt_writer.hpp"
#include "engine/ui/text.hpp"
#include "gm_map/gm_map.hpp"
#include "helper_core/helper.hpp"
#include "mapview/map_draw.hpp"
#include "mapview/map_input.hpp"
#include "mapview/map_picture.hpp"
#include "mapview/map_state.hpp"
#include "mapview/mapview.hpp"
#include "mapview/served_marks.hpp"
#include "menu/menu_options.hpp"
#include "orv/bytes/chain_cipher.hpp"
#include "screen/screen.hpp"
#include "settings/settings.hpp"
#include "party_core/party.hpp"
#include "pings/marks.hpp"
#include "pings/pings_plugin.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "support/log_capture.hpp"
#include "support/recording_session.hpp"
#include "touch_core/touch.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "ui/toolkit_fixture.hpp"
#include "world/terrain/terrain_map.hpp"
#include "siege_war/brennisk.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace {

using namespace orv;
using namespace orv::mapview;

// Both axes are checked without stopping, so a failure shows the whole point that came out; what
// names the case.
void expect_near(glm::vec2 got, glm::vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST(MapGeometry, TurnedByFortyFiveDegreesAboutTheHero) {
  const glm::vec2 hero{100.5f, 60.5f};
  const View home{};
  // A default View has no pan and a zoom of 1, and then the hero's own point falls exactly on
  // kCentre.
  expect_near(tile_to_canvas(hero, hero, home), kCentre, "the hero at the centre");
  // Growing x runs to the lower right, growing y to the upper right, 3.125 units a tile side.
  expect_near(tile_to_canvas(hero + glm::vec2(1, 0), hero, home), kCentre + glm::vec2(kTileUnit, kTileUnit), "x");
  // Canvas y grows downwards, hence the minus for a step to the upper right. kTileUnit is the
  // share of a tile's side along each axis: 3.125 / √2, about 2.21.
  expect_near(tile_to_canvas(hero + glm::vec2(0, 1), hero, home), kCentre + glm::vec2(kTileUnit, -kTileUnit), "y");
  // Pan and zoom both differ from their defaults here, so the way back has to undo both, and in
  // the right order, to return to the starting tile.
  const View moved{{-40.0f, 25.0f}, 2.5f};
  for (glm::vec2 t : {glm::vec2(0, 0), glm::vec2(255, 3), glm::vec2(17.5f, 200.25f)})
    expect_near(canvas_to_tile(tile_to_canvas(t, hero, moved), hero, moved), t, "there and back");
  // The whole map: its centre tile in the middle of the map area wherever the hero stands.
  for (glm::vec2 h : {glm::vec2(0, 0), glm::vec2(128, 128), glm::vec2(250, 7)}) {
    // The mapping is relative to the hero, so this view's pan must cancel his distance from the
    // map's centre; that is why the function needs his position.
    const View whole = whole_map_view(h);
    EXPECT_EQ(whole.zoom, kMinZoom);
    expect_near(tile_to_canvas({128, 128}, h, whole), {320, 215}, "the whole map's centre");
    // The two corners lie at the same height, and at zoom 1 they are 2 * 256 * 2.21, about 1131
    // units apart. Fitting that into 430 units gives a least zoom of about 0.38.
    expect_near(tile_to_canvas({0, 0}, h, whole) - tile_to_canvas({256, 256}, h, whole), {-430, 0}, "430 units across");
  }
}

TEST(MapGeometry, ZoomKeepsThePointUnderThePointer) {
  const glm::vec2 hero{40.0f, 200.0f};
  const View start{{12.0f, -30.0f}, 1.0f};
  const glm::vec2 pointer{450.0f, 120.0f};
  // The tile under the pointer is taken before any zoom, and each zoom starts again from the same
  // view, so errors cannot add up from one case to the next.
  const glm::vec2 tile = canvas_to_tile(pointer, hero, start);
  for (float z : {1.25f, 3.0f, 4.0f, 9.0f}) {
    // zoom_about wants the pointer as an offset from kCentre, not as a canvas point.
    const View zoomed = zoom_about(start, pointer - kCentre, z, hero);
    // A zoom above kMaxZoom is cut to it. The pan has to be worked out with the cut value, or the
    // tile would slide away from the pointer at the limit.
    EXPECT_EQ(zoomed.zoom, std::min(z, kMaxZoom));
    expect_near(tile_to_canvas(tile, hero, zoomed), pointer, "the tile stays under the pointer");
  }
  // 0.2 lies below the least zoom of about 0.38. Here the point under the pointer is given up, and
  // the result equals whole_map_view exactly.
  EXPECT_EQ(zoom_about(start, pointer - kCentre, 0.2f, hero), whole_map_view(hero)) << "all the way out: the whole map";
}

TEST(MapPicture, GeneratedFromTheAttributes) {
  std::vector<std::uint8_t> grid(256 * 256, 0);
  // The grid is stored row by row in y, so a tile's index is y * 256 + x.
  grid[20 * 256 + 10] = 4;  // a blocked tile at x 10, y 20
  for (int y = 50; y < 53; ++y)
    for (int x = 50; x < 53; ++x) grid[y * 256 + x] = 1;  // a safe zone of 3 x 3 tiles
  const std::vector<std::uint8_t> src = generated_map_source(grid);
  // Each tile becomes 2 x 2 pixels, and each pixel takes four bytes.
  ASSERT_EQ(src.size(), 512u * 512u * 4u);
  // Pixel row i, column j shows tile x = i / 2, y = j / 2.
  const auto px = [&](int i, int j) {
    // The picture's rows run along x and its columns along y, the other way round from the grid.
    // Tile (10, 20) is therefore at row 20, column 40.
    const std::uint8_t* p = &src[(static_cast<std::size_t>(i) * 512 + static_cast<std::size_t>(j)) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  const std::array<int, 4> clear{0, 0, 0, 0}, edge{208, 240, 240, 224}, light{102, 116, 117, 234}, dark{0, 0, 0, 234};
  EXPECT_EQ(px(20, 40), clear) << "blocked";
  EXPECT_EQ(px(22, 40), edge) << "beside the blocked tile";
  // Row 0, column 300 is tile (0, 150), whose neighbour on one side would be off the grid; the
  // border gets an edge like that of a blocked tile.
  EXPECT_EQ(px(0, 300), edge) << "at the border";
  // Pixel (102, 102) is tile (51, 51), the middle of the 3 x 3 zone. Its outer tiles are not
  // probed here.
  EXPECT_EQ(px(102, 102), clear) << "inside the safe zone";
  EXPECT_EQ(px(200, 200), light) << "floor, even column";
  // Columns 200 and 201 both belong to tile y 100, so the stripes alternate by pixel and not by
  // tile.
  EXPECT_EQ(px(200, 201), dark) << "floor, odd column";
  // This grid holds only the rows y 0 to 9, 2560 tiles. Pixel (100, 100) is tile (50, 50) with
  // index 12850, far past the end, and its alpha must come out as 0 instead of being read out of
  // bounds.
  const std::vector<std::uint8_t> short_grid(256 * 10, 0);
  EXPECT_EQ(generated_map_source(short_grid)[(100u * 512u + 100u) * 4u + 3u], 0) << "past a short grid: blocked";
}

TEST(MapPicture, TurnedWithTheTileCornersWhereTheMappingPutsThem) {
  // 256 x 256 source: red in the quarter of small x (rows), blue elsewhere.
  std::vector<std::uint8_t> src(256 * 256 * 4);
  for (std::size_t r = 0; r < 256; ++r)
    for (std::size_t c = 0; c < 256; ++c) {
      // Rows stand for x as in the generated picture, so the 64 red rows of 256 cover the tiles
      // with x below 64.
      std::uint8_t* p = &src[(r * 256 + c) * 4];
      p[0] = r < 64 ? 255 : 0, p[2] = r < 64 ? 0 : 255, p[3] = 255;
    }
  const std::vector<std::uint8_t> out = rotate_map_picture(src, 256, 256);
  // The output's size is fixed at 2048 x 2048 and does not follow the source's size.
  ASSERT_EQ(out.size(), 2048u * 2048u * 4u);
  // Finds a tile's pixel through the same mapping the markers use, so picture and markers are held
  // to one another. Dividing by the map's width at zoom 1 gives -0.5 to 0.5, then 2048 pixels are
  // spread over that. Tile (20, 128) lies 108 tiles towards small x, which is 432 pixels left and
  // up of the middle: (592, 592).
  const auto at = [&](glm::vec2 tile) {
    // The picture spans the whole map: tile (0, 0) at its left corner, (256, 256) at its right.
    const glm::vec2 q = (tile_to_canvas(tile, {128, 128}, {}) - kCentre) / (2.0f * 565.6854f) * 2048.0f + glm::vec2(1024.0f);
    const std::uint8_t* p = &out[(static_cast<std::size_t>(q.y) * 2048 + static_cast<std::size_t>(q.x)) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at({20, 128}), (std::array<int, 4>{255, 0, 0, 255})) << "small x";
  EXPECT_EQ(at({200, 128}), (std::array<int, 4>{0, 0, 255, 255})) << "large x";
  EXPECT_EQ(at({200, 30}), (std::array<int, 4>{0, 0, 255, 255}));
  // Byte 3 is the alpha of the very first pixel. The map is a diamond inside the square, so the
  // square's corners stay transparent.
  EXPECT_EQ(out[3], 0) << "the top left corner lies outside the turned map";
  // 100 bytes stand in for the 262144 that 256 x 256 pixels need. The index is the alpha of the
  // middle pixel, which a full source would have covered.
  EXPECT_EQ(rotate_map_picture(std::span<const std::uint8_t>(src).first(100), 256, 256)[1024u * 2048u * 4u + 4096u + 3u], 0)
      << "a source shorter than its size is not read";
}

TEST(MapPicture, MarksFileRecords) {
  const auto key = bmd::data_xor_key_from_settings();
  // Without a key in the settings the test cannot build its scrambled file, so it stops here.
  ASSERT_TRUE(key);
  std::vector<std::uint8_t> file;
  // Builds one record of 116 bytes: the kind at 0, x, y and turn from 4, 8 and 12 as four bytes
  // each with the lowest first, then the name from 16, padded with zeros. A name longer than 100
  // bytes would be copied past the end.
  const auto record = [&](std::uint8_t kind, std::uint32_t x, std::uint32_t y, std::uint32_t turn, std::string name) {
    std::vector<std::uint8_t> r(116, 0);
    r[0] = kind;
    for (int i = 0; i < 4; ++i) {
      r[4 + i] = static_cast<std::uint8_t>(x >> (8 * i));
      r[8 + i] = static_cast<std::uint8_t>(y >> (8 * i));
      r[12 + i] = static_cast<std::uint8_t>(turn >> (8 * i));
    }
    std::copy(name.begin(), name.end(), r.begin() + 16);
    // The scrambling is applied to each record by itself before the records are joined, so a
    // reader has to undo it record by record too.
    bmd::xor3(r, *key, 0);
    file.insert(file.end(), r.begin(), r.end());
  };
  record(1, 131, 117, 0, "Merchant Hale");
  // The byte ff can never occur in UTF-8, so this name tests how broken text is read.
  record(2, 140, 108, 45, "Entrance\xff");
  file.insert(file.end(), {1, 2, 3});  // 233 bytes: the partial record is ignored
  const std::vector<MapMark> marks = read_marks_file(file, key);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0], (MapMark{"Merchant Hale", {131.5f, 117.5f}, std::nullopt, 0.0f, false}));
  // Kind 2 makes a gate and kind 1 does not. Half a tile is added to put the mark at the tile's
  // centre, 140 to 140.5, and the broken byte turns into U+FFFD, the replacement character.
  EXPECT_EQ(marks[1], (MapMark{"Entrance\xEF\xBF\xBD", {140.5f, 108.5f}, std::nullopt, 45.0f, true}));
  EXPECT_TRUE(read_marks_file(file, std::nullopt).empty()) << "without the key the scrambled records are refused, not read as plain";
}

TEST(ServedMarks, LinesRead) {
  // Fields are split by tabs: kind, name, x, y and, for a gate, an optional target. The first line
  // ends in CR LF and the last has no line end at all; both have to be read.
  const std::string answer =
      "npc\tMerchant Hale\t131\t117\r\n"
      "gate\tEntrance\t120\t80\t70000\n"  // target out of range: the label stands
      "gate\tDeep Door\t10\t20\t57\n"     // content tier 3 only
      "npc\tBroken\tx\t5\n"
      "npc\tToo\tmany\t1\t2\n"
      "npc\tSiege Master\t5\t5\n"  // content this service does not run
      "hello\n\n"
      "npc\tSigned\t-3\t+4";
  // The service's names of content it does not run come from its settings (none by default).
  EXPECT_EQ(parse_served_marks(answer, false).size(), 4u) << "nothing left out by default";
  const std::filesystem::path not_run = std::filesystem::path(::testing::TempDir()) / "orv_mapview_not_run.txt";
  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before the settings are loaded from it.
  std::ofstream(not_run) << "mapview.served_marks_not_run = Vhoskar Gatekeeper; Siege Master\n";
  ::setenv("ORV_SETTINGS", not_run.c_str(), 1);
  // A new ORV_SETTINGS has no effect on settings already loaded. The same holds after the variable
  // is removed, hence the second reload, which keeps these names out of later tests.
  settings::reload();
  const std::vector<MapMark> marks = parse_served_marks(answer, false);
  ::unsetenv("ORV_SETTINGS");
  settings::reload();
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0], (MapMark{"Merchant Hale", {131.5f, 117.5f}, std::nullopt, 0.0f, false}));
  // 70000 does not fit in 16 bits, so the target is dropped and the gate stays with its name and
  // place.
  EXPECT_EQ(marks[1], (MapMark{"Entrance", {120.5f, 80.5f}, std::nullopt, 0.0f, true}));
  // Signs are accepted in front of coordinates, and half a tile is added for negative ones as
  // well: -3 becomes -2.5.
  EXPECT_EQ(marks[2], (MapMark{"Signed", {-2.5f, 4.5f}, std::nullopt, 0.0f, false}));
  // The same gate that was left out above, now with the tier flag set; its target also takes a
  // leading plus.
  const std::vector<MapMark> tier3 = parse_served_marks("gate\tDeep Door\t10\t20\t+57", true);
  ASSERT_EQ(tier3.size(), 1u);
  EXPECT_TRUE(tier3[0].gate);
  EXPECT_EQ(tier3[0].target, std::uint16_t{57});
  EXPECT_TRUE(parse_served_marks("", false).empty());

  // A faulty front's names: control characters dropped, at most 64 characters kept.
  const std::string long_name(70000, 'x');
  // Only the control characters themselves go. Of an escape sequence the printable rest "[31m"
  // stays in the name, and c2 85 is the two-byte form of the control character U+0085, so both
  // bytes are removed together. The gate's target "x" is no number, and its label stands
  // regardless.
  const std::vector<MapMark> odd = parse_served_marks("npc\tHa\x1B[31mle\x07\t1\t2\nnpc\t" + long_name + "\t3\t4\n"
                                                      "gate\tOld\xC2\x85 Gate\t5\t6\tx",
                                                      false);
  ASSERT_EQ(odd.size(), 3u);
  EXPECT_EQ(odd[0].name, "Ha[31mle");
  EXPECT_EQ(odd[1].name, std::string(64, 'x'));
  EXPECT_EQ(odd[2].name, "Old Gate");

  // The left-out names are a setting: a service that runs the siege names its own.
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "orv_mapview_settings.txt";
  // This list replaces the earlier one instead of adding to it: Siege Master comes back, Merchant
  // Hale goes, and the count is again 3.
  std::ofstream(file) << "mapview.served_marks_not_run = Merchant Hale; Lugard Gate\n";
  ::setenv("ORV_SETTINGS", file.c_str(), 1);
  settings::reload();
  const std::vector<MapMark> own = parse_served_marks(answer, false);
  ::unsetenv("ORV_SETTINGS");
  settings::reload();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0].name, "Entrance");
  EXPECT_EQ(own[1].name, "Siege Master");
}

// An accepted name ends up in the chat line "/trace <name>", so blanks, slashes and control
// characters are refused.
TEST(TraceableName, OnlyPlainNames) {
  for (const char* good : {"Rook", "Ann_2", "Zoë"}) EXPECT_TRUE(traceable_name(good)) << good;
  // The multi-byte cases matter as much as the plain ones: c2 85 is a control character, ff is
  // broken UTF-8 and e3 80 80 is the wide blank U+3000. "Zoë" above shows that other characters
  // outside ASCII are allowed.
  for (const char* bad : {"", " ", "Ro ok", "Rook ", "a/b", "/", "Ro\tok", "Ro\nok", "Ro\x01ok", "Ro\x7Fok", "Ro\xC2\x85ok",
                          "Ro\xFFok", "Ro\xE3\x80\x80ok"})
    EXPECT_FALSE(traceable_name(bad)) << bad;
}

// The map view in the world on map 0 with the hero "Me" at tile (100, 100), 0.25 s frames, and
// the map's icons as plain pictures.
std::optional<ui::ArtPixels> map_art(std::string_view file) {
  if (!file.starts_with("mini_map_ui_")) return toolkit_test::fake_art(file);
  engine::ImageData img = engine::make_image(8, 8, engine::ImageFormat::rgba8);
  std::fill(img.pixels.begin(), img.pixels.end(), std::uint8_t{200});
  return ui::ArtPixels{std::move(img), 8, 8};
}

struct FullMapRig : toolkit_test::Toolkit {
  engine::Entity hero;
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  explicit FullMapRig(std::uint32_t width = 640, std::uint32_t height = 480) : toolkit_test::Toolkit(false, width, height) {
    app.add_plugins(MapViewPlugin{});
    app.add_plugins(gm_map::GmMapPlugin{});
    // out and shared are filled in by this call. Packets the client sends can then be taken from
    // out, as the game master test does to count its requests.
    world().insert_resource(test_support::recording_server(out, shared));
    world().insert_resource(ui::InterfaceArt{{}, &map_art});
    world().insert_resource(engine::TimeUpdateStrategy{0.25});
    // This name ties the hero to the party entry and to the marks that carry the name "Me".
    world().insert_resource(canvas::Stats{.name = "Me"});
    world().init_resource<party::Party>();
    world::TerrainMap map;
    map.terrain.attributes.assign(256 * 256, 0);
    map.record.folder = 1;  // map 0 lives in World1
    map.root = world().spawn(engine::Transform{});
    world().insert_resource(std::move(map));
    player::Player p;
    p.tile = {100, 100};
    // A tile is 100 units wide, so 10050 is the middle of tile 100. The tests therefore give the
    // mapping (100.5, 100.5) as the hero's position.
    hero = world().spawn(p, engine::Transform::from_xyz(10050.0f, 10050.0f, 0.0f));
    // The playing screen is entered last, when the map, the hero and the other resources are all
    // in place.
    go(screen::Screen::Playing);
  }
  // The picture in place without the 2048 x 2048 turn, so the map is up as soon as it opens.
  void picture(std::vector<MapMark> marks) {
    // Passes the picture off as already made for the current world. mini.map has to match the
    // world's number, or the map would make a picture of its own over this one, and raising
    // changes tells the view that there is something new to draw. Change the world first and call
    // this afterwards.
    MiniMap& mini = world().resource_mut<MiniMap>();
    mini.picture = world().init_resource<engine::Assets<engine::Image>>().add(
        engine::image_from(engine::make_image(4, 4, engine::ImageFormat::rgba8), engine::TextureFormat::rgba8_srgb));
    mini.file_marks = std::move(marks);
    mini.map = world_number(world());
    ++mini.changes;
  }
  // The pane is 640 x 430 units, so the map's lower edge is at y 430; nothing is drawn before the
  // next frame.
  void open() { world().resource_mut<ui::Panes>().open("map", 0, 0, 640, 430); }
  // Gives the first pin with this label. One name can have several pins, such as the hero's own
  // and the one from the game master's list, so pass the kind where that matters.
  std::optional<engine::Entity> marker(const std::string& label, std::optional<MarkerKind> kind = std::nullopt) {
    for (auto [e, pin] : world().query<const Pin>())
      if (pin.label == label && (!kind || pin.kind == static_cast<std::uint8_t>(*kind))) return e;
    return std::nullopt;
  }
  canvas::Virt rect(engine::Entity e) { return *world().get<canvas::Virt>(e); }
  bool shown(engine::Entity e) {
    // An entity without a Visibility component counts as shown.
    const auto* v = world().get<engine::Visibility>(e);
    return !v || *v != engine::Visibility::Hidden;
  }
  std::vector<std::string> texts_of(bool legend) {
    std::vector<std::string> out;
    for (auto [e, t, text] : world().query<const MarkText, const engine::Text>())
      if (t.legend == legend) out.push_back(text.text);
    return out;
  }
};

// The picture the open map makes for the current world: a world's own "mini_map.OZT" when it has
// one, except on worlds 3 and 34, which are always drawn from their attribute grid; the marks
// file beside it, the overlay's copy before the game data's.
TEST(MapPicture, WorldsThreeAndThirtyFourAreAlwaysGeneratedTheOthersShowTheirFile) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time apart, and what an earlier run
  // with the same id left behind is cleared before use.
  const fs::path root = fs::path(::testing::TempDir()) / ("orv_map_picture_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const auto put = [&](const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  std::vector<std::uint8_t> red(4 * 4 * 4, 0);
  // Every pixel is an opaque red, so any spot of the turned picture that comes from the file is
  // red too.
  for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
  // World 2 gets no file and is generated for lack of one; worlds 3 and 34 have a file, which must
  // be passed over.
  for (int w : {1, 3, 34}) put(root / "Data" / ("World" + std::to_string(w)) / "mini_map.OZT", fixtures::ozt_file(red, 4, 4));
  const auto key = bmd::data_xor_key_from_settings();
  ASSERT_TRUE(key);
  const auto marks_file = [&](std::string name) {
    std::vector<std::uint8_t> r(116, 0);
    // Setting only the lowest byte of x and y is enough, as both values are below 256.
    r[4] = 131, r[8] = 117;
    std::copy(name.begin(), name.end(), r.begin() + 16);
    bmd::xor3(r, *key, 0);
    return r;
  };
  const fs::path marks = fs::path("Local") / "Eng" / "Minimap";
  put(root / "Data" / marks / "Minimap_World1_eng.bmd", marks_file("From the game data"));
  // Both copies for world 1 have the same file name and differ only in the mark's name, so the
  // name read tells which directory won. World 34 has a copy in the game data alone and shows the
  // fallback.
  put(root / "Overlay" / marks / "Minimap_World1_eng.bmd", marks_file("From the overlay"));
  put(root / "Data" / marks / "Minimap_World34_eng.bmd", marks_file("Fortress Keeper"));
  ::setenv("ORV_DATA", (root / "Data").c_str(), 1);
  ::setenv("ORV_OVERLAY", (root / "Overlay").c_str(), 1);

  struct Case {
    std::uint32_t world;
    bool generated;
    std::vector<std::string> marks;
  };
  const Case cases[] = {{1, false, {"From the overlay"}}, {2, true, {}}, {3, true, {}}, {34, true, {"Fortress Keeper"}}};
  // The rig comes after both directory variables are set, so whatever it loads comes from the
  // test's directories.
  FullMapRig t;
  t.open();
  for (const Case& c : cases) {
    // Changing the folder number is all it takes; the next frame has to notice and make the new
    // world's picture and marks.
    t.world().resource_mut<world::TerrainMap>().record.folder = c.world;
    t.frame();
    const MiniMap& mini = t.world().resource<MiniMap>();
    ASSERT_EQ(mini.map, static_cast<std::int32_t>(c.world));
    EXPECT_EQ(mini.generated, c.generated) << "world " << c.world;
    std::vector<std::string> names;
    for (const MapMark& m : mini.file_marks) names.push_back(m.name);
    EXPECT_EQ(names, c.marks) << "world " << c.world;
    const engine::Image* picture = t.world().resource<engine::Assets<engine::Image>>().get(*mini.picture);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width(), 2048u);
    // Row 1024, column 1024 is the middle of the map. In a generated picture there is floor at
    // that spot, with an alpha of 234, which cannot be taken for the file's opaque red.
    const std::uint8_t* middle = &picture->data.pixels[(1024u * 2048u + 1024u) * 4u];
    const bool shows_file = middle[0] == 255 && middle[1] == 0 && middle[2] == 0 && middle[3] == 255;
    EXPECT_EQ(shows_file, !c.generated) << "world " << c.world << ": the file's red, or the generated floor";
  }
  // The counter is copied by value, so the comparison after the next frame is with the old count.
  const std::uint64_t changes = t.world().resource<MiniMap>().changes;
  t.frame();
  EXPECT_EQ(t.world().resource<MiniMap>().changes, changes) << "made once per world";
  ::unsetenv("ORV_DATA");
  ::unsetenv("ORV_OVERLAY");
  fs::remove_all(root);
}

TEST(MapMarkers, PlacedOnTheMapAndHiddenOutsideIt) {
  FullMapRig t;
  t.picture({{"Merchant Hale", {110.5f, 100.5f}, std::nullopt, 0.0f, false}, {"Entrance", {100.5f, 90.5f}, 3, 0.0f, true}});
  // In a party entry the last three values are the map and the tile x and y.
  t.world().resource_mut<party::Party>().members = {{"Me", 1, 1, 0, 0, 100, 100}, {"Ann", 1, 1, 1, 0, 105, 100}};
  t.open();
  t.frame();
  t.frame();
  const auto npc = t.marker("Merchant Hale"), gate = t.marker("Entrance"), hero = t.marker("Me"), ann = t.marker("Ann");
  ASSERT_TRUE(npc && gate && hero && ann);
  const glm::vec2 h{100.5f, 100.5f};
  // NPC and gate icons centred on their tile; the hero and party members stand on theirs.
  const glm::vec2 q = tile_to_canvas({110.5f, 100.5f}, h, {});
  EXPECT_EQ(t.rect(*npc), (canvas::Virt{q.x - 7.5f, q.y - 7.5f, q.x + 7.5f, q.y + 7.5f}));
  const glm::vec2 g = tile_to_canvas({100.5f, 90.5f}, h, {});
  EXPECT_EQ(t.rect(*gate), (canvas::Virt{g.x - 15, g.y - 15, g.x + 15, g.y + 15}));
  // The hero's 12-unit icon has its foot, not its middle, on (320, 240), so it runs from y 228 to
  // 240.
  EXPECT_EQ(t.rect(*hero), (canvas::Virt{314, 228, 326, 240}));
  // No half tile is added to a party list position. 4.5 tiles in x and -0.5 in y from the hero
  // give about (328.8, 251.0), where the icon's foot stands.
  const glm::vec2 a = tile_to_canvas({105.0f, 100.0f}, h, {});  // out of view: the party list's position as it is
  EXPECT_EQ(t.rect(*ann), (canvas::Virt{a.x - 6, a.y - 12, a.x + 6, a.y}));
  // Panned so the NPC leaves the map area: hidden; back: shown.
  t.world().resource_mut<View>().pan = {-700.0f, 0.0f};
  t.frame();
  // The pan moves the NPC to about x -358 and the hero to -380. Both pins stay in the world and
  // are only hidden, which is why the same entities can be checked again after the pan is undone.
  EXPECT_FALSE(t.shown(*npc));
  EXPECT_FALSE(t.shown(*hero));
  t.world().resource_mut<View>().pan = {};
  t.frame();
  EXPECT_TRUE(t.shown(*npc));
  // Closing the map takes the tree away.
  t.world().resource_mut<ui::Panes>().close("map");
  t.frame();
  t.frame();
  EXPECT_FALSE(t.marker("Me"));
}

TEST(MapMarkers, NpcsInViewAndPlayersWhereTheyStand) {
  FullMapRig t;
  t.picture({{"Fortress Keeper", {228.5f, 48.5f}, std::nullopt, 0.0f, false}});
  // Puts an actor in view straight into the world, without the packets that would normally
  // announce it.
  const auto actor = [&](std::string name, std::pair<int, int> tile, actors::ActorKind kind, std::uint16_t index) {
    actors::Actor a;
    a.name = std::move(name);
    a.tile = tile;
    a.kind = kind;
    a.index = index;
    return t.world().spawn(std::move(a));
  };
  // An NPC is an actor of kind Monster, and the map still has to give it an Npc marker.
  actor("Smith", {120, 90}, actors::ActorKind::Monster, 7);
  const engine::Entity ann = actor("Ann", {104, 102}, actors::ActorKind::Player, 8);
  // Ann's party entry says (90, 90) while her actor stands on (104, 102), so the marker's position
  // shows which of the two sources was used.
  t.world().resource_mut<party::Party>().members = {{"Me"}, {"Ann", 1, 1, 1, 0, 90, 90}};
  t.open();
  t.frame();
  t.frame();
  const auto smith = t.marker("Smith", MarkerKind::Npc);
  ASSERT_TRUE(smith);
  const glm::vec2 h{100.5f, 100.5f}, q = tile_to_canvas({120.5f, 90.5f}, h, {});
  EXPECT_EQ(t.rect(*smith), (canvas::Virt{q.x - 7.5f, q.y - 7.5f, q.x + 7.5f, q.y + 7.5f}));
  const auto member = t.marker("Ann", MarkerKind::Member);
  ASSERT_TRUE(member);
  EXPECT_EQ(t.world().get<Pin>(*member)->pos, glm::vec2(104.5f, 102.5f)) << "where the character in view stands";
  // Only the actor goes. The marker is the same entity as before and must move to the other
  // source's position in one frame.
  t.world().despawn(ann);
  t.frame();
  EXPECT_EQ(t.world().get<Pin>(*member)->pos, glm::vec2(90.0f, 90.0f)) << "out of view: where the party list puts her";
  EXPECT_TRUE(t.marker("Fortress Keeper"));

  // On map 34 while the fortress is held its keeper has no icon; the other NPCs stay.
  auto& map = t.world().resource_mut<world::TerrainMap>();
  map.record.map = 34;
  map.record.folder = 34;
  // Called after the change of world, because it stamps the picture with the current world's
  // number; in the other order the picture would count as belonging to the old world.
  t.picture({{"Fortress Keeper", {228.5f, 48.5f}, std::nullopt, 0.0f, false}});
  // An occupation of 1 is the held state. Setting it back to 0 below has to bring the keeper's
  // marker back without reopening the map.
  t.world().init_resource<brennisk::Brennisk>().occupation = 1;
  t.frame();
  t.frame();
  EXPECT_FALSE(t.marker("Fortress Keeper"));
  EXPECT_TRUE(t.marker("Smith", MarkerKind::Npc));
  t.world().resource_mut<brennisk::Brennisk>().occupation = 0;
  t.frame();
  EXPECT_TRUE(t.marker("Fortress Keeper"));
}

TEST(RoamOverlay, TheHuntingAreaOverThePictureWhileItIsOn) {
  auto mask = std::make_shared<std::vector<std::uint8_t>>(256 * 256, 0);
  for (int y = 40; y < 43; ++y)
    for (int x = 10; x < 13; ++x) (*mask)[y * 256 + x] = 1;
  // Laid out like the generated map, with two pixels a tile and rows along x. The area covers x 10
  // to 12 and y 40 to 42, so (11, 41) is its only tile without an outer side.
  const std::vector<std::uint8_t> src = roam_overlay_source(*mask);
  const auto px = [&](int i, int j) {
    const std::uint8_t* p = &src[(static_cast<std::size_t>(i) * 512 + static_cast<std::size_t>(j)) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(px(22, 82), (std::array<int, 4>{240, 150, 70, 56})) << "tile (11, 41): inside";
  EXPECT_EQ(px(20, 80), (std::array<int, 4>{255, 160, 70, 235})) << "tile (10, 40): the outline";
  // Row 18 is tile x 9, just outside the area: the outline is drawn within the area's own tiles
  // and does not spill over.
  EXPECT_EQ(px(18, 80)[3], 0) << "outside";

  FullMapRig t;
  t.picture({});
  t.open();
  t.frame();
  EXPECT_EQ(t.with<MapQuad>().size(), 1u);
  auto& helper = t.world().init_resource<helper::Helper>();
  helper.roam_plan = helper::RoamPlan{mask, {11, 41}, 1, 0};
  t.frame();
  t.frame();
  EXPECT_EQ(t.with<MapQuad>().size(), 2u) << "the picture and the area over it";
  // The key carries the plan's point (11, 41), which ties the overlay to the plan it was made
  // from.
  EXPECT_EQ(t.world().resource<MiniMap>().overlay_key, (RoamKey{0, 11, 41, 1}));
  t.world().resource_mut<helper::Helper>().roam_plan.reset();
  t.frame();
  t.frame();
  EXPECT_EQ(t.with<MapQuad>().size(), 1u) << "the area off: its overlay goes";
  // Besides the drawn quad, the overlay's picture is let go too.
  EXPECT_FALSE(t.world().resource<MiniMap>().overlay);
}

TEST(MapMarkers, PingsPulseAndPinsMeasureTheirDistance) {
  FullMapRig t;
  t.picture({});
  t.world().resource_mut<party::Party>().members = {{"Me"}, {"Ann"}, {"Bo"}};
  auto& marks = t.world().resource_mut<pings::Marks>();
  t.frame();
  // Both marks are placed at this moment, and no time passes until the next frame, so the frames
  // below give their ages directly.
  const float now = t.world().resource<engine::Time>().elapsed_secs;
  // The 12.02 is √(11.5² + 3.5²), measured from the hero's (100.5, 100.5) to the tile's plain
  // coordinates, without half a tile added. The label shows it as whole metres.
  marks.place("Ann", {pings::MarkKind::Pin, 0, 112, 104}, true, now);  // 12.02 tiles from the hero's place
  marks.place("Bo", {pings::MarkKind::Ping, 0, 101, 101}, true, now);
  t.open();
  t.frame();  // drawn, 0.25 s old
  t.frame();  // 0.5 s
  const auto ping = t.marker("Bo", MarkerKind::Flag);
  ASSERT_TRUE(ping);
  const canvas::Virt r = t.rect(*ping);
  EXPECT_NEAR(r.x1 - r.x0, 22.9f, 1e-3f) << "0.5 s: (0.7 * 0.5 + 0.3) * 26 + 6";
  EXPECT_NEAR(t.world().get<engine::BorderColor>(*ping)->top.a, 0.8f, 1e-4f);
  // At 2.5 s the side is 26 + 6 = 32, so the growth factor is 1 and does not go on rising with age
  // as 0.7 * 2.5 + 0.3 would.
  EXPECT_EQ(ping_pulse(2.5f).side, 32.0f);
  EXPECT_NEAR(ping_pulse(2.5f).alpha, 0.5f, 1e-6f);
  EXPECT_EQ(ping_pulse(4.0f).alpha, 0.0f);
  // The pin's square stands on its tile's point of the mapping, and measures from there.
  const auto pin = t.marker("Ann", MarkerKind::Flag);
  ASSERT_TRUE(pin);
  // 11.5 and 3.5 tiles from the hero come out at about (353.1, 257.7). Unlike the icons of people,
  // the flag is centred on its point.
  const glm::vec2 q = tile_to_canvas({112.0f, 104.0f}, {100.5f, 100.5f}, {});
  EXPECT_EQ(t.rect(*pin), (canvas::Virt{q.x - 6, q.y - 6, q.x + 6, q.y + 6}));
  EXPECT_EQ(t.texts_of(false), (std::vector<std::string>{"Ann 12m"}));
  std::vector<std::string> legend = t.texts_of(true);
  // The order in which a query visits entities is not part of what is tested, so the texts are
  // sorted first.
  std::sort(legend.begin(), legend.end());
  EXPECT_EQ(legend, (std::vector<std::string>{"", "", "pin 12m"})) << "the legend's column: only Ann has a pin";
}

// The mouse on the open map: the wheel zooms about the pointer (all the way out: the whole map),
// a drag pans, a second click within 0.35 s and 6 units resets the view, Ctrl places a ping and
// Shift a pin (both: a pin), a right click within 8 units of the hero's own pin takes it away;
// closing the map puts the view back.
TEST(MapMouse, WheelDragDoubleClickModifiersAndTheOwnPin) {
  FullMapRig t;
  // Shorter frames than the rig's own. The two presses of a double click are two frames apart: 0.2
  // s here and within the limit of 0.35 s, but 0.5 s with frames of 0.25 s.
  t.world().insert_resource(engine::TimeUpdateStrategy{0.1});
  t.picture({});
  t.open();
  t.frame();
  const glm::vec2 hero{100.5f, 100.5f};
  const auto view = [&]() -> View& { return t.world().resource_mut<View>(); };
  const auto places = [&] {
    std::vector<pings::Place> out;
    for (const pings::Place& p : t.world().read<pings::Place>()) out.push_back(p);
    return out;
  };
  // Press and release each get a frame of their own, so the map sees them as two separate steps.
  const auto button = [&](engine::MouseButton b, engine::ButtonState s) {
    t.world().write(engine::MouseButtonInput{b, s, t.window});
    t.frame();
  };
  const auto click = [&](glm::vec2 at, engine::MouseButton b = engine::MouseButton::Left) {
    t.pointer(at.x, at.y);
    button(b, engine::ButtonState::Pressed);
    button(b, engine::ButtonState::Released);
  };

  const glm::vec2 p{400, 200};
  t.pointer(p.x, p.y);
  const glm::vec2 under = canvas_to_tile(p, hero, {});
  t.world().write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, 1.0f, t.window});
  t.frame();
  EXPECT_NEAR(view().zoom, 1.25f, 1e-6f);
  expect_near(canvas_to_tile(p, hero, view()), under, "the tile under the pointer stays");
  // Pixel scrolling is turned into steps of 40 pixels, so -400 makes the ten steps. The result no
  // longer depends on the pointer.
  t.world().write(engine::MouseWheel{engine::MouseScrollUnit::Pixel, 0.0f, -400.0f, t.window});
  t.frame();
  EXPECT_EQ(view(), whole_map_view(hero)) << "ten steps out, past the least zoom: the whole map";

  view() = View{};
  t.pointer(300, 200);
  button(engine::MouseButton::Left, engine::ButtonState::Pressed);
  t.pointer(350, 230);
  t.frame();
  // The pan follows the pointer unit for unit: from (300, 200) to (350, 230) is (50, 30).
  expect_near(view().pan, {50, 30}, "dragged");
  button(engine::MouseButton::Left, engine::ButtonState::Released);
  t.pointer(400, 250);
  t.frame();
  expect_near(view().pan, {50, 30}, "let go: the drag is over");

  for (const auto& [apart, resets] : {std::pair{5.0f, true}, std::pair{7.0f, false}}) {
    // Starts from a view that is not the default, so that a reset can be told from nothing having
    // happened.
    view() = View{{10, 10}, 1.0f};
    click({200, 200});
    click({200 + apart, 200});
    EXPECT_EQ(view() == View{}, resets) << apart << " units apart";
    expect_near(view().pan, resets ? glm::vec2(0) : glm::vec2(10), "the second click");
    // Half a second passes, more than the double-click time, so the next case's first click is not
    // taken for the second click of this one.
    for (int i = 0; i < 5; ++i) t.frame();
  }

  view() = View{};
  struct Case {
    bool ctrl, shift, pin;
  };
  for (const Case c : {Case{true, false, false}, Case{false, true, true}, Case{true, true, true}}) {
    if (c.ctrl) t.key(engine::KeyCode::ControlLeft, engine::NamedKey::Control);
    if (c.shift) t.key(engine::KeyCode::ShiftRight, engine::NamedKey::Shift);
    t.frame();
    click({330, 250});
    // The expected tile is the nearest whole one under the pointer. In x that is 100.5 + 20 / (2 *
    // 2.21), about 105.03, hence 105.
    const auto tile = canvas_to_tile({330, 250}, hero, {});
    EXPECT_EQ(places(), (std::vector<pings::Place>{{c.pin, {int(std::lround(tile.x)), int(std::lround(tile.y))}}}))
        << "ctrl " << c.ctrl << " shift " << c.shift;
    // Both keys are let go in every case, also when only one was down, so no modifier carries over
    // into the next.
    for (engine::KeyCode k : {engine::KeyCode::ControlLeft, engine::KeyCode::ShiftRight})
      t.key(k, engine::NamedKey::Control, std::nullopt, engine::ButtonState::Released);
    for (int i = 0; i < 5; ++i) t.frame();
  }

  // The hero's own pin: its tile's screen point, 8 units away takes it, 9 does not.
  t.world().resource_mut<pings::Marks>().place("Me", {pings::MarkKind::Pin, 0, 104, 100}, false, 0.0f);
  // With the hero at (100.5, 100.5) this is about (326.6, 248.8). The reach of 8 units includes
  // the limit itself.
  const glm::vec2 own = tile_to_canvas({104.0f, 100.0f}, hero, {});
  click(own + glm::vec2(9, 0), engine::MouseButton::Right);
  EXPECT_TRUE(places().empty()) << "9 units off";
  click(own + glm::vec2(8, 0), engine::MouseButton::Right);
  // Taking the pin away goes out as the same message as placing one, on the pin's own tile.
  EXPECT_EQ(places(), (std::vector<pings::Place>{{true, {104, 100}}}));

  // Both pan and zoom are moved off their defaults before closing, so the check covers the two of
  // them.
  view() = View{{40, 0}, 2.0f};
  t.world().resource_mut<ui::Panes>().close("map");
  t.frame();
  EXPECT_EQ(view(), View{}) << "the next opening starts at the hero";
}

TEST(ServedMarks, AFailedAnswerFallsBackAndWaitsBeforeAskingAgain) {
  ::setenv("ORV_FRONT", "127.0.0.1:1", 1);  // nothing listens: each request fails at once
  FullMapRig t;
  t.picture({{"From the file", {101.5f, 100.5f}, std::nullopt, 0.0f, false}});
  t.open();
  // Asked once the map is open; the failed answer (which may come within the frame that asked)
  // frees the map and sets its wait. The next frames must not ask again at once.
  const auto failed = [&] { return t.world().resource<Served>().retry_at.contains(0); };
  t.frame();
  // The answer arrives in real time while the app's clock only moves 0.25 s a frame, hence the
  // sleep. The loop gives up after 200 rounds of 20 ms, about 4 s.
  for (int i = 0; i < 200 && !failed(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    t.frame();
  }
  ASSERT_TRUE(failed()) << "asked once the map is open, and the failure taken";
  // Eight frames are 2 s on the app's clock, and the wait set by the failure has to last longer
  // than that.
  for (int i = 0; i < 8; ++i) {
    t.frame();
    EXPECT_FALSE(t.world().resource<Served>().asked.contains(0)) << "asked again at frame " << i << " after the failure";
  }
  // With no served marks in force the map goes on showing those of its file, so a failed request
  // must not leave an empty set in their place.
  EXPECT_FALSE(t.world().resource<MiniMap>().served_marks) << "the file's marks stay in force";
  EXPECT_TRUE(t.marker("From the file"));
  ::unsetenv("ORV_FRONT");
}

// Leaving the world forgets the served marks, so the next stay asks the web front again; the
// picture and the file's marks stay.
TEST(ServedMarks, LeavingTheWorldForgetsThemAndTheNextStayAsksAgain) {
  ::setenv("ORV_FRONT", "127.0.0.1:1", 1);  // nothing listens
  FullMapRig t;
  t.picture({{"From the file", {101.5f, 100.5f}, std::nullopt, 0.0f, false}});
  // Filled in by hand for map 0, the cache makes a request needless and puts known marks in force.
  t.world().resource_mut<Served>().cache[0] = {{"Served", {102.5f, 100.5f}, std::nullopt, 0.0f, false}};
  t.open();
  t.frame();
  ASSERT_TRUE(t.world().resource<MiniMap>().served_marks) << "the cached marks are in force";
  EXPECT_FALSE(t.world().resource<Served>().asked.contains(0)) << "a cached map is not asked";
  // Leaving has to clear requests for other maps as well; an entry left behind would keep map 7
  // from being asked again.
  t.world().resource_mut<Served>().asked.insert(7);  // a request for another map under way

  t.go(screen::Screen::Select);
  const Served& served = t.world().resource<Served>();
  const MiniMap& mini = t.world().resource<MiniMap>();
  EXPECT_TRUE(served.cache.empty());
  EXPECT_TRUE(served.asked.empty());
  EXPECT_FALSE(mini.served_ready);
  EXPECT_FALSE(mini.served_marks);
  EXPECT_TRUE(mini.picture);
  // The file's marks belong to the world's picture and are kept with it; only what the front
  // served is dropped.
  ASSERT_EQ(mini.file_marks.size(), 1u);

  t.go(screen::Screen::Playing);
  t.open();
  t.frame();
  const Served& again = t.world().resource<Served>();
  // The failure may come back within the frame that asked, and then map 0 has already gone from
  // asked to retry_at. Either one proves that a request was made.
  EXPECT_TRUE(again.asked.contains(0) || again.retry_at.contains(0)) << "asked again on the next stay";
  ::unsetenv("ORV_FRONT");
}

// A C2 7D 00 list of the map's players: (x, y, flags, name of 10 bytes) per entry.
struct ListEntry {
  // Bits 0, 1 and 2 of flags become the three booleans of GmPlayer in that order: 0x05 gives true,
  // false, true. The higher bits are ignored, so 0xFA gives false, true, false.
  std::uint8_t x, y, flags;
  std::string name;
};
net::Packet gm_list(std::uint16_t map, std::vector<ListEntry> entries, std::optional<std::uint16_t> count = std::nullopt) {
  // The header is 9 bytes with the count that follows. The map number and the count have their low
  // byte first, the packet's length its high byte first. A count given by the caller may differ
  // from the entries, for testing lists that promise too much.
  net::Packet p{0xC2, 0, 0, 0x7D, 0x00, static_cast<std::uint8_t>(map), static_cast<std::uint8_t>(map >> 8)};
  const std::uint16_t n = count.value_or(static_cast<std::uint16_t>(entries.size()));
  p.push_back(static_cast<std::uint8_t>(n));
  p.push_back(static_cast<std::uint8_t>(n >> 8));
  for (ListEntry& e : entries) {
    p.insert(p.end(), {e.x, e.y, e.flags});
    // Pads a short name with NULs and cuts a long one, so that each entry takes exactly 13 bytes.
    e.name.resize(10, '\0');
    p.insert(p.end(), e.name.begin(), e.name.end());
  }
  // The length can be written only now that all entries are in.
  p[1] = static_cast<std::uint8_t>(p.size() >> 8);
  p[2] = static_cast<std::uint8_t>(p.size());
  return p;
}

TEST(GmList, ReadWithTheTrailingNulsOfTheirNamesRemoved) {
  // The length 10 is given because a string made from the bare literal would end at the NUL after
  // "Ro". It takes in the literal's closing NUL too, which fills the field to its 10 bytes.
  const auto list = gm_map::read_gm_list(gm_list(7, {{10, 20, 0x05, "Rook"}, {1, 2, 0xFA, std::string("Ro\0 /kick", 10)}}));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->map, 7);
  ASSERT_EQ(list->players.size(), 2u);
  EXPECT_EQ(list->players[0], (gm_map::GmPlayer{"Rook", 10, 20, true, false, true}));
  EXPECT_EQ(list->players[1], (gm_map::GmPlayer{std::string("Ro\0 /kick", 9), 1, 2, false, true, false}))
      << "only the trailing NULs go";
  EXPECT_FALSE(traceable_name(list->players[1].name)) << "a name with a NUL inside is never traced";
  // Count 2 needs 9 + 2 * 13 = 35 bytes.
  net::Packet two = gm_list(1, {{1, 1, 0, "A"}, {2, 2, 0, "B"}});
  ASSERT_EQ(two.size(), 35u);
  EXPECT_TRUE(gm_map::read_gm_list(two));
  // The length bytes still say 35 after this, so the reader has to go by the bytes that are really
  // there.
  two.pop_back();
  EXPECT_FALSE(gm_map::read_gm_list(two)) << "34 bytes";
  EXPECT_FALSE(gm_map::read_gm_list(gm_list(1, {}, 1)));
  // Well formed as an empty list except for the 01 where a list has 00, so it is another message
  // and must be refused.
  EXPECT_FALSE(gm_map::read_gm_list(net::Packet{0xC2, 0, 9, 0x7D, 0x01, 0, 0, 0, 0}));
}

TEST(GmMap, AGameMasterSeesTheMapsPlayersAndTracesThemByAClick) {
  const std::string kInnerNul("Ro\0 /kick", 9);
  orv::test::LogCapture log;
  FullMapRig t;
  t.picture({});
  // Takes everything sent since the last call out of the queue, so each count covers only the
  // frames in between.
  const auto requests = [&] {
    std::size_t n = 0;
    for (const net::Packet& p : test_support::drain(t.out)) n += p == net::Packet{0xC1, 0x04, 0x7D, 0x00};
    return n;
  };
  t.open();
  t.frame();
  t.world().write(net::NetEvent{net::Raw{gm_list(0, {{110, 100, 0, "Rook"}})}});
  t.frame();
  EXPECT_EQ(requests(), 0u) << "not a game master";
  // A list that comes in unasked is dropped as well while the hero is no game master.
  EXPECT_TRUE(t.world().resource<gm_map::GmPlayers>().players.empty());

  // Buff 28 on the hero is what makes him a game master for the map; from the next frame on the
  // list is asked for and accepted.
  t.world().init_resource<effects::Buffs>().by_index[effects::kHeroNumber].push_back(28);
  // The first field is the actor that moved, empty for the hero, and the second the map when it
  // changes. Only the first two of these three events may reach the log.
  t.world().write(net::NetEvent{net::Moved{std::nullopt, std::uint16_t{3}, 12, 34}});
  t.world().write(net::NetEvent{net::Moved{std::nullopt, std::nullopt, 5, 6}});
  t.world().write(net::NetEvent{net::Moved{std::uint16_t{7}, std::nullopt, 8, 9}});
  t.frame();
  EXPECT_EQ(requests(), 1u) << "asked in the frame the map is up";
  EXPECT_EQ(log.count("gm_map: moved to 12,34 (map Some(3))"), 1);
  EXPECT_EQ(log.count("gm_map: moved to 5,6 (map None)"), 1);
  EXPECT_EQ(log.count("gm_map: moved to"), 2) << "another actor's move is not the hero's";
  t.world().write(net::NetEvent{net::Raw{gm_list(0, {{110, 100, 0, "Rook"}, {100, 110, 0x05, "Bot"}, {90, 90, 0, "Bad name"}, {80, 80, 0, kInnerNul}})}});
  t.frame();
  t.frame();
  EXPECT_EQ(requests(), 0u) << "0.5 s later";
  // Four more frames make 1.5 s since the first request. Exactly one new request in that time
  // shows that the map asks at intervals and not in each frame.
  for (int i = 0; i < 4; ++i) t.frame();
  EXPECT_EQ(requests(), 1u) << "1.5 s later";
  // The two names that cannot be traced are kept in the list and drawn all the same; the check on
  // names applies to the click.
  ASSERT_EQ(t.world().resource<gm_map::GmPlayers>().players.size(), 4u);
  const auto rook = t.marker("Rook", MarkerKind::Listed), bot = t.marker("Bot", MarkerKind::Listed);
  ASSERT_TRUE(rook && bot);
  EXPECT_EQ(t.world().get<engine::ImageNode>(*bot)->color, engine::Color::linear_rgba(150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1.0f))
      << "bit 2: grey";
  EXPECT_EQ(t.world().get<engine::ImageNode>(*rook)->color, engine::Color::linear_rgba(1.0f, 220 / 255.0f, 90 / 255.0f, 1.0f));
  EXPECT_EQ(t.world().get<Pin>(*rook)->pos, glm::vec2(110.0f, 100.0f)) << "out of view: where the list puts him";
  std::vector<std::string> names;
  for (auto [e, n, text] : t.world().query<const ListedName, const engine::Text>()) names.push_back(text.text);
  std::sort(names.begin(), names.end());
  // The sort puts the name with the NUL before "Rook", since NUL is smaller than the second o.
  EXPECT_EQ(names, (std::vector<std::string>{"Bad name", "Bot (AI)", kInnerNul, "Rook"}));

  // A click on a listed icon traces that player; a name unfit for the command line is not sent.
  const auto click_on = [&](engine::Entity e) {
    const canvas::Virt r = t.rect(e);
    t.pointer((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    t.mouse(engine::ButtonState::Pressed);
    t.frame();
    t.mouse(engine::ButtonState::Released);
    t.frame();
    std::vector<std::string> said;
    for (const chat::Said& s : t.world().read<chat::Said>()) said.push_back(s.text);
    return said;
  };
  EXPECT_EQ(click_on(*rook), (std::vector<std::string>{"/trace Rook"}));
  EXPECT_TRUE(click_on(*t.marker("Bad name", MarkerKind::Listed)).empty());
  // Cutting the name at the NUL would give "/trace Ro" and so point at a different player, hence
  // nothing at all may be said.
  EXPECT_TRUE(click_on(*t.marker(kInnerNul, MarkerKind::Listed)).empty()) << "a NUL inside: not traced, nor a shorter name";

  // Closing the map empties the list.
  t.world().resource_mut<ui::Panes>().close("map");
  t.frame();
  EXPECT_TRUE(t.world().resource<gm_map::GmPlayers>().players.empty());
}

// Tab opens the map unless the options window is open; while it is up Tab or Esc closes it, and
// every key, held ones too, is taken from the rest of the game, the closing frame included.
TEST(MapTab, TogglesTheMapAndTakesEveryKeyWhileItIsUp) {
  using engine::KeyCode;
  // A bare world with just the resources the function uses. No app runs, so the test ends each
  // frame itself with next_frame, which clears what was just pressed or released.
  engine::World world;
  world.add_message<engine::KeyboardInput>();
  world.init_resource<MapKeys>();
  world.init_resource<ui::Panes>();
  world.init_resource<menu::MenuOptions>().options_open = true;
  world.init_resource<engine::ButtonInput<KeyCode>>();
  const auto keys = [&]() -> engine::ButtonInput<KeyCode>& { return world.resource_mut<engine::ButtonInput<KeyCode>>(); };
  const auto map_open = [&] { return world.resource<ui::Panes>().is_open("map"); };
  keys().press(KeyCode::Tab);
  map_tab_toggle(world);
  EXPECT_FALSE(map_open()) << "not over the options window";
  EXPECT_TRUE(keys().just_pressed(KeyCode::Tab)) << "the press stays for the options window";

  world.resource_mut<menu::MenuOptions>().options_open = false;
  // Tab's first press is aged, let go and aged again, so that it can count as newly pressed later.
  // W is pressed a frame earlier than Tab and is then a held key rather than a new one.
  keys().next_frame();
  keys().release(KeyCode::Tab);
  keys().next_frame();
  keys().press(KeyCode::KeyW);
  keys().next_frame();
  keys().press(KeyCode::Tab);
  map_tab_toggle(world);
  EXPECT_TRUE(map_open());
  EXPECT_FALSE(keys().just_pressed(KeyCode::Tab)) << "the press is taken";
  // In the opening frame only the fresh press of Tab is taken, so that nothing else acts on it;
  // the held state of Tab and W is still there.
  EXPECT_TRUE(keys().pressed(KeyCode::Tab)) << "only the press of the opening frame";
  EXPECT_TRUE(keys().pressed(KeyCode::KeyW));

  keys().next_frame();
  // With the W from before, this frame has one key of each sort: newly pressed, held and just let
  // go. All three have to be gone after the call.
  keys().press(KeyCode::KeyI);
  keys().release(KeyCode::Tab);
  map_tab_toggle(world);
  EXPECT_TRUE(map_open());
  EXPECT_FALSE(keys().just_pressed(KeyCode::KeyI)) << "a key pressed while the map is up";
  EXPECT_FALSE(keys().pressed(KeyCode::KeyW)) << "a key held from before";
  EXPECT_FALSE(keys().just_released(KeyCode::Tab)) << "a key let go while the map is up";

  keys().next_frame();
  keys().press(KeyCode::KeyA);
  keys().press(KeyCode::Escape);
  map_tab_toggle(world);
  // Escape closes the map, and its press is taken with it, so it cannot also act on something
  // behind the map in the same frame.
  EXPECT_FALSE(map_open());
  EXPECT_FALSE(keys().just_pressed(KeyCode::Escape));
  EXPECT_FALSE(keys().pressed(KeyCode::KeyA)) << "the closing frame takes every key too";
}

// A listed player just below the map's lower edge: the view hides the pin, and a click at the
// edge, within reach of its foot, traces nobody.
TEST(GmMap, APinTheViewHidesIsNotTraced) {
  FullMapRig t;
  t.picture({});
  t.world().init_resource<effects::Buffs>().by_index[effects::kHeroNumber].push_back(28);
  t.open();
  t.frame();
  // Tile (144, 57) is 43.5 tiles away in x and -43.5 in y. The two cancel out across and add up
  // downwards, so the foot is at about (320, 432.2), a little over 2 units below the map.
  t.world().write(net::NetEvent{net::Raw{gm_list(0, {{144, 57, 0, "Far"}})}});
  t.frame();
  t.frame();
  const auto far = t.marker("Far", MarkerKind::Listed);
  ASSERT_TRUE(far);
  const canvas::Virt r = t.rect(*far);
  // These two checks keep the set-up honest: if the mapping changed and the foot moved elsewhere,
  // the click below would prove nothing.
  ASSERT_GT(r.y1, 430.0f) << "its foot lies below the map";
  ASSERT_LT(r.y1, 436.0f) << "within a click's reach of the edge";
  EXPECT_FALSE(t.shown(*far));
  // Still on the map and less than 3 units above the foot, near enough to trace if being hidden
  // were not taken into account.
  t.pointer((r.x0 + r.x1) / 2, 429.5f);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  t.mouse(engine::ButtonState::Released);
  t.frame();
  for (const chat::Said& s : t.world().read<chat::Said>()) EXPECT_EQ(s.text.find("/trace"), std::string::npos) << s.text;
}

// The game master's list leaves out the party members drawn as such (on this map, other than
// the hero); the hero and a member the party list puts on another map are listed.
TEST(GmMap, TheListLeavesOutOnlyTheMembersDrawnHere) {
  FullMapRig t;
  t.picture({});
  t.world().init_resource<effects::Buffs>().by_index[effects::kHeroNumber].push_back(28);
  // Bo's party entry names map 5, yet the list below reports him on this map. The party therefore
  // draws no marker for him, and leaving him out of the list would make him vanish altogether.
  t.world().resource_mut<party::Party>().members = {
      {"Me", 1, 1, 0, 0, 100, 100}, {"Ann", 1, 1, 1, 0, 105, 100}, {"Bo", 1, 1, 2, 5, 9, 9}};
  t.open();
  t.frame();
  t.world().write(net::NetEvent{net::Raw{gm_list(0, {{100, 100, 0, "Me"}, {105, 100, 0, "Ann"}, {120, 90, 0, "Bo"}})}});
  t.frame();
  t.frame();
  EXPECT_TRUE(t.marker("Me", MarkerKind::Hero));
  // The hero keeps both of his markers, as he is not among the members left out of the list.
  EXPECT_TRUE(t.marker("Me", MarkerKind::Listed));
  EXPECT_TRUE(t.marker("Ann", MarkerKind::Member));
  EXPECT_FALSE(t.marker("Ann", MarkerKind::Listed));
  EXPECT_FALSE(t.marker("Bo", MarkerKind::Member));
  EXPECT_TRUE(t.marker("Bo", MarkerKind::Listed));
}

// A phone in landscape: a touch device 400 units high.
struct PhoneMapRig : FullMapRig {
  PhoneMapRig() : FullMapRig(640, 400) {
    // The touch switch outlives the rig, so the destructor turns it off again; otherwise the tests
    // after this one would run as on a phone.
    touch::set_touch_active(true);
    // With this plugin the places chosen on the map become real marks, so the touch tests read
    // marks where the mouse test reads messages.
    app.add_plugins(pings::PingsPlugin{});
  }
  ~PhoneMapRig() { touch::set_touch_active(false); }
  // Turns a canvas point into the window point a finger reports, by the scale and offset with
  // which the canvas is fitted into the window.
  glm::vec2 logical(glm::vec2 canvas) {
    const ui::CanvasPlacement fit = ui::primary_canvas_fit(world());
    return {fit.x + canvas.x * fit.scale, fit.y + canvas.y * fit.scale};
  }
  void finger(engine::TouchPhase phase, glm::vec2 canvas, std::uint64_t id = 1) {
    world().write(engine::TouchInput{phase, logical(canvas), id, window});
  }
  const pings::Marks& marks() { return world().resource<pings::Marks>(); }
};

TEST(MapTouch, TheSmallScreenGetsAFingerSizedCloseButtonAndTheTouchLegend) {
  PhoneMapRig t;
  t.picture({});
  t.open();
  t.frame();
  t.frame();
  const std::optional<canvas::Virt> box = small_close_box(t.world());
  ASSERT_TRUE(box);
  const float s = ui::primary_canvas_fit(t.world()).scale;
  // The box is in canvas units, so it is multiplied by the scale to get pixels: 400 / 402 * 44 is
  // about 43.8.
  EXPECT_NEAR(box->width() * s, 400.0f / 402.0f * 44.0f, 1e-3f) << "44 pixels across at this height";
  // The right edge lies 3 units beyond the map's 640.
  EXPECT_EQ(box->x1, 643.0f);
  const auto closers = t.with<MapClose, canvas::Virt>();
  ASSERT_EQ(closers.size(), 1u);
  // The button that is drawn and the box that the function reports have to be the same rectangle.
  EXPECT_EQ(*t.world().get<canvas::Virt>(closers[0]), *box);
  const std::vector<std::string> texts = t.pane_texts("map");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Tap: ping"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Ctrl+click: ping"), texts.end());
}

TEST(MapTouch, TapPingsHoldPinsOneFingerPansTwoPinch) {
  PhoneMapRig t;
  t.picture({});
  t.open();
  t.frame();
  const glm::vec2 hero{100.5f, 100.5f};
  // About (328.8, 273.1) on the canvas. Turned back and rounded, it has to give exactly tile (110,
  // 95).
  const glm::vec2 spot = tile_to_canvas({110.0f, 95.0f}, hero, {});
  // A tap: a ping on release.
  t.finger(engine::TouchPhase::Started, spot);
  t.frame();
  // Nothing is placed while the finger is down, because the touch may still become a hold or a
  // drag.
  EXPECT_TRUE(t.marks().marks.empty());
  t.finger(engine::TouchPhase::Ended, spot);
  t.frame();
  ASSERT_EQ(t.marks().marks.size(), 1u);
  EXPECT_EQ(t.marks().marks[0].kind, 0);
  EXPECT_EQ(std::pair(t.marks().marks[0].x, t.marks().marks[0].y), (std::pair{110, 95}));
  // Held half a second: one pin, and no ping when the finger lifts (the ping's 2 s are past).
  for (int i = 0; i < 8; ++i) t.frame();
  t.finger(engine::TouchPhase::Started, spot);
  // Four frames are a full second, twice the holding time, so a pin placed anew in each further
  // frame would show up in the count.
  for (int i = 0; i < 4; ++i) t.frame();
  t.finger(engine::TouchPhase::Ended, spot);
  t.frame();
  ASSERT_NE(t.marks().pin_of("Me"), nullptr);
  EXPECT_EQ(t.marks().marks.size(), 2u) << "the first ping and the pin, no second ping";
  // One finger drags the map by its own way and no further while it rests.
  for (int i = 0; i < 8; ++i) t.frame();
  // Counted just before the drag, after the frames of waiting, so that marks which ran out in the
  // meantime do not matter.
  const std::size_t marks_before = t.marks().marks.size();
  t.finger(engine::TouchPhase::Started, {300, 200});
  t.frame();
  // The finger goes 30 right and 10 up, and the pan must be exactly that.
  t.finger(engine::TouchPhase::Moved, {330, 190});
  t.frame();
  EXPECT_NEAR(t.world().resource<View>().pan.x, 30.0f, 1e-3f);
  EXPECT_NEAR(t.world().resource<View>().pan.y, -10.0f, 1e-3f);
  // Two frames without a touch event: the last movement may be applied once, not again in each
  // frame.
  t.frame();
  t.frame();
  EXPECT_NEAR(t.world().resource<View>().pan.x, 30.0f, 1e-3f) << "a resting finger moves nothing";
  t.finger(engine::TouchPhase::Ended, {330, 190});
  t.frame();
  EXPECT_EQ(t.marks().marks.size(), marks_before) << "a drag is no tap";
  // Two fingers spread to twice their distance: twice the zoom about their middle.
  t.world().resource_mut<View>() = View{};
  t.finger(engine::TouchPhase::Started, {300, 200}, 1);
  t.finger(engine::TouchPhase::Started, {340, 200}, 2);
  // This frame lets the map take in both fingers at 40 units apart before they move.
  t.frame();
  t.finger(engine::TouchPhase::Moved, {280, 200}, 1);
  t.finger(engine::TouchPhase::Moved, {360, 200}, 2);
  t.frame();
  // From 40 to 80 units apart is a factor of 2 on the starting zoom of 1. Both fingers move the
  // same way outwards, so their middle remains (320, 200) and there is no pan of its own to add.
  EXPECT_NEAR(t.world().resource<View>().zoom, 2.0f, 1e-3f);
  // The tile under the middle is taken with the view from before the pinch and then put through
  // the new view.
  expect_near(tile_to_canvas(canvas_to_tile({320, 200}, hero, {}), hero, t.world().resource<View>()), {320, 200},
              "the middle stays put");
}

}  // namespace
