// The action handler and the small input systems around it: clicks, the wheel, the filter
// fields and the yes/no question of Kick and Ban.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "gm/command_line.hpp"
#include "gm/command_table.hpp"
#include "gm/console.hpp"
#include "gm/helpers.hpp"
#include "gm/item_maker.hpp"
#include "gm/log_target.hpp"
#include "gm/systems.hpp"
#include "gm/who.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace orv::gm {
namespace {

// Turns input into changes of the console state and into command lines for the server. Pressed
// hits and wheel turns are first written as Act events; handle_console_acts gathers them and
// carry_out runs them one by one, in the order they were read. The Console resource holds the tab,
// selections, scroll positions and waiting question, while typed text stays in ui::Fields under
// kPane and is read when a command is built. A command that needs a yes is parked in
// console.pending until answer_console_question sends or drops it.
constexpr float kFreshWho = 10.0f;

// With no Fields resource this gives an empty string, so callers see the same thing as a blank
// field.
std::string field_text(engine::World& world, std::string_view key) {
  const auto* fields = world.get_resource<ui::Fields>();
  return fields ? std::string(fields->get(kPane, key)) : std::string();
}

// A line that could not be filled is shown as an error status and goes no further. The result is
// true only when send_console_command returned true; error_tail is used for the error text alone.
bool send_or_fail(engine::World& world, Console& console, std::string_view label, const FilledLine& line, std::string_view error_tail) {
  if (const auto* error = std::get_if<LineError>(&line)) {
    set_console_status(console, fmt::format("{}: {}{}", label, error->message, error_tail), kErrorColour);
    return false;
  }
  return send_console_command(world, console, label, std::get<std::string>(line));
}

void player_action(engine::World& world, Console& console, std::uint32_t row) {
  const auto buttons = player_buttons();
  if (row >= buttons.size()) return;
  const PlayerButton& b = buttons[row];
  const std::string name = field_text(world, "char");
  // Only {char} has a source here; another placeholder in a button's text would be filled from an
  // empty string.
  const FilledLine line = fill_template(b.text, [&](std::string_view n) { return n == "char" ? name : std::string(); });
  // A failed line takes this path even for a button that asks first. That way no question is
  // raised about a command that cannot be sent, and the std::get below is sure to find a string.
  if (std::holds_alternative<LineError>(line) || !b.asks_first) {
    send_or_fail(world, console, b.label, line, " (pick a player)");
    return;
  }
  const std::string& text = std::get<std::string>(line);
  ORV_LOG(info, kLog, "gm: {} asks first: {}", b.label, text);
  world.init_resource<ui::Asks>().question("gm", 0, fmt::format("{} {}?", b.label, name));
  // The finished text is kept, not the template, so editing the name while the question is open
  // does not alter what a yes will send. A later question overwrites it.
  console.pending = text;
}

void player_preset(engine::World& world, Console& console, std::uint32_t row) {
  const auto presets = value_presets();
  if (row >= presets.size()) return;
  const ValuePreset& p = presets[row];
  send_or_fail(world, console, p.label, fill_template(p.text, [&](std::string_view n) { return field_text(world, n); }), "");
}

void move_player(engine::World& world, Console& console) {
  // The map comes from the row picked in the choice list; the other placeholders come from the
  // typed fields.
  const FilledLine line = fill_template(kMoveTemplate, [&](std::string_view n) {
    return n == "map" ? choice_value(console, "map") : field_text(world, n);
  });
  if (const auto* error = std::get_if<LineError>(&line)) {
    set_console_status(console, "Move: " + error->message, kErrorColour);
    return;
  }
  send_console_command(world, console, "Move", std::get<std::string>(line));
}

void send_command(engine::World& world, Console& console) {
  const CommandTemplate& c = command_at(console.group, console.command);
  const std::vector<std::string_view> names = template_placeholders(c.text);
  const auto choices = choice_values(console, names);
  // A choice list wins over a typed field of the same name. The preview in body.cpp looks values
  // up in the same order, and the two must stay alike for it to show what is sent.
  const FilledLine line = fill_template(c.text, [&](std::string_view n) {
    const auto it = choices.find(n);
    return it != choices.end() ? it->second : field_text(world, n);
  });
  // A /who that went out awaits its answer; one that did not says nothing of the server.
  if (send_or_fail(world, console, c.label, line, "") && c.text == "/who") console.who_asked_at = console_now(world);
}

// Counts rows after filtering, under the same numbers that index console.scroll: 0 players, 1
// commands, 2 items. The item count runs the catalogue search again on each call.
std::size_t list_rows(const Console& console, std::uint32_t list) {
  if (list == 0) return shown_players(console);
  if (list == 1) return command_groups()[std::min<std::size_t>(console.group, 6)].rows.size();
  return search_item_catalogue(console.search, console.kind_filter).size();
}

void scroll(Console& console, const act::Scroll& s) {
  const std::uint32_t list = std::min<std::uint32_t>(s.list, 2);
  // These are the row counts that the body draws for each list. If one changes there and not here,
  // the last rows become unreachable or the list scrolls past its end.
  const std::size_t visible = list == 0 ? 15 : list == 1 ? 20 : 9;
  const std::size_t rows = list_rows(console, list);
  // The last allowed first row: 40 players with 15 visible give 25, and 10 players give 0.
  const std::int64_t largest = rows > visible ? static_cast<std::int64_t>(rows - visible) : 0;
  // The addition is done unsigned because signed overflow would be undefined. Read back as signed,
  // a step above the top is negative and clamps to 0: row 1 with a step of -3 gives -2, then 0.
  const std::int32_t sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(console.scroll[list])) +
                                                     static_cast<std::uint32_t>(s.by));
  console.scroll[list] = static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 0, largest));
}

void toggle(engine::World& world, Console& console) {
  ui::Panes& panes = world.init_resource<ui::Panes>();
  // A close that succeeds means the pane was open, so the toggle ends here.
  if (panes.close(kPane)) {
    ORV_LOG(info, kLog, "gm: console closed");
    return;
  }
  panes.open(kPane, 20.0f, 24.0f, 580.0f, 368.0f);
  ORV_LOG(info, kLog, "gm: console open on {}", debug_name(console.tab));
  ui::Fields& fields = world.init_resource<ui::Fields>();
  // The defaults go only into empty fields, so values typed earlier survive closing and reopening.
  for (auto [key, text] : {std::pair{"minutes", "60"}, std::pair{"level", "100"}, std::pair{"pelk", "10000000"}})
    if (fields.get(kPane, key).empty()) fields.set(kPane, key, text);
  if (console.tab == ConsoleTab::Players) {
    // Opening on the Players tab drops the old answer and any question under way, just as Refresh
    // does.
    console.who_done_at.reset();
    console.who_asked_at.reset();
  }
}

void carry_out(engine::World& world, Console& console, const Act& a) {
  console.redraw = true;
  // Acts other than the two choice acts close an open list. OpenChoice must be spared because its
  // branch compares the open name with the clicked one; if it were reset first, a second click
  // would reopen the list instead of closing it.
  if (!std::holds_alternative<act::OpenChoice>(a) && !std::holds_alternative<act::Choose>(a)) console.open_choice.reset();
  const float now = console_now(world);
  if (std::holds_alternative<act::Toggle>(a)) {
    toggle(world, console);
  } else if (const auto* t = std::get_if<act::Tab>(&a)) {
    // The body sends 0, 1 and 2 for Players, Commands and Items, so the enum has to number its
    // tabs in that order.
    console.tab = static_cast<ConsoleTab>(std::min<std::uint32_t>(t->index, 2));
    ORV_LOG(info, kLog, "gm: tab {}", tab_label(console.tab));
    // An answer 12 seconds old is dropped on entering the tab, while one of 8 seconds is kept and
    // shown with its age.
    if (console.tab == ConsoleTab::Players && console.who_done_at && now - *console.who_done_at > kFreshWho) console.who_done_at.reset();
    world.init_resource<ui::Fields>().focus.reset();
  } else if (std::holds_alternative<act::Refresh>(a)) {
    console.who_done_at.reset();
    console.who_asked_at.reset();
  } else if (const auto* p = std::get_if<act::PickPlayer>(&a)) {
    ORV_LOG(info, kLog, "gm: picked {}", p->name);
    // The field is what later commands read as their target; console.picked marks the row in the
    // list.
    world.init_resource<ui::Fields>().set(kPane, "char", p->name);
    console.picked = p->name;
  } else if (const auto* pa = std::get_if<act::PlayerAction>(&a)) {
    player_action(world, console, pa->row);
  } else if (const auto* pp = std::get_if<act::PlayerPreset>(&a)) {
    player_preset(world, console, pp->row);
  } else if (std::holds_alternative<act::MovePlayer>(a)) {
    move_player(world, console);
  } else if (const auto* s = std::get_if<act::Scroll>(&a)) {
    scroll(console, *s);
  } else if (const auto* g = std::get_if<act::Group>(&a)) {
    console.group = std::min<std::uint32_t>(g->index, 6);
    // The old command row and scroll position belong to the group just left, so both start again
    // at 0.
    console.command = 0;
    console.scroll[1] = 0;
    select_command_template(console.group, console.command, world.init_resource<ui::Fields>());
  } else if (const auto* c = std::get_if<act::Command>(&a)) {
    console.command = c->index;
    select_command_template(console.group, console.command, world.init_resource<ui::Fields>());
  } else if (std::holds_alternative<act::SendCommand>(a)) {
    send_command(world, console);
  } else if (const auto* o = std::get_if<act::OpenChoice>(&a)) {
    if (console.open_choice == o->name) console.open_choice.reset();
    else console.open_choice = o->name;
  } else if (const auto* ch = std::get_if<act::Choose>(&a)) {
    // The row number is stored, not its value; choice_value turns it into text when a command is
    // filled.
    console.choices[ch->name] = ch->row;
    console.open_choice.reset();
    ORV_LOG(info, kLog, "gm: {} = {}", ch->name, choice_value(console, ch->name));
  } else {
    apply_item_act(world, console, a);
  }
}

}  // namespace

void handle_console_acts(engine::World& world) {
  // The acts are copied out before any is run, because carry_out changes the world that the event
  // reader is walking.
  std::vector<Act> acts;
  for (const Act& a : world.read<Act>()) acts.push_back(a);
  if (acts.empty()) return;
  Console& console = world.resource_mut<Console>();
  for (const Act& a : acts) carry_out(world, console, a);
}

void press_console_hits(engine::World& world) {
  std::vector<Act> acts;
  // The query takes only interactions that changed, so a hit that merely stays pressed does not
  // repeat its act.
  for (auto [e, interaction, hit] : world.query<const engine::Interaction, const Hit>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) acts.push_back(hit.act);
  for (Act& a : acts) world.write(std::move(a));
}

void scroll_console_lists(engine::World& world) {
  float wheel = 0.0f;
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) wheel += w.y;
  // Turns up and down within one run cancel out. Whatever the size of the sum, it becomes a single
  // step of two rows.
  if (wheel == 0.0f) return;
  const auto at = ui::pointer_canvas_pos(world);
  const auto* panes = world.get_resource<ui::Panes>();
  const Console* console = world.get_resource<Console>();
  if (!at || !panes || !console) return;
  const auto r = panes->rect_of(kPane);
  if (!r) return;
  const float x0 = r->x0, y0 = r->y0, w = r->width();
  struct Area {
    float x, y, w, h;
  };
  // One area per tab, matching where the body draws its lists; the first includes the column
  // titles and the third the scrollbar. Right and lower edges are exclusive.
  const Area areas[3] = {{x0 + 8, y0 + 64, w - 30, 215}, {x0 + 124, y0 + 44, 150, 266}, {x0 + 8, y0 + 80, 196, 198}};
  // The tab number doubles as the list number, both here and in the Scroll act.
  const auto list = static_cast<std::uint32_t>(console->tab);
  const Area& a = areas[list];
  if (at->x < a.x || at->x >= a.x + a.w || at->y < a.y || at->y >= a.y + a.h) return;
  world.write(Act{act::Scroll{wheel > 0.0f ? -2 : 2, list}});
}

void sync_console_filters(engine::World& world) {
  if (!world.resource_changed<ui::Fields>()) return;
  const std::string filter = field_text(world, "filter"), search = field_text(world, "search");
  const Console* seen = world.get_resource<Console>();
  // Other fields, such as the level, also mark Fields as changed, so the two texts are compared
  // before the console is taken for writing.
  if (!seen || (seen->filter == filter && seen->search == search)) return;
  Console& console = world.resource_mut<Console>();
  if (console.filter != filter) {
    console.filter = filter;
    // A new filter can shorten the list, so it is shown from the top again.
    console.scroll[0] = 0;
    console.redraw = true;
  }
  if (console.search != search) {
    ORV_LOG(info, kLog, "gm: item search \"{}\"", search);
    console.search = search;
    console.scroll[2] = 0;
    console.redraw = true;
  }
}

void answer_console_question(engine::World& world) {
  std::vector<bool> answers;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == "gm") answers.push_back(a.button == 1);
  for (bool yes : answers) {
    Console& console = world.resource_mut<Console>();
    // With several answers in one run, the first uses up the waiting command and the rest find
    // nothing.
    if (!console.pending) continue;
    // The line is taken out before it is sent, so one question can send its command at most once.
    const std::string line = std::move(*console.pending);
    console.pending.reset();
    if (yes) {
      send_console_command(world, console, "confirmed", line);
    } else {
      ORV_LOG(info, kLog, "gm: cancelled {}", line);
      set_console_status(console, "Cancelled", rgb(140, 140, 140));
    }
  }
}

}  // namespace orv::gm
