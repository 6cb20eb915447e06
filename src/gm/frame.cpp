// The console's frame: the window decoration and the text fields of the shown tab, rebuilt only
// when its key changes so the fields keep their caret and focus.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "gm/command_table.hpp"
#include "gm/console.hpp"
#include "gm/systems.hpp"
#include "gm/widgets.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/widgets.hpp"

namespace orv::gm {
namespace {

// One cell, either a caption or a field: a row with a label ignores key and max, which the tables
// leave empty and 0.
struct FieldRow {
  std::string_view label;  // empty: a field
  std::string_view key;
  float x, y, w;
  std::size_t max;
};

void draw_rows(ui::Painter& p, std::initializer_list<FieldRow> rows) {
  for (const FieldRow& r : rows) {
    if (!r.label.empty()) small_label(p, r.label, r.x, r.y, r.w, kLabelColour);
    else draw_console_field(p, r.key, r.x, r.y, r.w, r.max);
  }
}

std::size_t field_length(std::string_view name) {
  // 48 fills the chat line exactly: "/goldnotice " takes 12 characters, and 12 + 48 is
  // kChatLineLimit, 60. A longer command word with {text} would need a smaller number.
  if (name == "text") return 48;
  if (name == "command") return 20;
  if (name == "char" || name == "pelk" || name == "guild" || name == "account") return 10;
  return 6;
}

void draw_frame(ui::Painter& p, const Console& console, const canvas::Virt& r) {
  const float x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1, w = x1 - x0, h = y1 - y0;
  // The tab's content starts at yc, four below the upper separator.
  const float yc = y0 + 44, xl = x0 + 8;
  ui::draw_window_frame(p, {x0, y0, w, h}, "GM Console", 12, false, 1.0f);
  // Both boxes at the right of the title bar carry ui::Close for this pane, so they act alike.
  for (ui::Rect box : {ui::Rect{x1 - 27, y0 + 8, 9, 9}, ui::Rect{x1 - 16, y0 + 8, 9, 9}}) {
    const engine::Entity e = p.fill(box, kClear, 17);
    p.commands.entity(e).insert(engine::Button{}, ui::Close{kPane});
  }
  p.fill({x0 + 5, y0 + 21, w - 10, h - 26}, engine::Color{0, 0, 0, 0.93f}, 12);
  p.fill({x0 + 8, y0 + 40, w - 16, 1}, kSeparator, 14);
  p.fill({x0 + 8, y1 - 24, w - 16, 1}, kSeparator, 14);
  switch (console.tab) {
    case ConsoleTab::Players:
      // Keys such as char, x and y match the placeholder names in the templates. minutes, level
      // and pelk stand 190 apart, at 66, 256 and 446, in the order of value_presets.
      draw_rows(p, {{"Filter", {}, xl, yc, 30, 0},
                    {{}, "filter", x0 + 38, yc, 120, 16},
                    {"Character", {}, xl, yc + 241, 50, 0},
                    {{}, "char", xl + 50, yc + 241, 80, 10},
                    {{}, "minutes", xl + 66, yc + 265, 64, 6},
                    {{}, "level", xl + 256, yc + 265, 64, 6},
                    {{}, "pelk", xl + 446, yc + 265, 64, 10},
                    {"x", {}, xl + 220, yc + 289, 10, 0},
                    {{}, "x", xl + 230, yc + 289, 32, 3},
                    {"y", {}, xl + 268, yc + 289, 10, 0},
                    {{}, "y", xl + 278, yc + 289, 32, 3}});
      break;
    case ConsoleTab::Commands: {
      const CommandTemplate& c = command_at(console.group, console.command);
      float top = yc + 46;
      for (std::string_view name : template_placeholders(c.text)) {
        small_label(p, placeholder_label(name), x0 + 282, top, 70, kLabelColour);
        // A choice placeholder gets its label but no field, and top still moves on, so the rows
        // stay in line: for "/move {char} {map} {x?} {y?}" the fields are at yc + 46, 86 and 106,
        // with 66 left for map. The text field ends 12 short of the right edge.
        if (!is_choice_placeholder(name)) draw_console_field(p, name, x0 + 354, top, name == "text" ? w - 366 : 120, field_length(name));
        top += 20;
      }
      break;
    }
    case ConsoleTab::Items:
      draw_rows(p, {{"Search", {}, xl, yc, 34, 0},
                    {{}, "search", xl + 36, yc, 160, 24},
                    {"Durability", {}, x0 + 216, yc + 222, 50, 0},
                    {{}, "dur", x0 + 268, yc + 222, 36, 3},
                    {"Count", {}, x0 + 316, yc + 222, 34, 0},
                    {{}, "count", x0 + 350, yc + 222, 30, 2}});
      break;
  }
}

engine::text::FontId bold_font(engine::World& world) {
  const auto* bold = world.get_resource<canvas::BoldFont>();
  return bold ? bold->font : engine::text::kDefaultFont;
}

}  // namespace

// Ends in one of three ways: the pane is closed, the key is unchanged, or the frame is rebuilt.
// Mutable access to Console is taken only when something has to be written.
void draw_console_frame(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const Console* seen = world.get_resource<Console>();
  if (!seen) return;
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  if (!rect) {
    // Mode 2 means the closing was already handled; without this test redraw would be set on every
    // call while the pane is closed.
    if (seen->fields_built_for.mode == 2) return;
    Console& console = world.resource_mut<Console>();
    // Forgets the old build, so reopening at the same place with the same tab still builds the
    // fields.
    console.fields_built_for.mode = 2;
    console.redraw = true;
    (void)ui::Painter::begin(world, bold_font(world), kPane);
    return;
  }
  // The last value is 1 only for an explicit false, as an unset optional does not equal false.
  const FieldsKey key{{rect->x0, rect->y0, rect->x1, rect->y1}, seen->tab, seen->group, seen->command,
                      static_cast<std::uint8_t>(seen->server_patched == false ? 1 : 0)};
  if (seen->fields_built_for.mode != 2 && seen->fields_built_for == key) return;
  Console& console = world.resource_mut<Console>();
  // Stored so that the next call with the same key returns above; otherwise each call would
  // rebuild the fields and lose the caret.
  console.fields_built_for = key;
  console.redraw = true;
  ui::Painter p = ui::Painter::begin(world, bold_font(world), kPane);
  draw_frame(p, console, *rect);
}

}  // namespace orv::gm
