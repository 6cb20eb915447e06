// The demo's generated data folder (orv-fixtures --demo, used by scripts/run): complete and
// loadable. The world builds the home map from it without a warning (terrain, server walls, light,
// every tile texture the layers use, every object model and its textures, grass), and the
// selection clearing's, the loading screen's and the login front's pictures and models decode.
#include "world/world_fixture.hpp"

#include "assets/cache.hpp"
#include "assets/shading/textures.hpp"
#include "assets/shading/material_extensions.hpp"
#include "chat/chat_panel.hpp"
#include "combat/arrows.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/render/scene/material.hpp"
#include "fixtures/demo_data.hpp"
#include "fixtures/effect_pictures.hpp"
#include "item_info/game_text.hpp"
#include "orv/bytes/chain_cipher.hpp"
#include "player_core/orbit_cam.hpp"
#include "player_core/screen_geometry.hpp"
#include "screen/screen.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/images/oz_texture.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "orv/terrain/terrain_objects.hpp"
#include "world/components.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_plugin.hpp"
#include "world/world_state.hpp"
#include "world/maps/map_loading.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using namespace world_test;
using engine::Entity;

// Every warning or error any module logs while the test runs.
struct Complaints {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;
  Complaints() {
    engine::log::init({.filter = "info"});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.level < engine::log::Level::warn) return;
      std::lock_guard lock(mutex);
      lines.emplace_back(std::string(r.target) + ": " + std::string(r.message));
    });
  }
  ~Complaints() { engine::log::remove_layer(id); }
  std::string all() {
    std::lock_guard lock(mutex);
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
};

// The tile textures the map's two layers use.
std::set<std::uint8_t> ground_textures(const orv::world::TerrainMap& map) {
  std::set<std::uint8_t> used(map.terrain.layer1.begin(), map.terrain.layer1.end());
  for (std::uint8_t t : map.terrain.layer2)
    if (t != 255) used.insert(t);
  return used;
}

// The ground passes built: how many, how many blended over the base, how many lack their picture.
struct GroundPasses {
  std::size_t all = 0, blended = 0, untextured = 0;
};
GroundPasses ground_passes(engine::World& w) {
  GroundPasses out;
  const auto& materials = w.resource<engine::Assets<engine::StandardMaterial>>();
  for (auto [e, ground_tag, material] :
       w.query<const orv::world::Ground, const engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    const engine::StandardMaterial* m = materials.get(material.material);
    ++out.all;
    out.untextured += m == nullptr || !m->base_color_texture.has_value() ? 1 : 0;
    out.blended += m != nullptr && m->alpha_mode == engine::AlphaMode::Blend ? 1 : 0;
  }
  return out;
}

// The repository this test was built from (the test runner names it; by hand, the one holding
// this file).
fs::path source_dir() {
  if (const char* dir = std::getenv("ORV_TEST_SOURCE_DIR"); dir && *dir) return dir;
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/world/"));
}

// Whether a quoted name is a picture file's: a stem of letters, digits and underscores (a folder
// before it) and the OZJ or OZT extension in either case.
bool picture_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name.size() - dot != 4) return false;
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t slash = name.rfind('/');
  const std::string_view stem = name.substr(slash == std::string_view::npos ? 0 : slash + 1, dot - (slash == std::string_view::npos ? 0 : slash + 1));
  return (ext == "OZJ" || ext == "OZT") && !stem.empty() &&
         std::all_of(stem.begin(), stem.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The quoted texts that follow each `opening` in the text (the opening ends just before the text).
std::vector<std::string> quoted_after(std::string_view text, std::string_view opening) {
  std::vector<std::string> out;
  for (std::size_t at = text.find(opening); at != std::string_view::npos; at = text.find(opening, at + 1)) {
    const std::size_t from = at + opening.size(), to = text.find('"', from);
    if (to != std::string_view::npos) out.emplace_back(text.substr(from, to - from));
  }
  return out;
}

// The effect pictures the client's sources name, in the ways they name them: "Effect/..." paths
// (the effects' sprites, ribbons, trails, ground marks and glows, the pings' layers), the "Effect"
// folder joined with a name, bare names in the files that look them up in that folder
// (effect_texture_path: the shine passes, the mix's sparkles; the bone lights' table), the stems
// of the map objects' glows ("Effect/{}.OZJ"), and the other folders' pictures the effects draw
// (the drop sheet).
std::set<std::string> effect_pictures_named_in(const fs::path& src) {
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".inc")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& name : quoted_after(text, "\"Effect/"))
      if (picture_name(name)) out.insert("Effect/" + name);
    for (const std::string& name : quoted_after(text, "\"Effect\" / \""))
      if (picture_name(name)) out.insert("Effect/" + name);
    if (text.find("effect_texture_path(") != std::string::npos || text.find("BoneLightSpec{") != std::string::npos)
      for (const std::string& name : quoted_after(text, "\""))
        if (name.find('/') == std::string::npos && picture_name(name)) out.insert("Effect/" + name);
    if (text.find("\"Effect/{}.OZJ\"") != std::string::npos)
      for (std::string_view call : {"rnd(", "still("})
        for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
          const std::size_t open = text.find('"', at), close = text.find(')', at);
          if (open == std::string::npos || open > close) continue;
          const std::string stem = text.substr(open + 1, text.find('"', open + 1) - open - 1);
          if (picture_name(stem + ".OZJ")) out.insert("Effect/" + stem + ".OZJ");
        }
    if (fs::relative(entry.path(), src).string().starts_with("effects/"))
      for (const std::string& name : quoted_after(text, "\"Object"))
        if (picture_name("Object" + name)) out.insert("Object" + name);
  }
  return out;
}

// The demo's folder is written once for the suite, as scripts/run writes it once: every case
// reads it, and the stamp's case puts the stamp back.
class DemoData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new DataFolder("demo");
    files = new std::vector<std::string>(orv::fixtures::write_demo_data(folder->data(), *orv::terrain::terrain_keys_from_settings()));
    linked = orv::fixtures::link_demo_walk_maps(folder->data(), folder->maps());
  }
  static void TearDownTestSuite() {
    delete files;
    delete folder;
    files = nullptr;
    folder = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(linked) << "the client reads the walk maps there"; }

  static inline DataFolder* folder = nullptr;
  static inline std::vector<std::string>* files = nullptr;
  static inline bool linked = false;
  DataFolder& data = *folder;
  const std::vector<std::string>& written = *files;
  WorldLines log;
  Complaints complaints;
};

TEST_F(DemoData, WritesAStampedFolderOfGeneratedContent) {
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), std::string(orv::fixtures::kDemoStampFile)) << "the stamp comes last";
  EXPECT_TRUE(orv::fixtures::demo_data_current(data.data()));
  std::ifstream stamp(data.data() / orv::fixtures::kDemoStampFile);
  std::string first;
  std::getline(stamp, first);
  EXPECT_NE(first.find("generated content"), std::string::npos) << first;
  for (const std::string& file : written) EXPECT_TRUE(fs::is_regular_file(data.data() / file)) << file;

  // An older or missing stamp is not current.
  const fs::path stamp_file = data.data() / orv::fixtures::kDemoStampFile;
  std::stringstream kept;
  kept << std::ifstream(stamp_file).rdbuf();
  { std::ofstream(stamp_file) << "tarnvale demo data, generated content, version 0\n"; }
  EXPECT_FALSE(orv::fixtures::demo_data_current(data.data()));
  fs::remove(stamp_file);
  EXPECT_FALSE(orv::fixtures::demo_data_current(data.data()));
  std::ofstream(stamp_file) << kept.str();
  EXPECT_TRUE(orv::fixtures::demo_data_current(data.data())) << "the stamp put back";
}

TEST_F(DemoData, EveryPictureAndModelDecodes) {
  std::size_t pictures = 0, models = 0;
  orv::bmd::BmdCache cache;
  for (const std::string& file : written) {
    const std::string ext = fs::path(file).extension().string();
    if (ext == ".OZJ" || ext == ".OZT" || ext == ".ozt") {
      auto image = orv::oz::read_oz_texture(data.data() / file);
      ASSERT_TRUE(image) << file;
      EXPECT_GT(image->width, 0u) << file;
      ++pictures;
    } else if (ext == ".bmd" && !file.starts_with("Local/")) {  // Local holds data tables, not models
      EXPECT_TRUE(orv::bmd::read_bmd(cache, file)) << file;
      ++models;
    }
  }
  EXPECT_GE(pictures, 20u);
  // The map's, the base skeleton, five parts of five classes; the bodies in the demo world (three
  // monsters, the two NPCs' skeleton and six parts), its items (sword, shield, greaves, potion,
  // pelk, the Zozadurez's sword), the login front's four models and the boss fight's (Xelvorn, his
  // ghost, eight pieces, the two twins, the phoenix and the dragon head), the fortress statue and
  // the six attackers of the fortress's intro, and the story NPCs' own (Ardel's five armour parts,
  // his spear, the herald's bow and quiver, Dannoch's head and shoes, the Market Clerk), and the
  // arrow a bow looses.
  EXPECT_EQ(models, 5u + 1u + 5u * 5u + 3u + 7u + 6u + 4u + 14u + 1u + 6u + 11u + 1u);
  // The arrow the client flies for a bow without a model of its own (the front's showcase figures
  // shoot it): there, with its head forward, at -y, the way the client turns an arrow's model
  // along its flight, and as long as an arrow.
  const std::string_view arrow_file = orv::combat::arrow_model_for(orv::combat::ShotGear{}).model;
  const auto arrow = orv::bmd::read_bmd(cache, std::string(arrow_file));
  ASSERT_TRUE(arrow) << arrow_file << " is not in the demo data: that arrow flies unseen";
  float nose = 0.0f, tail = 0.0f;
  for (const auto& mesh : arrow->meshes)
    for (const auto& v : mesh.vertices) nose = std::min(nose, v.position.y), tail = std::max(tail, v.position.y);
  EXPECT_LT(nose, -40.0f) << arrow_file;
  EXPECT_GT(tail - nose, 70.0f) << arrow_file;
  // The characters' body plays every action the client gives a character over frames, as a real
  // body does: a cast (action 152 among them) takes its keys' time, so the freeze watch sees a
  // working cast act (a body of one key ended it at frame 0, and the click was filed as a freeze).
  const auto body = orv::bmd::read_bmd(cache, "Player/player.bmd");
  ASSERT_TRUE(body);
  ASSERT_GE(body->actions.size(), 256u);
  for (std::size_t a = 0; a < 256; ++a) EXPECT_GE(body->actions[a].key_count, 8u) << "action " << a;
  // The selection clearing's pictures, as the stage names them.
  for (const char* name : {"main_earth.OZJ", "main_wood1.OZJ", "main_wood2.OZJ", "main_wood3.ozt", "main_wood4.ozt",
                           "main_wood5.ozt", "main_wood6.ozt", "main_wood6.OZJ", "main_stone.OZJ"}) {
    EXPECT_TRUE(orv::oz::read_oz_texture(data.data() / "Logo" / name)) << name;
  }
  EXPECT_TRUE(orv::oz::read_oz_texture(data.data() / "Effect" / "Shiny01.OZJ"));
  // The pointers, under the names the client asks the "Interface" folder for.
  for (const char* name : {"Cursor.ozt", "CursorAttack.ozt", "CursorTalk.ozt", "CursorGet.ozt", "CursorPush.ozt",
                           "Cursorid.OZT", "CursorEye.ozt", "CursorRepair.OZT", "CursorSitDown.ozt", "CursorLeanAgainst.ozt"})
    EXPECT_TRUE(orv::oz::read_oz_texture(data.data() / "Interface" / name)) << name;
  for (int i = 1; i <= 4; ++i)
    EXPECT_TRUE(orv::oz::read_oz_texture(data.data() / "Interface" / ("LSBg0" + std::to_string(i) + ".OZJ"))) << i;
  EXPECT_EQ(complaints.all(), "");
}

// The HUD's and the windows' pictures, at the sizes the client cuts them at: the bar's body in
// three and its gauges, its buttons' four frames across (the friend one with its alert rows
// below), the digit and status-icon sheets, the trading buttons' two frames down, the worn slots
// at their places' sizes, the skill bar's and list's, the party window's, the settings window's
// range digits and the login box's, the character window's buttons, the store's title bar, the
// scroll bar. And the numbered game texts the demo's screens ask for, as the client looks them up
// (a number the data lacks shows as an empty label or tip: "no game text N").
TEST_F(DemoData, HoldsEveryInterfacePictureAtItsSizeAndEveryGameTextTheScreensAskFor) {
  const std::tuple<std::string, std::uint32_t, std::uint32_t> kPictures[] = {
      {"newui_menu01.OZJ", 256, 51}, {"newui_menu02.OZJ", 128, 51}, {"partCharge1/newui_menu03.OZJ", 256, 51},
      {"newui_menu_red.OZJ", 45, 39}, {"newui_menu_green.OZJ", 45, 39}, {"newui_menu_blue.OZJ", 45, 39},
      {"newui_menu_SD.OZJ", 16, 39}, {"newui_menu_AG.OZJ", 16, 39}, {"newui_Exbar.OZJ", 6, 4},
      {"partCharge1/newui_menu_Bt01.OZJ", 120, 41}, {"partCharge1/newui_menu_Bt02.OZJ", 120, 41},
      {"partCharge1/newui_menu_Bt03.OZJ", 120, 164}, {"partCharge1/newui_menu_Bt04.OZJ", 120, 41},
      {"partCharge1/newui_menu_Bt05.OZJ", 120, 41}, {"FontTest.OZT", 160, 32}, {"newui_number1.OZT", 120, 14},
      {"newui_statusicon.OZJ", 200, 224}, {"newui_statusicon2.OZJ", 200, 112}, {"Minimap_positionA.OZT", 22, 25},
      {"Minimap_positionB.OZT", 32, 25}, {"MacroUI/Minimap_positionC.OZT", 73, 20}, {"MacroUI/MacroUI_Setup.OZT", 54, 117},
      {"MacroUI/MacroUI_Start.OZT", 54, 117}, {"newui_Pet_Back.OZT", 57, 23}, {"newui_Pet_HpBar.OZJ", 49, 3},
      {"newui_Party_Back.OZT", 77, 23}, {"newui_Party_HpBar.OZJ", 69, 3}, {"newui_Party_flag.OZT", 9, 10},
      {"newui_Party_X.OZT", 11, 11}, {"newui_chat_back.OZJ", 281, 47}, {"newui_chat_normal_on.OZJ", 27, 26},
      {"newui_chat_party_on.OZJ", 27, 26}, {"newui_chat_guild_on.OZJ", 27, 26}, {"newui_chat_whisper_on.OZJ", 27, 26},
      {"newui_chat_system_on.OZJ", 27, 26}, {"newui_chat_chat_on.OZJ", 27, 26}, {"newui_chat_frame_on.OZJ", 27, 26},
      {"newui_chat_btn_size.OZJ", 81, 156}, {"newui_chat_btn_alpha.OZJ", 81, 156}, {"newui_durable_weapon.OZT", 23, 23},
      {"newui_durable_shield.OZT", 23, 23}, {"newui_durable_cap.OZT", 23, 23}, {"newui_durable_upper.OZT", 23, 23},
      {"newui_durable_lower.OZT", 23, 23}, {"newui_durable_gloves.OZT", 23, 23}, {"newui_durable_boots.OZT", 23, 23},
      {"newui_durable_wing.OZT", 23, 23}, {"newui_durable_necklace.OZT", 23, 23}, {"newui_durable_ring.OZT", 23, 23},
      {"newui_item_weapon(L).OZT", 46, 66}, {"newui_item_weapon(R).OZT", 46, 66}, {"newui_item_cap.OZT", 46, 46},
      {"newui_item_upper.OZT", 46, 66}, {"newui_item_lower.OZT", 46, 46}, {"newui_item_gloves.OZT", 46, 46},
      {"newui_item_boots.OZT", 46, 46}, {"newui_item_wing.OZT", 61, 46}, {"newui_item_fairy.OZT", 46, 46},
      {"newui_item_necklace.OZT", 28, 28}, {"newui_item_ring.OZT", 28, 28}, {"newui_item_box.OZT", 21, 21},
      {"newui_item_table01(L).OZT", 14, 14}, {"newui_item_table01(R).OZT", 14, 14}, {"newui_item_table02(L).OZT", 14, 14},
      {"newui_item_table02(R).OZT", 14, 14}, {"newui_item_table03(Up).OZT", 14, 14}, {"newui_item_table03(Dw).OZT", 14, 14},
      {"newui_item_table03(L).OZT", 14, 14}, {"newui_item_table03(R).OZT", 14, 14}, {"newui_item_money.OZT", 170, 26},
      {"newui_item_money3.OZT", 170, 46}, {"newui_Account_title.OZT", 170, 28}, {"newui_Bt_accept.OZT", 36, 58},
      {"newui_Bt_lock02.OZT", 36, 58}, {"newui_Bt_money01.OZT", 36, 58}, {"newui_Bt_money02.OZT", 36, 58},
      {"newui_Bt_openshop.OZT", 36, 58}, {"newui_expansion_btn.OZT", 36, 58}, {"newui_menu_Bt01.OZT", 38, 126},
      {"newui_skill.OZJ", 160, 140}, {"newui_skillbox2.ozj", 32, 38}, {"win_titlebar.OZJ", 4, 15},
      {"win_size.OZJ", 9, 18}, {"win_resize.OZT", 9, 9}, {"win_button.OZT", 49, 16}, {"message_back.OZT", 282, 90},
      {"Progress_Back.OZJ", 200, 18}, {"Progress.OZJ", 200, 16}, {"newui_chainfo_btn_level.OZT", 16, 15},
      {"newui_chainfo_btn_quest.OZT", 36, 58}, {"newui_chainfo_btn_pet.OZT", 36, 58}, {"newui_chainfo_btn_master.OZT", 36, 58},
      {"newui_Box_openTitle.OZT", 169, 26}, {"win_scrollbar.OZJ", 13, 29}, {"newui_non_skill.OZJ", 160, 140},
      {"newui_skillbox.OZJ", 32, 38}, {"newui_menu02-03.OZJ", 160, 40}, {"newui_Party_Lifebar01.OZJ", 151, 8},
      {"newui_Party_Lifebar02.OZJ", 147, 4}, {"icon_Rank_0.OZT", 15, 19}, {"icon_Rank_1.OZT", 15, 19},
      {"icon_Rank_2.OZT", 15, 19}, {"icon_Rank_3.OZT", 15, 19}, {"icon_Rank_4.OZT", 15, 19}, {"icon_Rank_5.OZT", 15, 19},
      {"icon_Rank_6.OZT", 15, 19}, {"icon_Rank_7.OZT", 15, 19}, {"icon_Rank_8.OZT", 15, 19}, {"icon_Rank_9.OZT", 15, 19},
      {"login_back.OZT", 329, 245}, {"login_me.OZT", 156, 23}};
  EXPECT_EQ(std::size(kPictures), 111u);
  const std::set<std::string> listed(written.begin(), written.end());
  for (const auto& [name, w, h] : kPictures) {
    EXPECT_TRUE(listed.contains("Interface/" + name)) << name << " is not in the written list";
    const auto pixels = orv::assets::texture_pixels(data.data() / "Interface" / name, false, false);
    ASSERT_TRUE(pixels) << name;
    EXPECT_EQ(std::pair(pixels->width, pixels->height), std::pair(w, h)) << name;
    // Interface art is held three times enlarged; a picture that does not decode whole would not be.
    EXPECT_EQ(pixels->image.width, 3 * w) << name;
  }
  // The chat line's back picture carries each unlit button's letter in its face (the client draws
  // an unlit button's own picture see-through over it), every face but the gap's (button 3).
  const auto back = orv::assets::texture_pixels(data.data() / "Interface" / "newui_chat_back.OZJ", false, false);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->image.format, engine::ImageFormat::rgba8);
  for (const std::uint32_t button : {0u, 1u, 2u, 4u, 5u, 6u, 7u}) {
    const int left = static_cast<int>(orv::chat::kButtonX[button]);
    int ink = 0;
    for (int y = 4; y < 22; ++y)
      for (int x = left + 4; x < left + 23; ++x)
        ink += back->image.pixels[((3u * y + 1u) * back->image.width + 3u * x + 1u) * 4u] > 120 ? 1 : 0;
    EXPECT_GT(ink, 8) << "the chat line's button " << button << " has no letter on the back picture";
  }

  const auto key = orv::bmd::data_xor_key_from_settings();
  ASSERT_TRUE(key);
  const orv::item_info::GameTextTable texts = orv::item_info::load_game_text_table_from(data.data(), *key);
  std::vector<std::uint32_t> asked(orv::chat::kButtonTips.begin(), orv::chat::kButtonTips.end());  // the chat line's tips
  std::erase(asked, 0u);
  const std::uint32_t kScreens[] = {
      226, 365, 366, 367, 369, 370,                                                // the trade window
      1100, 1102, 1103, 1109, 1111, 1112, 1113, 1114, 1115, 1119, 1131, 1132, 1133,  // the personal stores, their questions
      1134, 1135, 609, 699, 930, 931, 932, 936, 1140, 2821, 2824, 2825,              // the quest windows
      1800, 1801, 1802, 1803, 1804, 1805, 1808, 1811, 1814, 1817,                  // Dannoch's menus
      927, 938, 943, 944, 945, 946, 947, 948, 949,                                 // the command window
      380, 385, 386, 230, 234, 266, 420, 421, 63, 1620,                            // the menu, options, shop, vault
      824, 832, 846, 847, 857, 858, 861, 862, 863, 864, 865,                       // the keep's event
      170, 171, 172, 173, 174, 175, 360, 578, 879, 881,                            // the skill tooltips
      698, 1123, 1219, 1220, 1221, 1222};                                          // the pets, the level asked for
  asked.insert(asked.end(), std::begin(kScreens), std::end(kScreens));
  for (const std::uint32_t number : asked) EXPECT_NE(orv::item_info::game_text_in(texts, number), "") << "no game text " << number;
  // The demo's own words where they meet the client's: the store's buy question asks to buy, and
  // the trade's level band follows the client's own "Lv." with the band alone.
  EXPECT_NE(orv::item_info::game_text_in(texts, 1100).find("Buy"), std::string::npos) << orv::item_info::game_text_in(texts, 1100);
  const orv::item_info::TextArg band[] = {100};
  EXPECT_EQ(orv::item_info::fill_game_text(orv::item_info::game_text_in(texts, 369), band), "100+");
  // Dannoch's pack sizes, filled as the client fills them (the size, then its price), name the price
  // with the thousands' commas every other price shows.
  const orv::item_info::TextArg pack[] = {10, 500000};
  EXPECT_NE(orv::item_info::fill_game_text(orv::item_info::game_text_in(texts, 1808), pack).find("500,000 pelk"), std::string::npos)
      << orv::item_info::fill_game_text(orv::item_info::game_text_in(texts, 1808), pack);
}

// Every effect picture the client can ask for is in the demo data (a missing one draws as a white
// square): the list the demo's generator keeps is the sources' own, and each picture decodes,
// shows (a light, or a mark cut out by its alpha) and is clear somewhere (black, which the added
// effects leave out, or see-through), so it never draws as a square.
TEST_F(DemoData, HoldsEveryEffectPictureTheClientNames) {
  const std::set<std::string> named = effect_pictures_named_in(source_dir() / "src");
  ASSERT_GT(named.size(), 50u) << "the client's sources were not found under " << source_dir();
  const std::set<std::string> listed(std::begin(orv::fixtures::kEffectPictures), std::end(orv::fixtures::kEffectPictures));
  for (const std::string& name : named) EXPECT_TRUE(listed.contains(name)) << name << " is named by the client but not in the demo's list";
  for (const std::string& name : listed) EXPECT_TRUE(named.contains(name)) << name << " is in the demo's list but the client names it nowhere";
  const std::set<std::string> files(written.begin(), written.end());
  for (const std::string& name : listed) {
    EXPECT_TRUE(files.contains(name)) << name << " is not written";
    const auto pixels = orv::assets::texture_pixels(data.data() / name, false, false);
    ASSERT_TRUE(pixels) << name;
    ASSERT_GT(pixels->image.width * pixels->image.height, 0u) << name;
    ASSERT_EQ(pixels->image.format, engine::ImageFormat::rgba8) << name;
    bool lit = false, opaque = false, see_through = false, black = false;
    for (std::size_t i = 0; i + 3 < pixels->image.pixels.size(); i += 4) {
      const std::uint8_t* p = &pixels->image.pixels[i];
      lit |= std::max({p[0], p[1], p[2]}) > 90 && p[3] > 90;
      opaque |= p[3] > 200;
      see_through |= p[3] < 40;
      black |= p[0] < 12 && p[1] < 12 && p[2] < 12;
    }
    EXPECT_TRUE(lit || (opaque && see_through)) << name << " shows nothing";
    EXPECT_TRUE(see_through || black) << name << " has no clear part: it draws as a square";
  }
}

// No prop (tree, bush or boulder) stands on the fighting ground or between it and the camera
// (tools/test-server/demo/rules.py: "no tree stands between them and the camera"): with the hero on
// any tile of it (within the demo's fight radius of the spawn, by the boss, or on the way between,
// which the README's path to him takes from wherever the hero hunts: any straight walk from the
// one ground to the other), the orbit camera's lines of sight to the hero's tile and the tiles
// beside it (a foe at its side), from the feet to a head's height, pass by every prop's reach (a
// cylinder about its foot, as wide as the model and as tall as its top).
TEST_F(DemoData, NoPropStandsOnTheFightingGroundOrBetweenItAndTheCamera) {
  const auto terrain = orv::terrain::load_terrain(data.data() / "World1", 1);
  ASSERT_TRUE(terrain);
  const auto objects = orv::terrain::read_terrain_objects(data.data() / "World1" / "EncTerrain1.obj");
  ASSERT_TRUE(objects);
  orv::bmd::BmdCache cache;
  struct Reach {
    float radius = 0.0f, top = 0.0f;
  };
  const std::map<int, const char*> models{{0, "Object1/Tree01.bmd"}, {1, "Object1/Tree02.bmd"}, {2, "Object1/Tree03.bmd"},
                                          {30, "Object1/Stone01.bmd"}, {31, "Object1/Stone02.bmd"}};
  std::map<int, Reach> reach;  // by object type: the fir, the broadleaf, the bush, the two stones
  for (const auto& [type, file] : models) {
    const auto model = orv::bmd::read_bmd(cache, file);
    ASSERT_TRUE(model) << file;
    for (const auto& mesh : model->meshes)
      for (const auto& v : mesh.vertices) {
        reach[type].radius = std::max(reach[type].radius, std::hypot(v.position.x, v.position.y));
        reach[type].top = std::max(reach[type].top, v.position.z);
      }
  }
  struct Tree {
    glm::vec3 foot;
    float radius, top;
  };
  std::vector<Tree> trees;
  std::size_t low = 0;
  for (const auto& o : *objects) {
    const auto r = reach.find(o.kind);
    ASSERT_NE(r, reach.end()) << "an object of type " << o.kind;
    trees.push_back({o.position, r->second.radius * o.scale, o.position.z + r->second.top * o.scale});
    low += o.kind >= 2;
  }
  ASSERT_GT(trees.size(), 20u);
  ASSERT_GT(low, 10u) << "bushes and boulders still frame the vale";

  // Whether the segment from a to b passes through the tree's cylinder.
  const auto blocks = [](const Tree& t, glm::vec3 a, glm::vec3 b) {
    const glm::vec2 d(b.x - a.x, b.y - a.y), f(a.x - t.foot.x, a.y - t.foot.y);
    const float qa = glm::dot(d, d), qb = 2.0f * glm::dot(f, d), qc = glm::dot(f, f) - t.radius * t.radius;
    const float disc = qb * qb - 4.0f * qa * qc;
    if (qa <= 0.0f || disc < 0.0f) return false;
    const float t0 = std::max(0.0f, (-qb - std::sqrt(disc)) / (2.0f * qa)), t1 = std::min(1.0f, (-qb + std::sqrt(disc)) / (2.0f * qa));
    if (t0 > t1) return false;
    const float z0 = a.z + (b.z - a.z) * t0, z1 = a.z + (b.z - a.z) * t1;
    return std::max(z0, z1) >= t.foot.z && std::min(z0, z1) <= t.top;
  };
  const float sx = static_cast<float>(orv::fixtures::kDemoSpawnX), sy = static_cast<float>(orv::fixtures::kDemoSpawnY);
  const float bx = static_cast<float>(orv::fixtures::kDemoBossX), by = static_cast<float>(orv::fixtures::kDemoBossY);
  // On a straight walk from the fighting ground to the boss's: within the disc that slides from
  // the one to the other, its radius going from the one's to the other's.
  const auto on_ground = [&](int x, int y) {
    for (int k = 0; k <= 100; ++k) {
      const float t = static_cast<float>(k) / 100.0f;
      const float radius = orv::fixtures::kDemoFightRadius + (orv::fixtures::kDemoBossGround - orv::fixtures::kDemoFightRadius) * t;
      if (std::hypot(static_cast<float>(x) - (sx + (bx - sx) * t), static_cast<float>(y) - (sy + (by - sy) * t)) <= radius)
        return true;
    }
    return false;
  };
  const auto centre = [&](int x, int y) {
    const float px = 100.0f * static_cast<float>(x) + 50.0f, py = 100.0f * static_cast<float>(y) + 50.0f;
    return glm::vec3(px, py, orv::terrain::terrain_height_at(*terrain, px, py));
  };
  const orv::player::OrbitCam orbit;
  std::set<std::string> hidden;
  for (int x = orv::fixtures::kDemoSpawnX - 13; x <= orv::fixtures::kDemoBossX + static_cast<int>(orv::fixtures::kDemoBossGround) + 1; ++x)
    for (int y = orv::fixtures::kDemoSpawnY - 13; y <= orv::fixtures::kDemoSpawnY + 13; ++y) {
      if (!on_ground(x, y)) continue;
      const glm::vec3 eye = orv::player::orbit_camera_transform(centre(x, y), orbit.yaw, orbit.distance).translation;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          if (!on_ground(x + dx, y + dy)) continue;
          for (const float up : {10.0f, 90.0f, 170.0f})
            for (const Tree& t : trees)
              if (blocks(t, eye, centre(x + dx, y + dy) + glm::vec3(0.0f, 0.0f, up))) {
                std::ostringstream what;
                what << "the prop at (" << t.foot.x / 100.0f << ", " << t.foot.y / 100.0f << ") hides (" << x + dx << ", " << y + dy
                     << ") from the camera over (" << x << ", " << y << ")";
                hidden.insert(what.str());
              }
        }
    }
  std::string all;
  for (const std::string& h : hidden) all += h + "\n";
  EXPECT_TRUE(hidden.empty()) << hidden.size() << " sights hidden:\n" << all.substr(0, 4000);
}

// A window's body and a question box let nothing of the world through: the body picture is opaque,
// and the box's frame pieces, laid where a box lays them (the frame 8 units wider than the body
// and reaching 8 below it), leave no see-through texel inside the box.
TEST_F(DemoData, TheWindowBodiesAndTheQuestionBoxesAreOpaque) {
  const auto read = [&](const char* name) {
    auto image = orv::oz::read_oz_texture(data.data() / "Interface" / name);
    EXPECT_TRUE(image) << name;
    return image.value_or(orv::oz::OzImage{});
  };
  const orv::oz::OzImage back = read("newui_msgbox_back.OZJ"), top = read("newui_msgbox_top.OZT"),
                         middle = read("newui_msgbox_middle.OZT"), bottom = read("newui_msgbox_bottom.OZT");
  ASSERT_EQ(std::pair(back.width, back.height), std::pair(222u, 200u));
  const auto alpha = [](const orv::oz::OzImage& p, std::uint32_t x, std::uint32_t y) {
    return p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3];
  };
  int see_through = 0;
  for (std::uint32_t y = 0; y < back.height; ++y)
    for (std::uint32_t x = 0; x < back.width; ++x) see_through += alpha(back, x, y) < 255;
  EXPECT_EQ(see_through, 0) << "texels of the window body let the world through";

  // The vault's pelk box: the body at (0, 2) 222 x 137, the top at 0, two middle rows, the bottom
  // at 97; each unit of the box (230 x 147) opaque in at least one of the pieces over it.
  struct Laid {
    const orv::oz::OzImage* picture;
    std::uint32_t x, y, w, h;
  };
  const Laid pieces[] = {{&back, 0, 2, 222, 137}, {&top, 0, 0, 230, 67}, {&middle, 0, 67, 230, 15},
                         {&middle, 0, 82, 230, 15}, {&bottom, 0, 97, 230, 50}};
  see_through = 0;
  for (std::uint32_t y = 0; y < 147; ++y)
    for (std::uint32_t x = 0; x < 230; ++x) {
      bool opaque = false;
      for (const Laid& l : pieces)
        if (x >= l.x && x < l.x + l.w && y >= l.y && y < l.y + l.h && l.picture->width > x - l.x && l.picture->height > y - l.y)
          opaque |= alpha(*l.picture, x - l.x, y - l.y) == 255;
      see_through += !opaque;
    }
  EXPECT_EQ(see_through, 0) << "units of a question box show the world";
}

TEST_F(DemoData, TheWorldBuildsTheHomeMapWithoutAWarning) {
  world_test::WorldApp world_app;  // its first frame builds the home map
  world_app.app.update();
  engine::App& app = world_app.app;
  engine::World& w = world_app.world();

  ASSERT_TRUE(w.has_resource<orv::world::TerrainMap>());
  const orv::world::TerrainMap& map = w.resource<orv::world::TerrainMap>();
  EXPECT_EQ(map.record.map, 0);

  // The layers use four ground textures (two grasses, earth, rock): each ground pass has its
  // picture, and there is more than one blended over the base.
  EXPECT_EQ(ground_textures(map), (std::set<std::uint8_t>{0, 1, 2, 7}));
  const GroundPasses passes = ground_passes(w);
  EXPECT_EQ(passes.untextured, 0u) << "a ground pass without its tile picture";
  EXPECT_GE(passes.all, 4u);
  EXPECT_GE(passes.blended, 3u);

  // The objects: every placement with its model (fir, broadleaf, bush, two stones) and the
  // models' four textures. No grass cards: the grass is in the ground textures.
  EXPECT_EQ(log.count("distinct models"), 1u);
  EXPECT_EQ(log.count(" (0 animated, 0 relit), 5 distinct models, 4 textures"), 1u) << "a model or texture is missing";
  EXPECT_EQ(log.count("grass blades in"), 0u);
  // The objects' static batches (map parts that are not ground passes) each carry their texture.
  const auto& materials = w.resource<engine::Assets<engine::StandardMaterial>>();
  std::size_t batches = 0;
  for (auto [e, material] : w.query<const engine::MeshMaterial3d<engine::StandardMaterial>>(
           engine::With<orv::world::MapPart>{}, engine::Without<orv::world::Ground>{},
           engine::Without<orv::world::LitPass>{})) {
    const engine::StandardMaterial* m = materials.get(material.material);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->base_color_texture.has_value()) << "an object batch without its texture";
    ++batches;
  }
  EXPECT_GE(batches, 4u);
  EXPECT_EQ(complaints.all(), "") << "the world complained while loading the demo data";
}

// The event maps build from the demo data as the home map does. The fortress's three walk maps
// load: the court walled in, the occupied fortress's gate shut, the statue's ground closed in the
// war; the tower's hall has its gate shut until its open walk map frees it.
TEST_F(DemoData, TheWorldBuildsTheEventMapsWithoutAWarning) {
  world_test::WorldApp world_app;  // its first frame builds the home map
  world_app.app.update();
  engine::App& app = world_app.app;
  engine::World& w = world_app.world();
  w.write(orv::world::ShowMap{34});
  app.update();

  ASSERT_TRUE(w.has_resource<orv::world::TerrainMap>());
  const orv::world::TerrainMap& map = w.resource<orv::world::TerrainMap>();
  ASSERT_EQ(map.record.map, 34);
  EXPECT_EQ(ground_textures(map), (std::set<std::uint8_t>{2, 3, 7})) << "rock, the road's earth, the court's flagstones";
  const GroundPasses passes = ground_passes(w);
  EXPECT_EQ(passes.untextured, 0u) << "a ground pass without its tile picture";
  EXPECT_GE(passes.all, 3u);

  // The spawn tile is walkable; the court's wall is not.
  const auto tile = [&](const orv::terrain::Terrain& t, int c, int r) { return t.attributes[static_cast<std::size_t>(r) * 256 + c]; };
  const int x = orv::fixtures::kDemoSpawnX, y = orv::fixtures::kDemoSpawnY;
  EXPECT_EQ(tile(map.terrain, x, y) & 4, 0);
  EXPECT_EQ(tile(map.terrain, x - 22, y + 8) & 4, 4) << "the court's wall";
  EXPECT_EQ(tile(map.terrain, x, y + 30) & 4, 0) << "the gate stands open";

  orv::terrain::Terrain occupied, war;
  ASSERT_TRUE(orv::world::load_walk_map_override(occupied, data.data() / "maps" / "Terrain35_OCCUPIED.att"));
  ASSERT_TRUE(orv::world::load_walk_map_override(war, data.data() / "maps" / "Terrain35_WAR.att"));
  EXPECT_EQ(tile(occupied, x, y + 30) & 4, 4) << "the occupied fortress's gate is shut";
  EXPECT_EQ(tile(war, x, y + 30) & 4, 0);
  EXPECT_EQ(tile(war, x, y + 4) & 4, 4) << "the statue's ground is closed in the war";
  EXPECT_EQ(tile(map.terrain, x, y + 4) & 4, 0);

  w.write(orv::world::ShowMap{39});
  app.update();
  const orv::world::TerrainMap& tower = w.resource<orv::world::TerrainMap>();
  ASSERT_EQ(tower.record.map, 39);
  EXPECT_EQ(tile(tower.terrain, x, y) & 4, 0);
  EXPECT_EQ(tile(tower.terrain, x, y + 21) & 4, 4) << "the hall's gate is shut";
  const auto open = orv::terrain::read_terrain_attributes(data.data() / "World40" / "EncTerrain401.att");
  ASSERT_TRUE(open);
  EXPECT_EQ((*open)[static_cast<std::size_t>(y + 21) * 256 + x] & 4, 0) << "the open walk map frees it";
  EXPECT_EQ((*open)[static_cast<std::size_t>(y) * 256 + x + 21] & 4, 4);

  // Skarvane Keep's yard, where the demo's keep match is played (map 12 of the keep's maps): the
  // herald's side of the spawn walkable, the wall not, the gate open.
  w.write(orv::world::ShowMap{12});
  app.update();
  const orv::world::TerrainMap& keep = w.resource<orv::world::TerrainMap>();
  ASSERT_EQ(keep.record.map, 12) << "the keep's map did not load";
  EXPECT_EQ(tile(keep.terrain, x + 3, y - 6) & 4, 0);
  EXPECT_EQ(tile(keep.terrain, x + 20, y) & 4, 4) << "the yard's wall";
  EXPECT_EQ(tile(keep.terrain, x, y - 20) & 4, 0) << "the yard's gate";
  EXPECT_EQ(ground_passes(w).untextured, 0u);
  EXPECT_EQ(complaints.all(), "") << "the world complained while loading the event maps";
}

}  // namespace
