/*
 * Runs the dialog for founding a guild, from the introduction through the name and mark editor to
 * the confirmation. The step in Maker decides what draw_master_dialog shows and whether paint_mark
 * listens to the mouse, and guild_buttons moves it back and forth. The name lives in the shared
 * text fields and the mark in Maker; both are checked on leaving step 2 and sent from step 3.
 * master_dialog_watch compares the pane with its last run and does the closing work whichever way
 * the pane was closed. demo_maker fills the same dialog from an environment variable, with a flag
 * that keeps creation and closing from sending anything.
 */
#include "guild_play/master.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "guild_play/guild_core.hpp"
#include "item_info/game_text.hpp"
#include "shell/switches.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/open.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>

namespace orv::guild {
namespace {

constexpr std::string_view kMasterPane = "guildmaster";
const engine::Color kGold = ui::rgb255(255, 176, 73);
const engine::Color kLightGrey = ui::rgb255(230, 230, 230);

engine::Color palette_colour(std::uint8_t v) {
  // The palette holds 0..255 and this colour takes fractions, so 128 becomes about 0.502.
  const Rgb c = mark_palette()[v % 16];
  return engine::Color::srgba(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
}

// A colour square: the palette colour, or a grey cross on black for colour 0 (transparent).
void swatch(ui::Painter& p, float x, float y, float s, std::uint8_t v) {
  // A rim one unit wide lies around the square, so a swatch of 13 takes up 15 in all.
  p.fill({x - 1, y - 1, s + 2, s + 2}, ui::rgb255(70, 60, 45), 7);
  p.fill({x, y, s, s}, v == 0 ? engine::colors::black : palette_colour(v), 8);
  // Colours 0 and 1 are both black in the palette; the cross tells them apart. With s at 13 each
  // bar is 2 thick and 9 long, and centred on 6.5.
  if (v == 0) {
    p.fill({x + s / 2 - 1, y + 2, 2, s - 4}, ui::rgb255(128, 128, 128), 9);
    p.fill({x + 2, y + s / 2 - 1, s - 4, 2}, ui::rgb255(128, 128, 128), 9);
  }
}

// The entity that carries Btn must also be a button, since guild_buttons reads its interaction.
// When text_button yields nothing, a plain rectangle is made into one and gets the label on top.
void button(ui::Painter& p, std::string label, ui::At at, Btn::Kind kind) {
  std::optional<engine::Entity> e = p.text_button(label, at, 7);
  if (!e) {
    e = p.fill({at.x, at.y, at.w, 29}, ui::rgb255(60, 45, 25), 7);
    p.plain_text(label, {at.x, at.y + 9, at.w}, engine::colors::white, ui::Justify::Centre, 8);
    p.commands.entity(*e).insert(engine::Button{});
  }
  p.commands.entity(*e).insert(Btn{kind});
}

// Used where an empty game text would leave a button or label blank.
std::string label_or(std::uint32_t text, std::string_view fallback) {
  std::string t = item_info::game_text(text);
  return t.empty() ? std::string(fallback) : t;
}

// Holds the whole Maker, so a painted cell, a picked colour or a new step each cause a repaint.
// The typed name is not part of it: step 3 reads the name from the field when it is drawn.
struct MasterDrawn {
  bool open = false;
  float x = 0.0f;
  Maker maker;
  friend bool operator==(const MasterDrawn&, const MasterDrawn&) = default;
};

void set_step(engine::World& world, std::uint8_t step) { world.resource_mut<Maker>().step = step; }

// Only records the wish; apply_focus_next gives the field the keyboard later.
void focus_name(engine::World& world) { world.resource_mut<FocusNext>().field = std::pair{std::string(kMasterPane), std::string("name")}; }

// Acts on the Next button, which is drawn in steps 2 and 3. From step 2 it checks and moves on;
// from step 3 it sends the request and closes the dialog.
void next(engine::World& world) {
  Maker& maker = world.resource_mut<Maker>();
  const auto* fields = world.get_resource<ui::Fields>();
  const std::string name(fields ? fields->get(kMasterPane, "name") : std::string_view());
  if (maker.step == 2) {
    // Any number but 0 is the text that explains the refusal, and the dialog stays on step 2 with
    // its name and mark kept.
    if (const std::uint32_t refused = creation_refusal(name, maker.cells)) {
      world.resource_mut<ui::Asks>().tell(item_info::game_text(refused));
      return;
    }
    // Step 3 shows the mark only when a picture is set, so it is made before the step changes.
    maker.image = mark_image(world, maker.cells);
    maker.step = 3;
    return;
  }
  if (maker.demo) {
    ORV_LOG(info, kLog, "guild: demo maker, nothing sent");
    return;
  }
  ORV_LOG(info, kLog, "guild: creating {}", name);
  // The packet goes out before the pane closes, because master_dialog_watch then sends its own
  // closing packet and erases the name.
  send_guild_packet(world, create_guild_packet(name, maker.cells));
  world.resource_mut<ui::Panes>().close(kMasterPane);
}

}  // namespace

// Repaints the dialog for the current step when the snapshot has changed. The positions of the
// mark grid and the palette are repeated as numbers in paint_mark, so a move here needs the same
// move there.
void draw_master_dialog(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const auto at = panes ? panes->rect_of(kMasterPane) : std::nullopt;
  MasterDrawn now{at.has_value(), at ? at->x0 : 0.0f, world.resource<Maker>()};
  std::optional<MasterDrawn>& kept = world.local<std::optional<MasterDrawn>>();
  if (kept == now) return;
  kept = now;
  const auto* bold = world.get_resource<canvas::BoldFont>();
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, kMasterPane);
  if (!now.open) return;
  const float x = now.x;
  const Maker& m = now.maker;
  p.panel_back({x, 0, 190, 429}, "", std::nullopt);
  // The dialog's area takes the pointer, so a click on it never reaches the world.
  p.commands.entity(p.fill({x, 0, 190, 429}, engine::colors::transparent, 5)).insert(engine::Pickable{true, false});
  p.text(item_info::game_text(180), {x, 15, 190}, kGold, ui::Justify::Centre, 6);
  if (m.step == 1) {
    p.plain_text(item_info::game_text(181), {x, 50, 190}, engine::colors::white, ui::Justify::Centre, 6);
    button(p, label_or(1303, "Create"), {x + 41, 100, 108}, Btn::Kind::Create);
    // Only step 1 has a close button; the later steps have Back in its stead.
    std::optional<engine::Entity> close = p.image("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 7);
    if (!close) close = p.fill({x + 13, 392, 36, 29}, ui::rgb255(150, 30, 20), 7);
    p.commands.entity(*close).insert(engine::Button{}, ui::Close{kMasterPane});
    return;
  }
  if (m.step == 2) {
    p.text(label_or(182, "Name"), {x + 10, 66, 40}, kGold, ui::Justify::Left, 6);
    p.fill({x + 45, 60, 108, 23}, ui::rgb255(20, 20, 20), 6);
    p.field_box("name", {x + 50, 66, 100, 14}, 8, false, 7);
    p.fill({x + 45, 95, 132, 2}, ui::rgb255(140, 110, 60), 7);
    p.fill({x + 45, 225, 132, 2}, ui::rgb255(140, 110, 60), 7);
    p.fill({x + 45, 95, 2, 130}, ui::rgb255(140, 110, 60), 7);
    p.fill({x + 175, 95, 2, 130}, ui::rgb255(140, 110, 60), 7);
    // The squares start at 51 and 101 with a pitch of 15, and their rims begin one unit earlier.
    // The grid thus runs from 50 to 170 across and from 100 to 220 down, as paint_mark expects.
    for (std::size_t k = 0; k < 64; ++k)
      swatch(p, x + 51 + 15.0f * static_cast<float>(k % 8), 101 + 15.0f * static_cast<float>(k / 8), 13, m.cells[k]);
    // A clear button above the swatches covers the whole grid. It has no Btn, so guild_buttons
    // passes over it, and the painting itself works from the mouse position.
    const engine::Entity grid = p.fill({x + 50, 100, 120, 120}, engine::colors::transparent, 10);
    p.commands.entity(grid).insert(engine::Button{}, ui::FingerHolds{});
    // Two rows of eight with a pitch of 20. With the rims the block begins at 15 and 260, the
    // origin that paint_mark uses to pick a colour.
    for (std::uint8_t k = 0; k < 16; ++k)
      swatch(p, x + 16 + 20.0f * static_cast<float>(k % 8), 261 + 20.0f * static_cast<float>(k / 8), 18, k);
    // The larger square shows the colour now picked.
    swatch(p, x + 16, 231, 23, m.colour);
    p.plain_text(item_info::game_text(183), {x + 50, 230, 140}, kLightGrey, ui::Justify::Left, 6);
    p.plain_text(item_info::game_text(184), {x + 50, 245, 140}, kLightGrey, ui::Justify::Left, 6);
  } else {
    if (m.image) {
      p.fill({x + 72, 70, 54, 54}, ui::rgb255(140, 110, 60), 6);
      p.fill({x + 75, 73, 48, 48}, engine::colors::black, 7);
      draw_mark(p, m.cells, x + 75, 73, 48, 8);
    }
    const auto* fields = world.get_resource<ui::Fields>();
    p.text(fmt::format("{} : {}", label_or(182, "Name"), fields ? fields->get(kMasterPane, "name") : std::string_view()),
           {x, 140, 190}, kGold, ui::Justify::Centre, 6);
  }
  button(p, label_or(1306, "Back"), {x + 15, 379, 64}, Btn::Kind::Back);
  button(p, label_or(1305, "Next"), {x + 110, 379, 64}, Btn::Kind::Next);
}

// Takes the first button whose interaction has just changed to pressed, and acts after the query
// loop has ended. A held button does not repeat, as its interaction no longer changes.
void guild_buttons(engine::World& world) {
  std::optional<Btn::Kind> pressed;
  for (auto [e, b, interaction] : world.query<const Btn, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed && !pressed) pressed = b.kind;
  if (!pressed) return;
  switch (*pressed) {
    case Btn::Kind::Create:
      // The last byte is 1 when the player goes on from the introduction; master_dialog_watch
      // sends the same packet with 0 when the dialog closes.
      send_guild_packet(world, {0xC1, 0x04, 0x54, 0x01});
      set_step(world, 2);
      focus_name(world);
      break;
    case Btn::Kind::Back: {
      // The old step is read before it is changed, because the check below needs to know that the
      // confirmation was left. Step 1 is the lowest.
      const std::uint8_t step = world.resource<Maker>().step;
      set_step(world, static_cast<std::uint8_t>(step > 1 ? step - 1 : 1));
      if (step == 3) focus_name(world);
      break;
    }
    case Btn::Kind::Next: next(world); break;
  }
}

// Paints cells while a mouse button is held and picks a colour on a left press. The flag remembers
// that a stroke is under way, so a button held since before step 2 appeared paints nothing until
// it is pressed anew.
void paint_mark(engine::World& world) {
  bool& painting = world.local<bool>();
  const auto* panes = world.get_resource<ui::Panes>();
  const auto at = panes ? panes->rect_of(kMasterPane) : std::nullopt;
  // Leaving the editor ends the stroke, so it cannot carry over to the next visit.
  if (!at || world.resource<Maker>().step != 2) {
    painting = false;
    return;
  }
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse) return;
  const bool pressed = mouse->just_pressed(engine::MouseButton::Left) || mouse->just_pressed(engine::MouseButton::Right);
  if (!painting && !pressed) return;
  const bool left = mouse->pressed(engine::MouseButton::Left), right = mouse->pressed(engine::MouseButton::Right);
  // The stroke lasts as long as either button is down, even while the pointer is outside the grid.
  painting = left || right;
  if (!painting) return;
  const auto point = ui::pointer_canvas_pos(world);
  if (!point || point->y >= 429.0f) return;
  // With the pane at 0, the point (82, 131) gives c 2.13 and r 2.07, so column 2 of row 2, which
  // is cell 18.
  const float c = (point->x - at->x0 - 50.0f) / 15.0f, r = (point->y - 100.0f) / 15.0f;
  // The range is tested before the conversion: -0.3 would be cut to 0 and paint the first column
  // from outside the grid.
  if (c >= 0 && c < 8 && r >= 0 && r < 8) {
    const std::size_t cell = static_cast<std::size_t>(c) + 8 * static_cast<std::size_t>(r);
    // The right button erases, and it wins when both are down.
    const std::uint8_t value = right ? 0 : world.resource<Maker>().colour;
    if (world.resource<Maker>().cells[cell] != value) world.resource_mut<Maker>().cells[cell] = value;
  }
  // A colour needs a fresh press, so a stroke dragged out over the palette does not change it. A
  // point 57 right of the pane's edge at height 285 gives column 2 of row 1, colour 10.
  if (mouse->just_pressed(engine::MouseButton::Left)) {
    const float pc = (point->x - at->x0 - 15.0f) / 20.0f, pr = (point->y - 260.0f) / 20.0f;
    if (pc >= 0 && pc < 8 && pr >= 0 && pr < 2)
      world.resource_mut<Maker>().colour = static_cast<std::uint8_t>(8 * static_cast<int>(pr) + static_cast<int>(pc));
  }
}

// Hands the keyboard to the field that was asked for. In the frame of a left press it waits and
// keeps the request, so the focus is set after the click that led to it.
void apply_focus_next(engine::World& world) {
  const auto* next = world.get_resource<FocusNext>();
  if (!next || !next->field) return;
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (mouse && mouse->just_pressed(engine::MouseButton::Left)) return;
  ui::Fields& fields = world.resource_mut<ui::Fields>();
  fields.focus = ui::FieldKey(next->field->first, next->field->second);
  // Cleared once applied, or it would pull the keyboard back to this field in every frame.
  world.resource_mut<FocusNext>().field.reset();
}

// Follows the pane from run to run, closes it when its talk has ended, and does the closing work
// once, in the run where an open dialog is first found closed.
void master_dialog_watch(engine::World& world) {
  struct Watch {
    bool open = false;
    bool talked = false;  // the dialog came with an NPC talk
  };
  Watch& w = world.local<Watch>();
  const auto* panes = world.get_resource<ui::Panes>();
  const bool open = panes && panes->is_open(kMasterPane);
  if (open) {
    const auto* windows = world.get_resource<windows::Open>();
    const bool talk = windows && windows->talk.has_value();
    // Noted only in the run where the dialog appears. A talk that begins later does not tie the
    // dialog to itself.
    if (!w.open) w.talked = talk;
    // The dialog belongs to the talk that opened it: it ends with that talk. A dialog the server
    // opened without a talk stays until it is closed.
    if (talk || !w.talked || world.resource<Maker>().demo) {
      w.open = true;
      return;
    }
    world.resource_mut<ui::Panes>().close(kMasterPane);
  }
  // True only if the dialog was open in the last run, so the server is told once. This also covers
  // a pane closed just above.
  if (w.open) {
    ORV_LOG(info, kLog, "guild: master dialog closed");
    const bool demo = world.resource<Maker>().demo;
    if (demo) world.resource_mut<Maker>().demo = false;
    else {
      send_guild_packet(world, {0xC1, 0x04, 0x54, 0x00});
      if (auto* fields = world.get_resource_mut<ui::Fields>()) {
        const ui::FieldKey name(std::string(kMasterPane), "name");
        // The next dialog then starts with an empty name.
        fields->texts.erase(name);
        // The keyboard goes back to the game with the dialog.
        if (fields->focus == name) fields->focus.reset();
      }
    }
  }
  w.open = false;
  w.talked = false;
}

// The kept time has three meanings: 0 before the start, positive while waiting, negative once the
// demo has been shown. The dialog is therefore filled at most once for as long as this value is
// kept.
void demo_maker(engine::World& world) {
  float& t0 = world.local<float>();
  const std::optional<std::string> value = shell::env_text("ORV_GUILD_MAKER");
  if (!value || t0 < 0.0f) return;
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  // The tiny addition keeps the start from being 0 when the clock itself reads 0, which would
  // count as not started.
  if (t0 == 0.0f) t0 = now + 1e-6f;
  if (now < t0 + 5.0f) return;
  t0 = -1.0f;
  const std::size_t colon = value->find(':');
  // Without a colon the whole value is the name and the built-in rows are used. "Abcd:1,2" gives
  // the name Abcd and two rows.
  const std::string name = value->substr(0, colon);
  const std::string rows = colon == std::string::npos ? "11,11,14,3,3,14,11,11" : value->substr(colon + 1);
  std::vector<std::uint8_t> numbers;
  // Reads up to eight numbers. After the last piece start is one past the length, which ends the
  // loop; after a trailing comma the piece is empty and ends it as well.
  for (std::size_t start = 0; start <= rows.size() && numbers.size() < 8;) {
    const std::size_t end = std::min(rows.find(',', start), rows.size());
    std::string_view piece(rows.data() + start, end - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    unsigned v = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // The first piece that is not a whole number of 0..255 ends the list, and those before it
    // count: "11,300,4" leaves just 11.
    if (piece.empty() || ec != std::errc{} || ptr != piece.data() + piece.size() || v > 255) break;
    // Only the low four bits are kept, so 17 becomes colour 1.
    numbers.push_back(static_cast<std::uint8_t>(v & 0x0F));
    start = end + 1;
  }
  Maker m;
  // Each number colours a whole row, and rows without a number stay clear.
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t c = 0; c < 8; ++c) m.cells[8 * r + c] = r < numbers.size() ? numbers[r] : 0;
  m.image = mark_image(world, m.cells);
  m.step = 3;
  m.demo = true;
  // The state with its demo flag is in place before the pane opens, so master_dialog_watch lets
  // the dialog stand without a talk and sends nothing when it closes.
  world.insert_resource(std::move(m));
  // The confirmation takes the name from this field, not from Maker.
  world.resource_mut<ui::Fields>().set(kMasterPane, "name", name);
  world.resource_mut<ui::Panes>().open_right(kMasterPane);
  ORV_LOG(info, kLog, "guild: demo maker {} rows {}", name, fmt::join(numbers, ","));
}

}  // namespace orv::guild
