/*
 * Keeps a two-page help panel in step with which help pane is open. On each run help_window first
 * lets F1 change the shared Panes record, then reads back from it which page is open and compares
 * that page and the canvas scale with what it built last. Only a difference makes it remove the
 * old parts and spawn a new panel, filled with the text from help_lines. Because the page comes
 * from Panes and not from the key press, a pane opened or closed elsewhere is followed too.
 */
#include "help/help.hpp"

#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "item_info/help_lines.hpp"
#include "menu/menu_options.hpp"
#include "net/server_address.hpp"
#include "screen/screen.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

#include <cmath>
#include <optional>

namespace orv::help {
namespace {

constexpr const char* kLog = "orv_client::help";

constexpr const char* kKeyLines[] = {"help.y_chat_window", "help.n_wiki_look_up", "help.o_tracker",  "help.z_helper",
                                     "help.shift_z_helper", "help.h_events",       "help.x_shop",     "help.f12_report",
                                     "help.shift_buy",      "help.shift_drop",     "help.right_click", "help.pings"};

}  // namespace

std::vector<item_info::DescLine> help_lines(std::uint8_t page, std::uint16_t world_offset) {
  using item_info::game_text;
  std::vector<item_info::DescLine> lines = {{"", 0, 0}};
  // Any page other than 0 gives the chat page. Page 0 comes to 35 lines: a title between two
  // blanks, the 19 texts 121 to 139, the 12 key lines and a closing blank.
  if (page == 0) {
    lines.push_back({game_text(120), 1, 1});
    lines.push_back({"", 0, 0});
    for (std::uint32_t n = 121; n <= 139; ++n) lines.push_back({game_text(n), 0, 0});
    for (const char* key : kKeyLines) lines.push_back({std::string(i18n::tr(key)), 0, 0});
  } else {
    lines.push_back({game_text(140), 1, 1});
    lines.push_back({"", 0, 0});
    for (std::uint32_t n = 141; n <= 156; ++n) lines.push_back({game_text(n), 0, 0});
    lines.push_back({"/add str 10 : Add stat points   /list : Every command", 0, 0});
    if (world_offset == 0) lines.push_back({"/resetstats : All stat points back to spend (free)", 0, 0});
  }
  lines.push_back({"", 0, 0});
  return lines;
}

void help_window(engine::World& world) {
  struct Built {
    bool shown = false;
    std::uint8_t page = 0;
    float scale = 0.0f;
  };
  Built& built = world.local<Built>();
  if (!world.has_resource<ui::Panes>()) return;

  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const canvas::Typing* typing = world.get_resource<canvas::Typing>();
  const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>();
  // Without the typing or options resource nothing blocks F1. Without key input only F1 is lost,
  // and the panel update below still runs.
  if (keys && keys->just_pressed(engine::KeyCode::F1) && !(typing && (typing->chat_typing || typing->npc_window)) &&
      !(options && options->options_open)) {
    ui::Panes& panes = world.resource_mut<ui::Panes>();
    // The result of each close picks the step. An open item help is closed and the press ends
    // there; otherwise closed goes to "help", "help" to "help chat", and "help chat" to closed.
    if (!panes.close("item help")) {
      if (panes.close("help")) panes.open("help chat", 0, 0, 0, 0);
      else if (!panes.close("help chat")) panes.open("help", 0, 0, 0, 0);
      ORV_LOG(info, kLog, "help: open {} {}", panes.is_open("help"), panes.is_open("help chat"));
    }
  }

  const ui::Panes& panes = world.resource<ui::Panes>();
  std::optional<std::uint8_t> page;
  if (panes.is_open("help")) page = 0;
  else if (panes.is_open("help chat")) page = 1;
  const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
  const float s = fit.scale;
  if (page) {
    if (built.shown && built.page == *page && built.scale == s) return;
    built = {true, *page, s};
  } else {
    // The first run after closing goes on to remove the panel; later runs with no page open stop
    // here.
    if (!built.shown) return;
    built.shown = false;
  }

  auto commands = world.commands();
  // Both pages are tagged "help", so this clears either one before the next is spawned.
  for (auto [e, part] : world.query<const ui::Part>())
    if (part.pane == "help") commands.entity(e).despawn();
  if (!page) return;

  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.flex_direction = engine::FlexDirection::Column;
  node.left = engine::Val::px(std::round(fit.x));
  // One scaled unit below the canvas top: fit.y 10 at scale 1.5 gives 11.5, rounded to 12.
  node.top = engine::Val::px(std::round(fit.y + s));
  node.padding = engine::UiRect::px(2.0f * s, 2.0f * s, 0.0f, 0.0f);
  const engine::Entity panel =
      commands
          .spawn(std::move(node), engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.8f)},
                 engine::Outline{engine::Val::px(1), engine::Val::px(0), engine::colors::black}, engine::GlobalZIndex{57},
                 canvas::OnTop{}, ui::Part{"help"})
          .id();
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  const item_info::FontSet fonts{engine::text::kDefaultFont, bold ? std::optional(bold->font) : std::nullopt};
  item_info::item_help_line(commands, panel, help_lines(*page, net::world_offset()), fonts, s);
}

void HelpPlugin::build(engine::App& app) {
  app.add_systems(engine::Update, help_window).run_if(engine::in_state(screen::Screen::Playing));
}

}  // namespace orv::help
