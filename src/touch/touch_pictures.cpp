// The touch pictures the program carries, decoded once at start-up into the image store.
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "engine/image/codec.hpp"
#include "engine/log/log.hpp"
#include "engine/text/font_store.hpp"
#include "engine/ui/text.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/pictures.hpp"

#include <array>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::touch_play {
namespace detail {
// Turns the image and font bytes built into the program into the TouchPictures resource that the
// touch nodes draw from. Each function declared here gives one asset's raw bytes, and a table ties
// each picture's function to the name it is looked up by. load_touch_pictures collects those
// pairs, has decode_touch_pictures put the images into the store, adds the font and then hands the
// finished resource to the world. A picture that fails is left out, while a font that fails ends
// the program.
std::string_view touch_font_bytes();
std::string_view picture_axe();
std::string_view picture_bow();
std::string_view picture_crossbow();
std::string_view picture_mace();
std::string_view picture_spear();
std::string_view picture_scythe();
std::string_view picture_staff();
std::string_view picture_scepter();
std::string_view picture_sword();
std::string_view picture_map();
std::string_view picture_chat();
std::string_view picture_menu();
std::string_view picture_pin();
std::string_view picture_tag();
std::string_view picture_hand();
std::string_view picture_crosshair();
std::string_view picture_swords();
std::string_view picture_plus();
std::string_view picture_more();
std::string_view picture_look();
std::string_view picture_wiki();
std::string_view picture_chatw();
std::string_view picture_party();
std::string_view picture_trade();
std::string_view picture_quest();
std::string_view picture_command();
std::string_view picture_guild();
std::string_view picture_potion_red();
std::string_view picture_potion_blue();
std::string_view picture_up();
std::string_view picture_down();
std::string_view picture_face_44();
std::string_view picture_face_50();
std::string_view picture_face_54();
std::string_view picture_face_38();
std::string_view picture_face_38_pvp();
std::string_view picture_face_50_held();
std::string_view picture_face_88();
std::string_view picture_face_88_pvp();
std::string_view picture_face_soft();
std::string_view picture_face_soft_lit();
std::string_view picture_tab_up();
std::string_view picture_tab_down();
std::string_view picture_aim_wheel();
std::string_view picture_aim_halo();
std::string_view picture_aim_dead();
std::string_view picture_aim_knob();
}  // namespace detail
namespace {

// Holds a function pointer rather than the bytes, so the table can be constexpr although the bytes
// are only reached by a call at run time.
struct BuiltIn {
  std::string_view name;
  std::string_view (*bytes)();
};

// In table order (touch::kPictureNames).
constexpr std::array<BuiltIn, 47> kBuiltIn{{
    {"axe", detail::picture_axe},
    {"bow", detail::picture_bow},
    {"crossbow", detail::picture_crossbow},
    {"mace", detail::picture_mace},
    {"spear", detail::picture_spear},
    {"scythe", detail::picture_scythe},
    {"staff", detail::picture_staff},
    {"scepter", detail::picture_scepter},
    {"sword", detail::picture_sword},
    {"map", detail::picture_map},
    {"chat", detail::picture_chat},
    {"menu", detail::picture_menu},
    {"pin", detail::picture_pin},
    {"tag", detail::picture_tag},
    {"hand", detail::picture_hand},
    {"crosshair", detail::picture_crosshair},
    {"swords", detail::picture_swords},
    {"plus", detail::picture_plus},
    {"more", detail::picture_more},
    {"look", detail::picture_look},
    {"wiki", detail::picture_wiki},
    {"chatw", detail::picture_chatw},
    {"party", detail::picture_party},
    {"trade", detail::picture_trade},
    {"quest", detail::picture_quest},
    {"command", detail::picture_command},
    {"guild", detail::picture_guild},
    {"potion_red", detail::picture_potion_red},
    {"potion_blue", detail::picture_potion_blue},
    {"up", detail::picture_up},
    {"down", detail::picture_down},
    {"face_44", detail::picture_face_44},
    {"face_50", detail::picture_face_50},
    {"face_54", detail::picture_face_54},
    {"face_38", detail::picture_face_38},
    {"face_38_pvp", detail::picture_face_38_pvp},
    {"face_50_held", detail::picture_face_50_held},
    {"face_88", detail::picture_face_88},
    {"face_88_pvp", detail::picture_face_88_pvp},
    {"face_soft", detail::picture_face_soft},
    {"face_soft_lit", detail::picture_face_soft_lit},
    {"tab_up", detail::picture_tab_up},
    {"tab_down", detail::picture_tab_down},
    {"aim_wheel", detail::picture_aim_wheel},
    {"aim_halo", detail::picture_aim_halo},
    {"aim_dead", detail::picture_aim_dead},
    {"aim_knob", detail::picture_aim_knob},
}};

}  // namespace

// Takes name and bytes pairs from the caller, so it isn't tied to the built-in table. The result
// maps each name to the handle the image store gave. When a name comes twice, the later picture
// that decodes is the one kept under it.
touch::TouchPictures decode_touch_pictures(engine::Assets<engine::Image>& images, std::span<const std::pair<std::string_view, std::string_view>> files) {
  touch::TouchPictures out;
  for (const auto& [name, bytes] : files) {
    // The decoder wants unsigned bytes, so the view is reinterpreted without a copy. The length
    // goes along with it, so zero bytes inside a picture do no harm.
    engine::DecodeResult decoded = engine::decode_image(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // One bad picture costs only itself: its name gets no entry, the warning says which one it
    // was, and the loop goes on with the rest.
    if (!decoded) {
      ORV_LOG(warn, "orv_client::touch_hud", "touch_hud: picture {} doesn't decode", name);
      continue;
    }
    // The faces and glyphs are painted in sRGB.
    out.pictures.insert_or_assign(name, images.add(engine::image_from(std::move(*decoded.image), engine::TextureFormat::rgba8_srgb)));
  }
  return out;
}

void load_touch_pictures(engine::World& world) {
  auto* images = world.get_resource_mut<engine::Assets<engine::Image>>();
  // Without an image store no resource is inserted at all, and show_bar_tab, for one, then returns
  // before it spawns anything.
  if (!images) return;
  std::array<std::pair<std::string_view, std::string_view>, kBuiltIn.size()> files;
  // Calls every row's function, so each of the table's 47 rows must have one. The array's size is
  // written by hand there: a new row needs the number raised with it, and a number above the rows
  // present would leave a null pointer to be called here.
  for (std::size_t i = 0; i < kBuiltIn.size(); ++i) files[i] = {kBuiltIn[i].name, kBuiltIn[i].bytes()};
  touch::TouchPictures pictures = decode_touch_pictures(*images, files);
  // The font is optional as far as the world goes: with no text pipeline the pictures are still
  // loaded and the font field keeps its default.
  if (auto* text = world.get_resource_mut<engine::TextPipeline>()) {
    const std::string_view font = detail::touch_font_bytes();
    // The font store is given its own vector, copied from the built-in bytes.
    engine::text::FontLoad loaded = engine::text::add_font(text->fonts, std::vector<std::uint8_t>(font.begin(), font.end()));
    // The font is built into the program: one that does not load is a broken build.
    if (!loaded.id) std::abort();
    pictures.font = *loaded.id;
  }
  // Counts the names that decoded, so one failure among the 47 logs 46. It has to come before the
  // next step, which moves the map away.
  ORV_LOG(info, "orv_client::touch_hud", "touch_hud: {} pictures", pictures.pictures.size());
  world.commands().insert_resource(std::move(pictures));
}

}  // namespace orv::touch_play
