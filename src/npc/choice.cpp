/*
 * Keeps one menu at a time in the Choice resource and carries it from opening to answer. Opening
 * wraps the text and stores a ChoiceMenu; the drawing system compares it with the last one it drew
 * and rebuilds the pane when they differ. A click, a digit key or a pane found closed all end in
 * the same helper, which empties the resource and writes Chosen. A button's number is its position
 * among the buttons alone, and drawing, clicks and keys must agree on it.
 */
#include "npc/choice.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "item_info/game_text.hpp"
#include "menu/key_block.hpp"
#include "npc/log_target.hpp"
#include "npc/window_art.hpp"
#include "ui/asks.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::npc {
namespace {

constexpr std::string_view kPane = "choice";
constexpr float kBoxX = 205.0f;
constexpr float kBoxY = 60.0f;
constexpr float kBoxWidth = 230.0f;
constexpr std::int32_t kDepth = 42;

std::string debug_choice(const std::optional<std::uint8_t>& choice) {
  return choice ? fmt::format("Some({})", *choice) : std::string("None");
}

// Takes the menu out and writes its one answer.
void answer(engine::World& world, std::optional<std::uint8_t> picked) {
  Choice& choice = world.resource_mut<Choice>();
  // Whichever of the click and key systems answers first empties the resource, so a second call
  // for the same menu stops here and no second Chosen is written.
  if (!choice.menu) return;
  ChoiceMenu menu = std::move(*choice.menu);
  choice.menu.reset();
  ORV_LOG(info, kLog, "npc: {} chose {}", menu.what, debug_choice(picked));
  world.write(Chosen{picked, std::move(menu.what), menu.extra});
}

}  // namespace

std::size_t ChoiceMenu::button_count() const {
  return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const ChoiceEntry& e) { return e.button; }));
}

void set_choice(Choice& choice, std::string_view what, std::uint32_t extra, std::string title,
                std::span<const ChoiceLine> lines, std::span<const std::string> buttons) {
  std::vector<ChoiceEntry> entries;
  for (const ChoiceLine& line : lines) entries.push_back({line.text, line.colour, false});
  for (const std::string& label : buttons) entries.push_back({label, engine::colors::white, true});
  set_choice_entries(choice, what, extra, std::move(title), entries);
}

void set_choice_entries(Choice& choice, std::string_view what, std::uint32_t extra, std::string title,
                        std::span<const ChoiceEntry> entries) {
  ChoiceMenu menu;
  menu.title = std::move(title);
  menu.what = std::string(what);
  menu.extra = extra;
  for (const ChoiceEntry& e : entries) {
    if (e.button) {
      menu.entries.push_back(e);
      continue;
    }
    // One text line can become several entries, so positions in the stored menu need not match
    // those in the caller's list. Button numbers are unaffected, as a button stays one entry.
    for (std::string& piece : canvas::wrap_text_balanced(e.text, canvas::WrapFont::Regular, 196.0f))
      menu.entries.push_back({std::move(piece), e.colour, false});
  }
  choice.menu = std::move(menu);
}

std::vector<std::string> wrap_words(std::string_view text, std::size_t max_bytes) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (at < text.size()) {
    while (at < text.size() && blank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !blank(text[at])) ++at;
    // No word was found, which happens when blanks run to the end of the text.
    if (at == start) break;
    const std::string_view word = text.substr(start, at - start);
    // The 1 is the joining space. With a limit of 10, "hello big" has 9 bytes and adding "world"
    // would make 15, so "world" starts a new line. The empty test keeps an overlong first word
    // from pushing an empty line ahead of it.
    if (!line.empty() && line.size() + 1 + word.size() > max_bytes) {
      lines.push_back(std::move(line));
      // A moved-from string has unspecified contents, so it is cleared before being filled again.
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

ChoiceLayout choice_layout(const ChoiceMenu& menu) {
  ChoiceLayout l;
  float top = 0.0f;
  bool after_button = false;
  for (const ChoiceEntry& e : menu.entries) {
    if (!e.button && after_button) top += 7.0f;
    l.tops.push_back(top);
    // Uses the visible height, 31 or 11, and not the step of 33 or 15, so the spacing after the
    // last entry does not enlarge the box.
    l.content = top + (e.button ? 31.0f : 11.0f);
    top += e.button ? 33.0f : 15.0f;
    after_button = e.button;
  }
  // Two text lines and two buttons have tops 0, 15, 30 and 63, so content is 94 and needed is 180.
  // The 63 above the base height of 117 round up to 5 middle rows, the height becomes 192, and
  // half of the spare 12 puts content_top at 102.
  const float needed = 36.0f + l.content + 10.0f + 40.0f;
  l.middle_rows = static_cast<int>(std::ceil(std::max(needed - 117.0f, 0.0f) / 15.0f));
  l.height = 117.0f + 15.0f * static_cast<float>(l.middle_rows);
  l.content_top = std::floor((l.height - needed) / 2.0f) + 96.0f;
  float widest = 128.0f;
  for (const ChoiceEntry& e : menu.entries)
    if (e.button) widest = std::max(widest, canvas::text_width(e.text, canvas::WrapFont::Regular) + 28.0f);
  l.button_width = std::round(std::min(widest, 196.0f));
  return l;
}

std::optional<std::uint8_t> choice_key_pressed(engine::World& world) {
  if (menu::hot_keys_held(world)) return std::nullopt;
  auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys) return std::nullopt;
  constexpr std::array<engine::KeyCode, 9> kDigits{engine::KeyCode::Digit1, engine::KeyCode::Digit2, engine::KeyCode::Digit3,
                                                   engine::KeyCode::Digit4, engine::KeyCode::Digit5, engine::KeyCode::Digit6,
                                                   engine::KeyCode::Digit7, engine::KeyCode::Digit8, engine::KeyCode::Digit9};
  for (std::size_t i = 0; i < kDigits.size(); ++i) {
    if (!keys->just_pressed(kDigits[i])) continue;
    // The press is taken before the caller compares the digit with the number of buttons, so a
    // digit too high for the menu is used up as well.
    world.resource_mut<engine::ButtonInput<engine::KeyCode>>().clear_just_pressed(kDigits[i]);
    const auto digit = static_cast<std::uint8_t>(i + 1);
    ORV_LOG(info, kLog, "npc: key {} picks choice {}", digit, digit);
    return digit;
  }
  return std::nullopt;
}

void draw_choice_box(engine::World& world) {
  struct Drawn {
    bool once = false;
    std::optional<ChoiceMenu> menu;
  };
  Drawn& drawn = world.local<Drawn>();
  const Choice* choice = world.get_resource<Choice>();
  const std::optional<ChoiceMenu> now = choice ? choice->menu : std::nullopt;
  // The comparison is by value, so an unchanged menu costs no redraw. The flag lets the first run
  // through even without a menu, when both sides are still empty.
  if (drawn.once && drawn.menu == now) return;
  drawn = {true, now};
  ui::Painter p = ui::Painter::begin(world, bold_font(world), kPane);
  if (!now) {
    if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close(kPane);
    return;
  }
  const ChoiceMenu& menu = *now;
  const ChoiceLayout l = choice_layout(menu);
  const float h = l.height, t = l.content_top, w = l.button_width;
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->open(kPane, kBoxX, kBoxY, kBoxWidth, h);
  ORV_LOG(info, kLog, "npc: choice box {} at {},{}, h {}, buttons {} wide, lines balanced, gap under the last button {}px",
          menu.what, kBoxX, kBoxY, h, w, (h + 20.0f) - (l.content + t));

  p.image("newui_msgbox_back.OZJ", {kBoxX, 62.0f, 222.0f, h - 10.0f}, kDepth);
  p.image("newui_msgbox_top.OZT", {kBoxX, kBoxY, kBoxWidth, 67.0f}, kDepth);
  // The top piece ends at 60 + 67 = 127, where the 15-unit rows begin. Top and bottom together, 67
  // + 50, make the 117 that choice_layout starts from, so these sizes must change together.
  for (int i = 0; i < l.middle_rows; ++i)
    p.image("newui_msgbox_middle.OZT", {kBoxX, 127.0f + 15.0f * static_cast<float>(i), kBoxWidth, 15.0f}, kDepth);
  p.image("newui_msgbox_bottom.OZT", {kBoxX, 127.0f + 15.0f * static_cast<float>(l.middle_rows), kBoxWidth, 50.0f}, kDepth);

  const engine::Entity title =
      p.label(menu.title, {kBoxX, 72.0f, kBoxWidth}, engine::Color::srgb_u8(255, 128, 0), ui::Justify::Centre, kDepth);
  const float title_width = canvas::text_width(menu.title, canvas::WrapFont::Bold);
  // A title that is too wide is narrowed horizontally and not wrapped: at 168 units it gets a
  // scale of 0.75.
  if (title_width > 126.0f) {
    engine::UiTransform squeeze;
    squeeze.scale = {126.0f / title_width, 1.0f};
    p.commands.entity(title).insert(squeeze);
  }
  // Counted apart from i, because text lines also take up entries and would shift the numbers
  // reported in Chosen.
  std::uint8_t button = 0;
  for (std::size_t i = 0; i < menu.entries.size(); ++i) {
    const ChoiceEntry& e = menu.entries[i];
    const float y = t + l.tops[i];
    if (!e.button) {
      p.plain_label(e.text, {kBoxX, y, kBoxWidth}, e.colour, ui::Justify::Centre, kDepth);
      continue;
    }
    const float x = kBoxX + std::round((kBoxWidth - w) / 2.0f);
    const engine::Entity node = labelled_button(p, e.text, {x, y + 2.0f, w}, kDepth);
    p.commands.entity(node).insert(ChoiceButton{button++});
  }
  // Sits 40 units above the box's lower edge, the same 40 that choice_layout reserves under the
  // entries.
  const engine::Entity close = labelled_button(p, item_info::game_text(388), {288.0f, h + 20.0f, 64.0f}, kDepth);
  p.commands.entity(close).insert(ChoiceButton{std::nullopt});
}

void choice_button_clicked(engine::World& world) {
  std::optional<ChoiceMenu>& seen = world.local<std::optional<ChoiceMenu>>();
  const Choice* choice = world.get_resource<Choice>();
  if (!choice || !choice->menu) {
    seen.reset();
    return;
  }
  // A menu set since the last run may not have its pane yet. Without this test the closed pane
  // would be read as a dismissal and the new menu answered at once.
  const bool changed = seen != choice->menu;
  seen = choice->menu;
  const auto* panes = world.get_resource<ui::Panes>();
  if ((panes && panes->is_open(kPane)) || changed) {
    // The outer optional tells whether anything was pressed, the inner one which button it was. An
    // inner empty value is the close button, and it must not be confused with no press.
    std::optional<std::optional<std::uint8_t>> pressed;
    for (auto [e, b, state] : world.query<const ChoiceButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
      if (state == engine::Interaction::Pressed && !pressed) pressed = b.index;
    if (!pressed) return;
    if (auto* asks = world.get_resource_mut<ui::Asks>()) asks->swallow = true;
    answer(world, *pressed);
  } else {
    answer(world, std::nullopt);  // the pane was closed some other way
  }
  // Forgets the answered menu, so an identical one opened next counts as changed again.
  seen.reset();
}

void choice_key_picked(engine::World& world) {
  const Choice* choice = world.get_resource<Choice>();
  // Checked before the keyboard is read, so digit presses are left alone while no menu is open.
  if (!choice || !choice->menu) return;
  const std::optional<std::uint8_t> digit = choice_key_pressed(world);
  if (!digit || *digit > world.resource<Choice>().menu->button_count()) return;
  // Keys count from 1 and buttons from 0, so key 2 answers with 1.
  answer(world, static_cast<std::uint8_t>(*digit - 1));
}

}  // namespace orv::npc
