/*
 * Draws the mix window and decides when it must be drawn again. mix_window_system compares the
 * box, the machine's state and the docking with what it kept from its last run, and calls draw
 * only on a difference. draw lays out one of two forms, a column or the phone panel, then
 * evaluates the box and writes the recipe lines and the group's notes. The button it places
 * carries the MixButton tag, by which its presses are found. Mix and the box are only read here.
 */
#include "zaldrin/mix_window.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "npc/window_art.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/painter.hpp"
#include "windows_core/components.hpp"
#include "windows_core/dock_layout.hpp"
#include "zaldrin/box_eval.hpp"
#include "zaldrin/mix_button.hpp"
#include "zaldrin/mix_flow.hpp"
#include "zaldrin/window_texts.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orv::zaldrin {
namespace {

constexpr engine::Color kGold = ui::rgb255(255, 204, 25);
constexpr engine::Color kLightGrey = ui::rgb255(220, 220, 220);
constexpr engine::Color kBackdrop = ui::rgb255(40, 40, 40, 128);

// Unlike in mix_rgb, the colour is 0xRRGGBBAA with alpha in the low byte: 0xFFCC1980 gives 255,
// 204, 25 and alpha 128.
engine::Color rgba(std::uint32_t c) {
  return ui::rgb255(static_cast<float>(c >> 24 & 0xFF), static_cast<float>(c >> 16 & 0xFF),
                    static_cast<float>(c >> 8 & 0xFF), static_cast<float>(c & 0xFF));
}

// The panel of the phone layout that shows the NPC window, with its cell size.
struct PhonePanel {
  windows::PanelRect rect;
  float cell = 20.0f;
};

// Gives nothing both when the layout is not docked and when no docked slot shows the NPC window;
// in the second case window_placed keeps the window off the screen. The cap of 30 on the cell
// limits how far phone_line_y moves the text down.
std::optional<PhonePanel> phone_panel(const windows::DockLayout& layout) {
  if (!layout.docked()) return std::nullopt;
  const windows::DockedSlot* slot = windows::slot_showing(layout, windows::SpotKind::Dock);
  if (!slot) return std::nullopt;
  return PhonePanel{slot->rect, std::min(layout.cell, 30.0f)};
}

bool window_placed(const windows::DockLayout& layout) {
  return layout.docked() ? phone_panel(layout).has_value() : layout.trading.present;
}

void mix_button(ui::Painter& p, ui::Rect at) {
  const engine::Entity button = npc::picture_button(p, "newui_Bt_mix.OZT", at, ui::Source{0.0f, 0.0f, 44.0f, 35.0f}, 7);
  p.commands.entity(button).insert(MixButton{}, windows::TwoFrames{44.0f, 35.0f});
}

// One line of the window over its backdrop, centred on cx.
void line(ui::Painter& p, const MixLine& l, float left, float width, float y) {
  // The backdrop is 2 wider than the text, at most 160, and centred: with left 0, width 190 and a
  // text of 98 it is 100 wide and starts at x 45.
  const float w = std::min(canvas::text_width(l.text, canvas::WrapFont::Bold) + 2.0f, 160.0f);
  p.fill({std::round(left + width / 2.0f - w / 2.0f), y, w, 11.0f}, kBackdrop, 6);
  p.label(l.text, {left, y - 1.0f, width}, rgba(l.rgba), ui::Justify::Centre, 7);
}

struct Inputs {
  const Mix& mix;
  const std::vector<items::Item>& items;
  bool enhanced;
  std::uint8_t bonus;
};

void draw(engine::World& world, const Inputs& in, const windows::DockLayout& layout) {
  const Mix& mix = in.mix;
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kMixPane);
  // After a result the lines stay hidden until the new box list arrives, and then for as long as
  // the box still equals that list; putting an item in or taking one out brings them back.
  const bool hidden = mix.result_shown && (!mix.snapshot || *mix.snapshot == in.items);
  const engine::Color title_colour = in.enhanced ? kGold : kLightGrey;
  const std::string tax = item_info::game_text_fmt(1623, {mix.tax_percent});
  const std::optional<PhonePanel> phone = phone_panel(layout);
  const MixTable& table = mix_table();
  const std::string noun = mix_kind_noun(mix.group);

  const float left = phone ? phone->rect.x0 : layout.trading.x;
  const float width = phone ? phone->rect.x1 - phone->rect.x0 : windows::kColumnWidth;
  if (!phone) {
    p.panel_back({left, 0.0f, width, 429.0f}, "", std::nullopt);
    p.image("newui_item_back04.OZT", {left, 0.0f, 190.0f, 64.0f}, 5);
    // The art's top-left corner, mirrored, is the top-right corner.
    p.spawn_art("newui_item_back04.OZT", {left + 150.0f, 0.0f, 40.0f, 40.0f}, ui::Source{0.0f, 0.0f, 40.0f, 40.0f}, false,
                true, 5);
    // Groups 5 to 7 have no tax line under the title, so their title sits lower.
    const float title_y = mix.group >= 5 && mix.group <= 7 ? 15.0f : 9.0f;
    ORV_LOG(info, kMixLog, "zaldrin: mix window top back04, title at y {}", title_y);
    p.text(item_info::game_text(mix_title_text(mix.group)), {left, title_y, width}, title_colour, ui::Justify::Centre, 6);
    if (mix.group < 5 || mix.group > 7) {
      const engine::Entity t = p.plain_text(tax, {left, 23.0f, width}, kLightGrey, ui::Justify::Centre, 6);
      const float w = canvas::text_width(tax, canvas::WrapFont::Regular);
      if (w > 150.0f) p.commands.entity(t).insert(canvas::FontScale{150.0f / w});
    }
    mix_button(p, {left + 73.0f, 380.0f, 44.0f, 35.0f});
  } else {
    std::string title;
    if (mix.group == 5 || mix.group == 7) title = item_info::game_text(2063);
    else if (mix.group == 6) title = item_info::game_text(2062);
    else title = item_info::game_text(mix_title_text(mix.group)) + "   " + tax;
    const engine::Entity t = p.text(title, {left, 23.5f, width}, title_colour, ui::Justify::Centre, 7);
    p.commands.entity(t).insert(canvas::FontScale{0.9f});
    mix_button(p, {left + width / 2.0f - 22.0f, 393.5f, 44.0f, 35.0f});
  }

  if (!hidden) {
    const MixEval eval = evaluate_mix_box_with_charm(table, mix.group, in.items);
    if (eval.found && !phone)
      ORV_LOG(info, kMixLog, "mix: window shows recipe {} at {}% for {} pelk", table[eval.recipe].kind, eval.rate, eval.cost);
    const std::vector<MixLine> lines =
        mix_window_lines(table, mix.group, eval, in.items.empty(), mix.tax_percent, noun, in.bonus);
    // All y values are worked out for the column form and fitted to the phone panel only as they
    // are drawn, so the steps between lines shrink there too.
    const auto fit = [&](float y) { return phone ? phone_line_y(y, phone->cell) : y; };
    for (const MixLine& l : lines) line(p, l, left, width, fit(l.y));
    // The notes start 21 below the last line but not above 250: a last line at 240 gives 261, one
    // at 200 gives 250.
    float y0 = lines.empty() ? 250.0f : std::max(lines.back().y + 21.0f, 250.0f);
    for (const auto& [text, colour] : mix_group_notes(mix.group, noun)) {
      p.plain_text(text, {left, fit(y0), width}, rgba(colour), ui::Justify::Centre, 7);
      y0 += 13.0f;
    }
  }
  if (phone)
    ORV_LOG(info, kMixLog, "zaldrin: mix window drawn as a panel at ({}, {})..({}, {}), cell {}", phone->rect.x0,
            phone->rect.y0, phone->rect.x1, phone->rect.y1, phone->cell);
}

// The machine's state as the window last saw it, without the held answers and the sparkle time.
struct MixSeen {
  std::optional<std::vector<items::Item>> snapshot;
  std::uint32_t tax_percent = 0;
  bool open = false;
  std::uint8_t group = 0;
  bool waiting = false, result_shown = false, failed = false;
  friend bool operator==(const MixSeen&, const MixSeen&) = default;
};

// Kept between runs of the system. The absent key also tells the hidden branch that the pane needs
// no further clearing.
struct MixWindowMemory {
  std::optional<MixWindowKey> key;  // absent: the window is not on screen
  windows::DockLayout layout;
  MixSeen seen;
};

}  // namespace

std::uint32_t mix_title_text(std::uint8_t group) {
  switch (group) {
    case 0: return 735;
    case 1: return 736;
    case 2: return 2193;
    case 4: return 1205;
    case 5:
    case 7: return 2063;
    case 6: return 2062;
    default: return 583;
  }
}

float phone_line_y(float y, float cell) {
  // A y under 195 is kept. Further down, 201 to 365 is mapped onto the space from 11 under the
  // four-row grid to 376, and never stretched. At cell 20 the base is 201 and a whole y is
  // unchanged; at cell 30 the base is 241, so 201 goes to 241 and 365 to 376.
  if (y < 195.0f) return y;
  const float base = 4.0f * cell + 110.0f + 11.0f;
  const float s = std::min(1.0f, (376.0f - base) / 164.0f);
  return std::round((y - 201.0f) * s + base);
}

void mix_window_system(engine::World& world) {
  MixWindowMemory& memory = world.local<MixWindowMemory>();
  const auto* mix = world.get_resource<Mix>();
  const auto* open = world.get_resource<windows::Open>();
  if (!mix || !open) return;
  // What changed since the last run, by value: the resources are written every frame.
  const windows::DockLayout layout = windows::dock_slots(*open);
  const MixSeen seen{mix->snapshot, mix->tax_percent, mix->open, mix->group, mix->waiting, mix->result_shown, mix->failed};
  const bool docking_changed = layout != memory.layout;
  // State changes do not force a redraw while sparkles run, though memory.seen is updated all the
  // same. The key below holds waiting, result_shown and group, so changes of those are still
  // caught at once.
  const bool mix_changed = seen != memory.seen && mix->sparkle_left <= 0.0f;
  memory.layout = layout;
  memory.seen = seen;
  const bool shown = windows::side_is(*open, "zaldrin") && window_placed(layout) && mix->open;
  if (!shown) {
    // Begins the pane and draws nothing on it, which leaves it empty. Later hidden runs skip this
    // unless the docking or the machine's state changes.
    if (memory.key || docking_changed || mix_changed) ui::Painter::begin(world, npc::bold_font(world), kMixPane);
    memory.key.reset();
    return;
  }
  const std::vector<items::Item> items = mix_box_items(*open);
  const auto* options = world.get_resource<menu::MenuOptions>();
  // The fortress event's mix bonus, as its answers last gave it.
  const auto* fortress = world.get_resource<brennisk::Brennisk>();
  // The key holds the box, the flags, the looks, the group and the bonus. The tax and the snapshot
  // are not in it and are watched through mix_changed.
  MixWindowKey now{items, mix->waiting, mix->result_shown, options && options->enhanced_looks, mix->group,
                   fortress ? fortress->bonus : std::uint8_t{0}};
  if (memory.key == now && !docking_changed && !mix_changed) return;
  memory.key = now;
  draw(world, Inputs{*mix, items, now.enhanced, now.bonus}, layout);
}

}  // namespace orv::zaldrin
