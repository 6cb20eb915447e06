#pragma once
// The combination machine's conversation: the NPC talks that open a mix box, the confirmed mix
// request, and the server's answers, which are held while the sparkles run and then applied to
// the box. The box is the side window "zaldrin" of windows::Open; while a request is out the
// window's click block keeps its items where they are.
#include "engine/core/app.hpp"
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "items/item.hpp"
#include "net/packet.hpp"
#include "net/server.hpp"
#include "windows_core/open.hpp"
#include "zaldrin/recipe_table.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::zaldrin {

inline constexpr const char* kMixLog = "orv_client::zaldrin";

struct Mix {
  std::vector<std::vector<std::uint8_t>> held;  // answers held while the sparkles run, oldest first
  std::optional<std::vector<items::Item>> snapshot;  // the box as the server returned it after a result
  std::uint32_t tax_percent = 0;
  float sparkle_left = 0.0f;  // seconds
  bool open = false;
  std::uint8_t group = 0;
  bool waiting = false;       // a request is out and its result not shown yet
  bool result_shown = false;
  bool failed = false;        // a failure whose sounds wait for the new box contents
};

// A notice colour 0xRRGGBB.
engine::Color mix_rgb(std::uint32_t rgb);

// Seconds of sparkles after a request; the answer is shown when they end.
inline constexpr float kRequestSparkles = 2.0f;

// The store id the item moves and the box lists use for a machine group.
std::uint8_t mix_store_id(std::uint8_t group);

// Makes the side window the empty mix box of the group (8 x 4 cells at 15, 110).
void open_mix_box(windows::Open& open, Mix& mix, std::uint8_t group);

// Logs "zaldrin: sound {file} ({reason})" and gives the path of the sound to play.
std::string play_mix_sound(std::string_view file, std::string_view reason);

// The box's items in slot order; empty unless the side window is the mix box.
std::vector<items::Item> mix_box_items(const windows::Open& open);

// The recipe's title lines. An add-option recipe (option kind 'C') is named by the two options the
// item add-option table gives the item code matched to its first rule; without a code, or when
// that kind has not exactly two options, it reads game text 2194. Other recipes: their name texts
// joined on one line.
std::vector<std::string> recipe_title(const MixRecipe& r, std::optional<std::int32_t> code,
                                      std::span<const std::uint8_t> add_options);
std::vector<std::string> recipe_title(const MixRecipe& r, std::optional<std::int32_t> code = std::nullopt);
// The zaldrin menu's list of machines (game text 1680): when it names exactly three, separated by
// ", ", only those whose item (13/37, 13/51, 13/53) the content list switches on stay; any other
// text is shown as it is.
std::string gated_machine_list(std::string_view text, const std::vector<std::string>& content);

// The title's lines joined with single spaces.
std::string recipe_title_line(const MixRecipe& r, std::optional<std::int32_t> code = std::nullopt);

// The cells the mix result needs in the bag; (0, 0) skips the bag test. Recipes of kinds 3, 4, 22
// and 23 give back the box's largest item (the later of equal areas), whatever the table says.
std::pair<std::int32_t, std::int32_t> recipe_result_size(const MixRecipe& r, std::span<const items::Item> box);

// Whether an item of w x h cells fits somewhere in the bag or its open expansion pages.
bool bag_has_room_for(const std::map<std::uint8_t, items::Item>& inventory, std::uint8_t open_pages, std::int32_t w,
                      std::int32_t h);

// The trainer's pet to mend: equipment slot 8, then slot 1, holding group 13 index 4 or 5.
std::optional<std::uint8_t> pet_to_recover(const std::map<std::uint8_t, items::Item>& inventory);

// C1 05 34 slot 00: the trainer mends the pet in that slot.
net::Packet pet_recovery_packet(std::uint8_t slot);

// C1 05 86 kind 00.
net::Packet combination_packet(std::uint8_t kind);

// The confirmed mix of a recipe: the request goes out, the box locks and the sparkles start. A
// recipe index outside the table does nothing, nor does a confirmation that comes when the box is
// no longer open beside the machine (the server closed it while the question was up) or while a
// request is out. Offline the packet is dropped and the box stays locked until a result comes or
// the box closes.
void send_combination(const MixTable& table, std::size_t recipe, Mix& mix, windows::Open& open,
                      const net::Server* server);

// What applying one answer asks of the rest of the client.
struct AnswerEffects {
  std::vector<std::pair<std::string, std::uint32_t>> notices;  // text and RGB colour 0xRRGGBB
  std::vector<std::string> sounds;                             // "Sound/..." paths, in order
  std::vector<std::string> infos;                              // information boxes
};

// Applies the frame's raw packets (after any held ones the sparkles released) to the machine.
void apply_mix_answers(Mix& mix, windows::Open& open, std::span<const std::vector<std::uint8_t>> packets,
                       bool enhanced_effects, AnswerEffects& out);

// Back to the start values (the world screen is left).
void reset_mix(Mix& mix);

// The systems.
void mix_menu_system(engine::World& world);
void mix_choice_system(engine::World& world);
void mix_answer_system(engine::World& world);
void mix_reset(engine::World& world);

struct ZaldrinPlugin {
  void build(engine::App& app);
};

}  // namespace orv::zaldrin
