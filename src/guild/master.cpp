/*
 * Runs the guild creation dialog: an introduction, a page for the name and mark, and a
 * confirmation. Maker holds the page, the 64 cells and the picked colour, while the typed name
 * stays in the pane's text field and is read from there. The press functions change the page,
 * which makes guild_windows redraw, whereas paint_mark changes cells that colour_swatches
 * recolours in place. master_dialog_watch notices every closing of the open dialog and cleans up
 * after it, and demo_maker can open the confirmation page from an environment variable.
 */
#include "guild/master.hpp"

#include "canvas/canvas.hpp"
#include "dev_core/acts_here.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "guild/guild_core.hpp"
#include "guild/guild_window.hpp"
#include "item_info/game_text.hpp"
#include "phone/phone.hpp"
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

const engine::Color kGold = ui::rgb255(255, 176, 73);
const engine::Color kLightGrey = ui::rgb255(230, 230, 230);
const engine::Color kNameText = ui::rgb255(255, 255, 230);
const ui::Source kTradingLine{10, 5, 180, 7};
const ui::Source kItemBack{1, 80, 3, 205};

// The remainder keeps any byte inside the 16-colour table: 17 gives colour 1.
engine::Color palette_colour(std::uint8_t v) {
  const Rgb c = mark_palette()[v % 16];
  return ui::rgb255(c.r, c.g, c.b);
}

// A colour square: its frame, then the empty-swatch picture on a black backing that
// colour_swatches turns into the square's colour.
void draw_swatch(ui::Painter& p, const EmptySwatch* empty, float x, float y, float s, Swatch swatch) {
  p.image_part("InventoryBox2.OZJ", {x - 1, y - 1, s + 2, s + 2}, {0, 0, s, 32 * s / 30}, 7);
  // Until the empty-square picture exists a plain black fill takes its place, which is why
  // colour_swatches treats the image as optional. The Swatch put on it below is how that system
  // finds the square and knows what it stands for.
  engine::Entity e = empty ? mark_image_node(p, empty->image, {x, y, s, s}, 8) : p.fill({x, y, s, s}, engine::colors::black, 8);
  p.commands.entity(e).insert(swatch, engine::BackgroundColor{engine::colors::black});
}

// Stores a request rather than setting the focus directly; apply_focus_next carries it out in a
// frame without a fresh left press.
void focus_name(engine::World& world) {
  world.resource_mut<FocusNext>().field = std::pair{std::string(kMasterPane), std::string("name")};
}

}  // namespace

void draw_master_pane(ui::Painter& p, engine::World& world) {
  const auto at = world.resource<ui::Panes>().rect_of(kMasterPane);
  if (!at) return;
  const float x = at->x0;
  const Maker& m = world.resource<Maker>();
  const auto* empty = world.get_resource<EmptySwatch>();
  p.panel_back({x, 0, 190, 429}, "", std::nullopt);
  // The dialog's area takes the pointer, so a click on it never reaches the world.
  p.commands.entity(p.fill({x, 0, 190, 429}, engine::colors::transparent, 5)).insert(engine::Pickable{true, false});
  p.text(item_info::game_text(180), {x, 15, 190}, kGold, ui::Justify::Centre, 6);
  if (m.step == 1) {
    p.plain_text(item_info::game_text(181), {x, 50, 190}, engine::colors::white, ui::Justify::Centre, 6);
    guild_button(p, item_info::game_text(1303), {x + 41, 100, 108}, {Btn::Kind::Create});
    exit_button(p, x, kMasterPane);
    return;
  }
  if (m.step == 2) {
    p.text(item_info::game_text(182), {x + 10, 66, 40}, kGold, ui::Justify::Left, 6);
    p.image("newui_guildmakeeditbox.OZT", {x + 45, 60, 108, 23}, 6);
    const engine::Entity field = p.field_box("name", {x + 50, 66, 100, 14}, 8, false, 7);
    p.commands.entity(field).insert(engine::TextColor{kNameText});
    p.image_part("Trading_line.OZJ", {x + 45, 95, 130, 2}, kTradingLine, 7);
    p.image_part("Trading_line.OZJ", {x + 45, 225, 131, 2}, kTradingLine, 7);
    p.image_part("Item_Back01.OZJ", {x + 45, 95, 2, 130}, kItemBack, 7);
    p.image_part("Item_Back01.OZJ", {x + 175, 95, 2, 130}, kItemBack, 7);
    // Cells run row by row, 15 units apart with 13-unit squares. Cell 10 is column 2 of row 1, at
    // x + 81 and y 116. paint_mark turns the pointer back into a cell with the same spacing, so
    // the two must change together.
    for (std::uint8_t k = 0; k < 64; ++k)
      draw_swatch(p, empty, x + 51 + 15.0f * static_cast<float>(k % 8), 101 + 15.0f * static_cast<float>(k / 8), 13,
                  {Swatch::Kind::Cell, k});
    // One clear button covers the whole grid. The squares need none of their own, since paint_mark
    // works out the cell from the pointer's position.
    const engine::Entity grid = p.fill({x + 50, 100, 120, 120}, engine::colors::transparent, 8);
    p.commands.entity(grid).insert(engine::Button{}, ui::FingerHolds{});
    for (std::uint8_t k = 0; k < 16; ++k)
      draw_swatch(p, empty, x + 16 + 20.0f * static_cast<float>(k % 8), 261 + 20.0f * static_cast<float>(k / 8), 18,
                  {Swatch::Kind::Palette, k});
    // The index has no meaning for this kind: its colour comes from Maker.
    draw_swatch(p, empty, x + 16, 231, 23, {Swatch::Kind::Current, 0});
    p.plain_text(item_info::game_text(183), {x + 50, 230, 140}, kLightGrey, ui::Justify::Left, 6);
    p.plain_text(item_info::game_text(184), {x + 50, 245, 140}, kLightGrey, ui::Justify::Left, 6);
  } else {
    if (m.image) {
      p.image_part("Trading_line.OZJ", {x + 72, 70, 52, 2}, kTradingLine, 7);
      p.image_part("Trading_line.OZJ", {x + 72, 122, 53, 2}, kTradingLine, 7);
      p.image_part("Item_Back01.OZJ", {x + 72, 70, 2, 52}, kItemBack, 7);
      p.image_part("Item_Back01.OZJ", {x + 124, 70, 2, 52}, kItemBack, 7);
      mark_image_node(p, *m.image, {x + 75, 73, 48, 48}, 7);
      ORV_LOG(debug, kLog, "guild: mark framed at {},{} size {}, gaps {} {} {} {}", x + 75, 73, 48, 1, 1, 1, 1);
    }
    const auto* fields = world.get_resource<ui::Fields>();
    p.text(fmt::format("{} : {}", item_info::game_text(182), fields ? fields->get(kMasterPane, "name") : std::string_view()),
           {x, 140, 190}, kGold, ui::Justify::Centre, 6);
  }
  guild_button(p, item_info::game_text(1306), {x + 15, 379, 64}, {Btn::Kind::Back});
  guild_button(p, item_info::game_text(1305), {x + 110, 379, 64}, {Btn::Kind::Next});
}

// The page changes at once, without waiting for an answer to the packet. The packet's last byte is
// 1 here and 0 when master_dialog_watch reports the closing.
void press_create(engine::World& world) {
  send_guild_packet(world, {0xC1, 0x04, 0x54, 0x01});
  world.resource_mut<Maker>().step = 2;
  focus_name(world);
}

// Back is drawn on pages 2 and 3 only, so the step does not fall below 1. The cells and the typed
// name are kept, and only the return to page 2 asks for the keyboard, because page 1 has no field.
void press_back(engine::World& world) {
  const std::uint8_t step = world.resource<Maker>().step;
  world.resource_mut<Maker>().step = static_cast<std::uint8_t>(step - 1);
  if (step == 3) focus_name(world);
}

void press_next(engine::World& world) {
  Maker& maker = world.resource_mut<Maker>();
  const auto* fields = world.get_resource<ui::Fields>();
  const std::string name(fields ? fields->get(kMasterPane, "name") : std::string_view());
  if (maker.step == 2) {
    // A result of 0 lets the page turn; any other number is the text of the refusal, and the
    // dialog stays on page 2 with everything typed and painted intact.
    if (const std::uint32_t refused = creation_refusal(name, maker.cells)) {
      world.resource_mut<ui::Asks>().tell(item_info::game_text(refused));
      return;
    }
    // The picture is built anew on each move to the confirmation, so it shows cells changed after
    // a Back.
    maker.image = mark_image(world, maker.cells);
    maker.step = 3;
    return;
  }
  // A demonstration stops before the packet and leaves its dialog open.
  if (maker.demo) {
    ORV_LOG(info, kLog, "guild: demo maker, nothing sent");
    return;
  }
  ORV_LOG(info, kLog, "guild: creating {}", name);
  send_guild_packet(world, create_guild_packet(name, maker.cells));
  // Closing the pane is enough: master_dialog_watch then sees it gone, sends the closing packet
  // after this creation packet and erases the typed name.
  world.resource_mut<ui::Panes>().close(kMasterPane);
}

void colour_swatches(engine::World& world) {
  bool added = false;
  for ([[maybe_unused]] auto [e, swatch] : world.query<const Swatch>(engine::Added<Swatch>{})) added = true;
  // Newly drawn squares start black, so they need a pass even when Maker itself has not changed.
  if (!added && !world.resource_changed<Maker>()) return;
  const Maker& m = world.resource<Maker>();
  // Changes are gathered first and written afterwards, so no component is altered while the query
  // is being walked.
  std::vector<std::tuple<engine::Entity, engine::Color, engine::Color>> writes;
  for (auto [e, swatch, back, image] : world.query<const Swatch, const engine::BackgroundColor, engine::Maybe<const engine::ImageNode>>()) {
    const std::uint8_t v = swatch.kind == Swatch::Kind::Cell      ? m.cells[swatch.index % 64]
                           : swatch.kind == Swatch::Kind::Palette ? swatch.index
                                                                  : m.colour;
    const engine::Color background = v != 0 ? palette_colour(v) : engine::colors::black;
    // A colour hides the cross by making the picture transparent over the coloured background.
    // Colour 0 tints it white, which shows the picture as it is.
    const engine::Color tint = v != 0 ? engine::colors::transparent : engine::colors::white;
    if (!(back.color == background) || (image && !(image->color == tint))) writes.emplace_back(e, background, tint);
  }
  for (auto [e, background, tint] : writes) {
    if (auto* back = world.get_mut<engine::BackgroundColor>(e); back && !(back->color == background)) back->color = background;
    if (auto* image = world.get<engine::ImageNode>(e); image && !(image->color == tint))
      world.get_mut<engine::ImageNode>(e)->color = tint;
  }
}

void paint_mark(engine::World& world) {
  bool& painting = world.local<bool>();
  const auto* panes = world.get_resource<ui::Panes>();
  const auto at = panes ? panes->rect_of(kMasterPane) : std::nullopt;
  if (!at || world.resource<Maker>().step != 2) {
    // Leaving the page ends the stroke, so a button still held does not go on painting when the
    // page comes back.
    painting = false;
    return;
  }
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse) return;
  const bool pressed = mouse->just_pressed(engine::MouseButton::Left) || mouse->just_pressed(engine::MouseButton::Right);
  // A stroke has to begin with a fresh press on this page, though not necessarily inside the grid.
  // It then paints the cell under the pointer in each frame until both buttons are up.
  if (!painting && !pressed) return;
  const bool left = mouse->pressed(engine::MouseButton::Left), right = mouse->pressed(engine::MouseButton::Right);
  painting = left || right;
  if (!painting) return;
  const auto point = ui::pointer_canvas_pos(world);
  if (!point || point->y >= 429.0f) return;
  // A pointer 85 units right of the pane's edge at y 120 gives c 2.33 and r 1.33, so cell 2 + 8 *
  // 1 = 10. The range is tested before the casts because they cut towards zero, which would turn
  // -0.5 into column 0.
  const float c = (point->x - at->x0 - 50.0f) / 15.0f, r = (point->y - 100.0f) / 15.0f;
  if (c >= 0 && c < 8 && r >= 0 && r < 8) {
    const std::size_t cell = static_cast<std::size_t>(c) + 8 * static_cast<std::size_t>(r);
    // The right button erases, and wins when both are held.
    const std::uint8_t value = right ? 0 : world.resource<Maker>().colour;
    if (world.resource<Maker>().cells[cell] != value) world.resource_mut<Maker>().cells[cell] = value;
  }
  if (mouse->just_pressed(engine::MouseButton::Left)) {
    // The palette has 20-unit steps: 40 units from the edge at y 285 gives 1.25 both ways, so
    // colour 8 + 1 = 9. It takes a fresh left press, so a stroke dragged across the palette does
    // not change the colour.
    const float pc = (point->x - at->x0 - 15.0f) / 20.0f, pr = (point->y - 260.0f) / 20.0f;
    if (pc >= 0 && pc < 8 && pr >= 0 && pr < 2)
      world.resource_mut<Maker>().colour = static_cast<std::uint8_t>(8 * static_cast<int>(pr) + static_cast<int>(pc));
  }
}

void apply_focus_next(engine::World& world) {
  const auto* next = world.get_resource<FocusNext>();
  if (!next || !next->field) return;
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  // The request stays for a later frame, since the press on the button that made it may still be
  // in this one.
  if (mouse && mouse->just_pressed(engine::MouseButton::Left)) return;
  ui::Fields& fields = world.resource_mut<ui::Fields>();
  fields.focus = ui::FieldKey(next->field->first, next->field->second);
  world.resource_mut<FocusNext>().field.reset();
  // The field took the keyboard without a tap: a touch layout raises its typing board for it.
  phone::request_keyboard_up("a window's field takes typing");
}

void master_dialog_watch(engine::World& world) {
  bool& was_open = world.local<bool>();
  const auto* panes = world.get_resource<ui::Panes>();
  if (panes && panes->is_open(kMasterPane)) {
    // The dialog lives with the talk to the guild master (a demonstration needs none).
    const auto* windows = world.get_resource<windows::Open>();
    if ((windows && windows->talk.has_value()) || world.resource<Maker>().demo) {
      was_open = true;
      return;
    }
    world.resource_mut<ui::Panes>().close(kMasterPane);
  }
  // Runs once per closing, whoever closed the pane, Next and the end of the talk included. A pane
  // that was never seen open with a talk or a demonstration sends nothing.
  if (was_open) {
    ORV_LOG(info, kLog, "guild: master dialog closed");
    const bool demo = world.resource<Maker>().demo;
    // A demonstration told the server nothing, so it has nothing to report; its flag is dropped so
    // that the next dialog is a real one.
    if (demo) world.resource_mut<Maker>().demo = false;
    else {
      send_guild_packet(world, {0xC1, 0x04, 0x54, 0x00});
      if (auto* fields = world.get_resource_mut<ui::Fields>()) {
        const ui::FieldKey name(std::string(kMasterPane), "name");
        fields->texts.erase(name);
        // The keyboard goes back to the game with the dialog.
        if (fields->focus == name) fields->focus.reset();
      }
    }
  }
  was_open = false;
}

void demo_maker(engine::World& world) {
  float& t0 = world.local<float>();
  const std::optional<std::string> value = shell::env_text("ORV_GUILD_MAKER");
  if (!value || t0 < 0.0f || !dev::acts_here(world, "ORV_GUILD_MAKER")) return;
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  // t0 is 0 before the start, positive while waiting and negative once done. The tiny addition
  // keeps a start at time 0 from looking like no start at all.
  if (t0 == 0.0f) t0 = now + 1e-6f;
  if (now < t0 + 5.0f) return;
  t0 = -1.0f;
  // The value is a name, then optionally a colon and the row colours, as in "Abcd:3,5". Without a
  // colon the whole value is the name and the built-in rows are used.
  const std::size_t colon = value->find(':');
  const std::string name = value->substr(0, colon);
  const std::string rows = colon == std::string::npos ? "11,11,14,3,3,14,11,11" : value->substr(colon + 1);
  std::vector<std::uint8_t> numbers;
  for (std::size_t start = 0; start <= rows.size();) {
    const std::size_t end = std::min(rows.find(',', start), rows.size());
    std::string_view piece(rows.data() + start, end - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    unsigned v = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // The first piece that is not a whole number from 0 to 255 ends the list, and the numbers
    // before it are kept. An empty piece after a last comma ends it the same way.
    if (piece.empty() || ec != std::errc{} || ptr != piece.data() + piece.size() || v > 255) break;
    // The low four bits are kept, so 17 becomes colour 1.
    numbers.push_back(static_cast<std::uint8_t>(v & 0x0F));
    start = end + 1;
  }
  Maker m;
  // Each number colours a whole row: "3,5" fills row 0 with 3 and row 1 with 5 and leaves the
  // other six transparent. Numbers past the eighth are ignored.
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t c = 0; c < 8; ++c) m.cells[8 * r + c] = r < numbers.size() ? numbers[r] : 0;
  m.image = mark_image(world, m.cells);
  m.step = 3;
  // Has to be set before the pane opens: master_dialog_watch comes next in the chain and would
  // close a dialog that has neither a talk nor this flag.
  m.demo = true;
  world.insert_resource(std::move(m));
  world.resource_mut<ui::Fields>().set(kMasterPane, "name", name);
  world.resource_mut<ui::Panes>().open_right(kMasterPane);
  ORV_LOG(info, kLog, "guild: demo maker {} rows {}", name, fmt::join(numbers, ","));
}

// Made once at startup and shared: all the squares show this one picture through its handle.
void make_empty_swatch_picture(engine::World& world) {
  auto& images = world.init_resource<engine::Assets<engine::Image>>();
  world.insert_resource(EmptySwatch{images.add(assets::texture_image(empty_swatch_pixels(), pixel_art_sampler()))});
}

}  // namespace orv::guild
