#pragma once
// What the settings window's two layouts share: the snapshot they draw from, the colours and the
// small drawing helpers.
#include "engine/core/color.hpp"
#include "engine/core/entity.hpp"
#include "helper_core/helper.hpp"
#include "helper_ui/helper_ui.hpp"
#include "i18n/text_table.hpp"
#include "ui/painter.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::helper_ui::kit {

using engine::Color;
using ui::Justify;
using ui::Rect;

inline constexpr Color kWhite = Color::linear_rgba(1, 1, 1, 1);
inline constexpr Color kGrey = Color::linear_rgba(0.588f, 0.588f, 0.588f, 1);
inline constexpr Color kPaleGrey = Color::linear_rgba(0.71f, 0.71f, 0.71f, 1);
inline constexpr Color kDim = Color::linear_rgba(0.47f, 0.47f, 0.47f, 1);
inline constexpr Color kOrange = Color::linear_rgba(1, 0.706f, 0, 1);
inline constexpr Color kGold = Color::linear_rgba(1, 0.863f, 0.549f, 1);
inline constexpr Color kRed = Color::linear_rgba(1, 0.353f, 0.314f, 1);
inline constexpr Color kBlue = Color::linear_rgba(0.588f, 0.784f, 1, 1);
inline constexpr Color kLine = Color::linear_rgba(0.29f, 0.29f, 0.29f, 1);

inline std::string tr(std::string_view key) { return std::string(i18n::tr(key)); }

// Everything the window shows; it is drawn again only when this changes.
struct Snapshot {
  float x = 0.0f;
  Ui ui;
  helper::Setup setup;
  std::vector<std::uint16_t> learned, greyed;
  bool popup_open = false;
  float popup_x = 0.0f;
  std::uint32_t minutes = 0;
  bool on = false;
  helper::Tile home{0, 0};
  bool golden = false;
  std::optional<helper::Tile> roam_centre;
  std::uint32_t class_code = 0;
  std::uint16_t level = 0;
  bool raven = false;
  std::uint8_t raven_command = 0;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

struct Draw {
  ui::Painter& p;
  const Snapshot& s;
  float x0;
};

// A clickable node: the engine's button and the action; `clicks` adds the toolkit's click record,
// which the labelled buttons and the named-items rows go without.
void ctl(ui::Painter& p, engine::Entity e, Action a, bool clicks = true);
void ctl_area(ui::Painter& p, Rect r, Action a, std::int32_t z = 9, bool clicks = true);
Action act(ActionKind k, std::int32_t a = 0, std::int32_t b = 0);
Action flag(FlagKey k, std::uint8_t a = 0, std::uint8_t b = 0);
// The picture of a button, a check or a tab (the part `src`, else whole), or without it the
// button's plain box (ui/missing_art.hpp), held lit when `chosen` (a ticked check, the open tab),
// as its chosen picture would show; the caller makes it a button or covers it with one.
engine::Entity button_picture(ui::Painter& p, std::string_view file, Rect r, std::optional<ui::Source> src, std::int32_t z,
                              bool chosen = false);
// A labelled button: the art's top-left cell ((0, 0)-(38, 24) of a "clearness" art, else
// (0, 0)-(52, 26)) stretched over `r`, the label centred on it at text size `size`; it carries `a`
// when usable, else takes no clicks and its label dims.
void text_button(Draw& d, std::string_view file, Rect r, std::string_view label, float size, Action a, bool usable = true);
void table_frame(Draw& d, float x, float y, float w, float h);
void skill_icon(Draw& d, std::uint16_t skill, bool greyed, Rect r, std::int32_t z);
bool in(const std::vector<std::uint16_t>& list, std::uint16_t v);
// The picker's entries for a row: the empty entry, then the learned skills that fit it.
std::vector<std::uint16_t> picker_entries(const Snapshot& s, std::uint8_t row);

// The wide layout's skill picker: a grid of `columns` cells centred on the panel.
struct PickerGrid {
  std::size_t columns = 1;
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};
PickerGrid wide_picker_grid(float x0, float x1, std::size_t entries);

// The wide layout, drawn while the wide placement is set.
void build_wide_layout(Draw& d, const WidePlacement& w);

}  // namespace orv::helper_ui::kit
