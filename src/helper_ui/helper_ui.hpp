#pragma once
// The helper settings window: its state, the click records on its controls, the HUD's two helper
// buttons and the window's plugin. ORV_OPEN holding the word "helper" opens the window in the
// right column on entering the world, ORV_HELPER_TAB choosing its tab.
#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "helper_core/helper.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::helper_ui {

inline constexpr const char* kLog = "orv_client::helper_ui";
inline constexpr std::string_view kPane = "helper";
inline constexpr std::string_view kPopupPane = "helper-set";

// The wide panel's placement (left and right edge, corner inset).
struct WidePlacement {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 429.0f, inset = 0.0f;
  friend bool operator==(const WidePlacement&, const WidePlacement&) = default;
};

// The wide panel on a canvas whose windows end at `canvas_width`: the right column and one of the
// same width beside it, sized as the docked panels are from the usable left edge (the side inset
// and the canvas' offset, in window pixels, over the scale).
WidePlacement wide_panel_placement(float canvas_width, float scale, float canvas_x, float side_inset, float corner_inset);

struct Ui {
  std::optional<std::size_t> selected_name;
  std::optional<std::pair<std::uint8_t, std::uint8_t>> popup;   // kind 0 recovery, 1 activation skill k
  std::optional<std::pair<std::uint8_t, std::uint8_t>> picker;  // (row, slot)
  std::optional<WidePlacement> wide;
  std::size_t names_scroll = 0;
  std::uint8_t tab = 0;  // 0 hunting, 1 obtaining, 2 buff
  std::optional<std::vector<std::uint8_t>> saved_block;
  std::optional<helper::Setup> saved_setup;  // the settings of saved_block, which a held change is made on
  bool refresh_fields = false;
  friend bool operator==(const Ui&, const Ui&) = default;
};

// The switch a Flag click flips.
enum class FlagKey : std::uint8_t {
  Potion, Heal, Home, Delay, Cond, Combo, Swing, PartyBuff, PartyHeal, Row, Tick, BuffSummon, AutoSummon,
  Repair, PickAll, Jewel, Set, Pelk, Exc, Extra, Raven
};
struct Flag {
  FlagKey key = FlagKey::Potion;
  std::uint8_t a = 0, b = 0;  // Delay/Cond: the act; Row: the row; Tick: row and column
  friend bool operator==(const Flag&, const Flag&) = default;
};

enum class ActionKind : std::uint8_t {
  Tab, Hunt, Pick, Roam, Stack, Mode, Flag, Slot, Choose, Setting, Attacking, Ee, More, Save, Reset, Close,
  Add, Delete, Row, Scroll, Recast, SetHome, Play, Raven
};
struct Action {
  ActionKind kind = ActionKind::Close;
  std::int32_t a = 0, b = 0;  // the payload
  Flag flag{};
  friend bool operator==(const Action&, const Action&) = default;
};
// "Hunt(1)", "Flag(Potion)", "Slot(0, 1)": the variant with its payload.
std::string action_text(const Action& action);
std::string flag_text(const Flag& flag);

// On every clickable node of the window.
struct Ctl {
  Action action;
};
// On a percent slider's track: which threshold it sets (0 potion, 1 mana, 2 heal, 3 party).
struct Bar {
  float x = 0.0f, width = 100.0f;
  std::uint8_t which = 0;
};
// On the window's number boxes, whose text is drawn black.
struct Dark {};
// The HUD's helper buttons: 0 settings, 1 play.
struct Corner {
  std::uint8_t index = 0;
};
struct CornerArt {
  std::uint8_t index = 0;
};
// The buttons' tip box, and the button it is shown for.
struct ButtonTip {
  std::optional<std::uint8_t> button;
};

// Whether an ORV_OPEN value holds the comma-separated word "helper" exactly (nothing trimmed).
bool open_asks_for_helper(std::optional<std::string_view> value);
// ORV_HELPER_TAB: an unsigned byte, at most 2; nothing when it does not parse.
std::optional<std::uint8_t> parse_helper_tab(std::optional<std::string_view> value);

void open_helper_on_enter(engine::World& world);

// The helper buttons' click targets in the phone layout: squares a finger wide (48 window pixels
// at the corner scale, never below the 18-unit slot) either side of x 171, and where the corner
// block then ends in window pixels.
struct PhoneTargets {
  float finger = 18.0f;
  canvas::Virt settings, play;
};
PhoneTargets phone_targets(float corner_scale);
float phone_corner_end(float inset_x, float corner_scale);

// Opens or closes the window; a notice (the level gate's) refuses the opening.
void toggle_settings_window(engine::World& world, const std::optional<std::string>& notice);

// The two cost lines: per minute, and about an hour with the time until the price rises.
std::pair<std::string, std::string> helper_cost_lines(std::uint16_t level, const helper::Setup& setup, bool golden,
                                                      std::uint32_t running_secs);
std::string group_thousands(std::uint64_t n);

// The estimated width of a label at a font size (an advance table of a sans-serif face).
float label_width(std::string_view text, float size);

struct HelperUiPlugin {
  void build(engine::App& app);
};

}  // namespace orv::helper_ui
