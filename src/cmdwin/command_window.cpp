/*
 * Paints the command window and turns presses on it into changed state or messages. Painting puts
 * a marker component on each button, and the press handler later finds the button by that marker.
 * A press changes Page, Armed or the open panes, and those changes are what make the window paint
 * again; the handler runs before the painter in the chain, so a press shows in the same run. The
 * look-up areas are worked out apart from the painting, with their own copies of the layout
 * numbers, so a moved button must be moved in both places.
 */
#include "cmdwin/command_window.hpp"

#include "chat/chat_log.hpp"

#include "cmdwin/command_state.hpp"
#include "cmdwin/log_target.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/world.hpp"
#include "gm/console.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "party_core/rules_toggle.hpp"
#include "player/hero_access.hpp"
#include "sidebar/sidebar_state.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/social.hpp"
#include "ui/window_env.hpp"
#include "web/lookup.hpp"
#include "wiki/wiki_target.hpp"
#include "web/under.hpp"

#include <string>

namespace orv::cmdwin {
namespace {

constexpr float kEntryX = 41.0f;  // the entries' left edge within the window
constexpr float kEntryWidth = 108.0f;
constexpr float kEntryHeight = 29.0f;
constexpr std::uint8_t kGmMark = 28;

constexpr engine::Color kLockedGrey = ui::rgb255(120, 120, 120);
constexpr engine::Color kWhiteText = engine::colors::white;

// Used for the tip and the armed-command tag, which are created with the window but start out not
// displayed.
engine::Node hidden_canvas_node() {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.display = engine::Display::None;
  return n;
}

// An entry button 29 high: the toolkit's text button (a plain box with its label where the art is
// missing).
engine::Entity entry_button(ui::Painter& p, std::string_view label, ui::At at) { return p.text_button(label, at, 6); }

// The highlighted look: the pressed frame of the empty button under a white label (without the
// picture, the button's box held lit).
engine::Entity lit_button(ui::Painter& p, std::string_view label, ui::At at) {
  // The picture stacks frames 29 high, so the third one runs from 2 * 29 = 58 to 3 * 29 = 87.
  const engine::Entity box = p.picture_button("newui_btn_empty.OZT", {at.x, at.y, at.w, kEntryHeight},
                                              ui::Source{0.0f, 58.0f, 108.0f, 87.0f}, 6, std::nullopt, {}, ui::kHeldStandInLook);
  p.plain_label(label, {at.x, at.y + 9.0f, at.w}, kWhiteText, ui::Justify::Centre, 7);
  return box;
}

// Either look returns the entity that takes the press, so callers attach their marker the same way
// and a lit button can still be pressed.
engine::Entity button_for(ui::Painter& p, std::string_view label, ui::At at, bool lit) {
  return lit ? lit_button(p, label, at) : entry_button(p, label, at);
}

void draw_back(ui::Painter& p, float x) {
  p.panel_back({x, 0.0f, kWindowWidth, kWindowHeight}, item_info::game_text(938), std::nullopt);
}

void draw_tabs(ui::Painter& p, float x, std::uint64_t page) {
  // The open tab's picture is laid one layer above the strip: page 1 puts it at x + 68, page 2 at
  // x + 124.
  const float open_x = x + 12.0f + 56.0f * static_cast<float>(page);
  p.image("newui_guild_tab01.OZT", {x + 12.0f, 33.0f, 166.0f, 22.0f}, 6);
  p.image("newui_guild_tab02.OZT", {open_x, 33.0f, 56.0f, 22.0f}, 7);
  for (std::uint64_t i = 0; i < kPageCount; ++i) {
    const float tx = x + 12.0f + 56.0f * static_cast<float>(i);
    p.plain_label(i18n::tr(page_label_key(i)), {x + 13.0f + 56.0f * static_cast<float>(i), 41.0f, 56.0f}, kWhiteText,
                  ui::Justify::Centre, 8);
    // A clear area above picture and label takes the press for the whole tab. The open tab has one
    // too; handle_command_buttons ignores a press on it.
    const engine::Entity area = p.fill({tx, 33.0f, 56.0f, 22.0f}, engine::colors::transparent, 9);
    p.commands.entity(area).insert(engine::Button{}, PageTab{i});
  }
}

// What one painting needs, gathered beforehand so the draw helpers need not query the world. The
// panes pointer is borrowed from the world's resource and must not be kept after the painting.
struct DrawFacts {
  float x = 0.0f;
  std::uint64_t page = 0;
  Armed armed;
  bool level10 = false;
  bool gm = false;
  // Empty when there is no sidebar resource or no side view is open; it then equals no kind, and
  // neither side button is lit.
  std::optional<sidebar::PanelKind> side_view;
  const ui::Panes* panes = nullptr;
};

// Paints the entries of one page, each at the height its table row gives. The marker inserted on a
// button decides which code answers the press, so a new kind of entry needs a marker here, a
// handler, and a case in command_spots.
void draw_entries(ui::Painter& p, const DrawFacts& f) {
  const float ex = f.x + kEntryX;
  for (const PageEntry& e : page_entries(f.page)) {
    const ui::At at{ex, e.y, kEntryWidth};
    switch (e.kind) {
      case EntryKind::Command: {
        const bool lit = f.armed.active && f.armed.command == e.command;
        const engine::Entity b = button_for(p, social_entry_label(e.command), at, lit);
        p.commands.entity(b).insert(CmdButton{e.command});
        break;
      }
      case EntryKind::GlobalChat: {
        const std::string chat(i18n::tr("cmdwin.global_chat"));
        // Below level 10 the entry is only a picture and a grey label. With no button and no
        // ChatButton there is nothing for the press handler to find, so the lock needs no second
        // check there.
        if (!f.level10) {
          p.image_part("newui_btn_empty.OZT", {ex, e.y, kEntryWidth, kEntryHeight}, {0.0f, 0.0f, 108.0f, 29.0f}, 6);
          p.plain_label(i18n::fill_placeholders(i18n::tr("cmdwin.chat_lvl"), {{"chat", chat}, {"level", 10}}),
                        {ex, e.y + 9.0f, kEntryWidth}, kLockedGrey, ui::Justify::Centre, 7);
          break;
        }
        const engine::Entity b = button_for(p, chat, at, f.panes->is_open("chat_win"));
        p.commands.entity(b).insert(ChatButton{});
        break;
      }
      case EntryKind::WikiLookUp: {
        // Two buttons share one entry's width: the first spans x + 41 to x + 93, the second x + 97
        // to x + 149, which is also the right edge of a full entry (41 + 108).
        const engine::Entity wiki = entry_button(p, i18n::tr("cmdwin.wiki"), {ex, e.y, 52.0f});
        p.commands.entity(wiki).insert(web::WikiButton{});
        const engine::Entity look = entry_button(p, i18n::tr("cmdwin.look_up"), {f.x + 97.0f, e.y, 52.0f});
        p.commands.entity(look).insert(web::LookUpButton{});
        break;
      }
      case EntryKind::Commands: {
        const engine::Entity b = entry_button(p, i18n::tr("cmdwin.commands"), at);
        p.commands.entity(b).insert(CommandsButton{});
        break;
      }
      case EntryKind::SideView: {
        // The table's view number is cast straight to the sidebar's kind, so the two numberings
        // must agree. The label treats 0 as the hunting tracker and any other value as the target
        // info.
        const auto kind = static_cast<sidebar::PanelKind>(e.view);
        const std::string_view key = e.view == 0 ? "cmdwin.hunting_tracker" : "cmdwin.target_info";
        const engine::Entity b = button_for(p, i18n::tr(key), at, f.side_view == kind);
        p.commands.entity(b).insert(sidebar::ToolButton{kind});
        break;
      }
      case EntryKind::PartyRules: {
        const engine::Entity b = button_for(p, i18n::tr("party.party_rules"), at, f.panes->is_open("party_rules"));
        p.commands.entity(b).insert(RulesButton{});
        break;
      }
    }
  }
  // Not part of the page table: it is added by hand on the third page, and only for a hero who
  // carries the game-master mark.
  if (f.page == 2 && f.gm) {
    const engine::Entity b =
        button_for(p, i18n::tr("cmdwin.gm_console"), {ex, kGmButtonTop, kEntryWidth}, f.panes->is_open("gm_con"));
    p.commands.entity(b).insert(gm::ConsoleButton{});
  }
}

// Also creates the tip and the tag on every painting, armed or not, so they are there to be shown
// without painting the window again. Their layers, 30 and 31, lie above the rest of the window.
void draw_close_and_tags(ui::Painter& p, float x) {
  const engine::Entity close = p.picture_button("newui_exit_00.OZT", {x + 13.0f, 392.0f, 36.0f, 29.0f}, std::nullopt, 7);
  p.commands.entity(close).insert(ui::Close{kPane}, CloseButton{});

  const engine::Entity tip = p.fill({x, 0.0f, 60.0f, 12.0f}, ui::rgb255(0, 0, 0, 180), 30);
  p.commands.entity(tip).insert(hidden_canvas_node(), CloseTip{});
  const engine::Entity text =
      p.plain_text(item_info::game_text_fmt(927, {"D"}), {x, 0.0f, 60.0f}, kWhiteText, ui::Justify::Centre, 31);
  p.commands.entity(text).insert(hidden_canvas_node(), CloseTip{});

  // The painter may return no picture, and then there is no box to mark; the name line below is
  // made regardless.
  if (const std::optional<engine::Entity> box = p.image("newui_Cursorid_wnd.OZJ", {x, 0.0f, 128.0f, 32.0f}, 30))
    p.commands.entity(*box).insert(hidden_canvas_node(), TagBox{});
  const engine::Entity name = p.plain_label("", {x, 0.0f, 128.0f}, kWhiteText, ui::Justify::Centre, 31);
  p.commands.entity(name).insert(hidden_canvas_node(), TagName{}, canvas::FontScale{2.0f});
}

// The two flags as last painted. They start empty, and an empty value equals neither true nor
// false, so the first run always paints.
struct DrawnFlags {
  std::optional<bool> level10;
  std::optional<bool> gm;
};

// Without the buffs resource the answer is no, which keeps the console button away.
bool hero_is_gm(engine::World& world) {
  const auto* buffs = world.get_resource<effects::Buffs>();
  return buffs && buffs->has(effects::kHeroNumber, kGmMark);
}

// Looks only at interactions that changed since the last run, so a button held down acts once and
// not on every run. The entities are collected first, which lets the callers change the world
// while they go through them.
template <class Marker>
std::vector<engine::Entity> pressed_with(engine::World& world) {
  std::vector<engine::Entity> out;
  for (auto [e, interaction, marker] :
       world.query<const engine::Interaction, const Marker>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) out.push_back(e);
  return out;
}

}  // namespace

// True for maps 18 to 23, both ends included, and for map 53; the D key does not work the window
// there.
bool castle_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

void toggle_command_window(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::KeyD)) return;
  // The key is ignored while chat is being typed or an NPC window is up, so a letter d in a
  // message does not open the window.
  if (const auto* typing = world.get_resource<canvas::Typing>();
      typing && (typing->chat_typing || typing->npc_window))
    return;
  if (const auto* menu = world.get_resource<menu::MenuOptions>(); menu && menu->menu_open) return;
  if (castle_map(player::walk_grid(world).map)) return;
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  panes.toggle_right(kPane);
}

// Paints only when something it shows has changed: the panes, the armed command, the page, the
// sidebar, or one of the two hero flags. Anything new that alters the look must be added to this
// test, or the window will show the old state until another change comes along.
void draw_command_window(engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  // Without stats the hero counts as below level 10, and Global Chat stays locked.
  const bool level10 = stats && stats->level >= 10;
  const bool gm = hero_is_gm(world);
  DrawnFlags& kept = world.local<DrawnFlags>();
  const bool inputs = world.resource_changed<ui::Panes>() || world.resource_changed<Armed>() ||
                      world.resource_changed<Page>() || world.resource_changed<sidebar::Sidebar>();
  if (!inputs && kept.level10 == level10 && kept.gm == gm) return;
  kept = {level10, gm};

  const ui::Panes& panes = world.resource<ui::Panes>();
  const ui::PaneEntry* entry = panes.find(kPane);
  // The pane is closed: the painter is begun for it and given nothing to paint, so none of the
  // window's parts are made.
  if (!entry) {
    // A command armed in the window goes with it; one armed from the fan waits for its player.
    if (const Armed& armed = world.resource<Armed>(); armed.active && !armed.from_fan) world.resource_mut<Armed>().active = false;
    ui::Painter::begin(world, engine::text::kDefaultFont, kPane);
    return;
  }
  DrawFacts f;
  f.x = entry->rect.x0;
  // The remainder keeps the page within the table whatever the resource holds.
  f.page = world.resource<Page>().page % kPageCount;
  f.armed = world.resource<Armed>();
  f.level10 = level10;
  f.gm = gm;
  if (const auto* side = world.get_resource<sidebar::Sidebar>()) f.side_view = side->open;
  f.panes = &panes;

  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kPane);
  draw_back(p, f.x);
  draw_tabs(p, f.x, f.page);
  draw_entries(p, f);
  draw_close_and_tags(p, f.x);
}

// Goes through the pressed buttons one marker at a time. The Wiki, Look up, side view, console and
// close buttons have no branch here, as their markers come from other modules or, for closing,
// from ui::Close.
void handle_command_buttons(engine::World& world) {
  for (engine::Entity e : pressed_with<PageTab>(world)) {
    const std::uint64_t page = world.get<PageTab>(e)->page;
    // A press on the open tab is skipped so that Page is not written, which would count as a
    // change and paint the window for nothing.
    if (page == world.resource<Page>().page || page >= kPageCount) continue;
    ORV_LOG(info, kLog, "cmdwin: tab {}", page_name(page));
    world.resource_mut<Page>().page = page;
  }
  for (engine::Entity e : pressed_with<CmdButton>(world)) {
    const CommandKind command = world.get<CmdButton>(e)->command;
    const Armed& armed = world.resource<Armed>();
    // Pressing the command that is already armed leaves it untouched, so one armed from the fan
    // keeps its from_fan mark and still outlives the window.
    if (armed.active && armed.command == command) continue;
    world.resource_mut<Armed>() = Armed{true, command, false};
  }
  for (engine::Entity e : pressed_with<CommandsButton>(world)) {
    (void)e;
    ORV_LOG(info, kLog, "cmdwin: Commands and shortcuts guide");
    wiki::open_wiki_target(wiki::GuidePage{"guide-commands-and-keys.html"}, i18n::tr("cmdwin.commands_and_shortcuts"),
                           world.init_resource<chat::ChatLog>());
  }
  for (engine::Entity e : pressed_with<RulesButton>(world)) {
    (void)e;
    ORV_LOG(info, kLog, "cmdwin: Party Rules");
    // Opening the rules, like opening the chat below, drops the armed command; switching tabs or
    // opening the guide keeps it.
    world.resource_mut<Armed>().active = false;
    party::toggle_party_rules(world.resource_mut<ui::Panes>(), kPane);
  }
  for (engine::Entity e : pressed_with<ChatButton>(world)) {
    (void)e;
    ORV_LOG(info, kLog, "cmdwin: {}", i18n::tr("cmdwin.global_chat"));
    world.resource_mut<Armed>().active = false;
    world.write(ui::Social{ui::SocialAction::Chat});
  }
}

// Lists the areas that can be looked up, as edges and not as position and size: with the window at
// x = 450 the first tab spans 462 to 518. The hero's level plays no part, so a locked Global Chat
// can still be looked up. Both tab arrays are indexed up to kPageCount and must grow with it.
std::vector<Spot> command_spots(std::uint64_t page, float x) {
  std::vector<Spot> spots;
  constexpr std::string_view kTabPages[] = {"guide-command-window.html#player-tab", "guide-command-window.html#social-tab",
                                            "guide-command-window.html#tools-tab"};
  constexpr std::string_view kTabLabels[] = {"Player tab", "Social tab", "Tools tab"};
  for (std::uint64_t i = 0; i < kPageCount; ++i) {
    const float tx = x + 12.0f + 56.0f * static_cast<float>(i);
    spots.push_back({{tx, 33.0f, tx + 56.0f, 55.0f}, kTabPages[i], std::string(kTabLabels[i])});
  }
  const float ex = x + kEntryX;
  for (const PageEntry& e : page_entries(page)) {
    const canvas::Virt rect{ex, e.y, ex + kEntryWidth, e.y + kEntryHeight};
    switch (e.kind) {
      case EntryKind::Command: {
        const CommandRow& row = command_row(e.command);
        spots.push_back({rect, row.wiki_page, std::string(i18n::tr(row.look_up_key))});
        break;
      }
      case EntryKind::GlobalChat:
        spots.push_back({rect, "guide-command-window.html#global-chat", std::string(i18n::tr("cmdwin.global_chat"))});
        break;
      case EntryKind::WikiLookUp:
        spots.push_back({{ex, e.y, ex + 52.0f, e.y + kEntryHeight}, "guide-command-window.html#wiki-and-look-up",
                         std::string(i18n::tr("cmdwin.wiki"))});
        spots.push_back({{x + 97.0f, e.y, x + 149.0f, e.y + kEntryHeight}, "guide-command-window.html#wiki-and-look-up",
                         std::string(i18n::tr("cmdwin.look_up"))});
        break;
      case EntryKind::Commands:
        spots.push_back({rect, "guide-commands-and-keys.html", std::string(i18n::tr("cmdwin.commands"))});
        break;
      case EntryKind::SideView:
        if (e.view == 0)
          spots.push_back({rect, "guide-in-game-tools.html#hunting-tracker", std::string(i18n::tr("cmdwin.hunting_tracker"))});
        else
          spots.push_back({rect, "guide-in-game-tools.html#target-info", std::string(i18n::tr("cmdwin.target_info"))});
        break;
      case EntryKind::PartyRules:
        spots.push_back({rect, "guide-party-rules.html", std::string(i18n::tr("party.party_rules"))});
        break;
    }
  }
  // The close button's place as edges: 13 + 36 = 49 across and 392 + 29 = 421 down.
  spots.push_back({{x + 13.0f, 392.0f, x + 49.0f, 421.0f}, "guide-command-window.html",
                   std::string(i18n::tr("cmdwin.command_window"))});
  return spots;
}

// Finds the area under the pointer while look-up is on and the window is open. It reports on every
// run, with an empty spot when nothing is hit, so an earlier spot does not linger after the
// pointer moves off or the window closes.
void command_look_up_spots(engine::World& world) {
  const auto* lookup = world.get_resource<web::Lookup>();
  const ui::PaneEntry* entry = world.resource<ui::Panes>().find(kPane);
  const std::optional<ui::CanvasPoint> at = ui::pointer_canvas_pos(world);
  std::optional<Spot> hit;
  if (lookup && lookup->on && entry && at) {
    for (Spot& s : command_spots(world.resource<Page>().page % kPageCount, entry->rect.x0)) {
      // Both edges count as inside, and the first match wins. With the window at x = 0, a pointer
      // at 68 touches the first tab (12 to 68) and the second (68 to 124), and gets the first.
      if (s.rect.x0 <= at->x && at->x <= s.rect.x1 && s.rect.y0 <= at->y && at->y <= s.rect.y1) {
        hit = std::move(s);
        break;
      }
    }
  }
  std::optional<web::Spot> spot;
  if (hit) spot = web::Spot{hit->label, web::GuidePage{std::string(hit->page)}, {hit->rect.x0, hit->rect.y0, hit->rect.x1, hit->rect.y1}};
  web::put_spot(world, "command", std::move(spot));
}

// False when the window is closed or the pointer has no canvas position. complete_armed_command
// relies on it to hide the command cursor over the window and to leave touches there to the
// buttons.
bool pointer_over_command_window(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const ui::PaneEntry* entry = panes ? panes->find(kPane) : nullptr;
  if (!entry) return false;
  const std::optional<ui::CanvasPoint> at = ui::pointer_canvas_pos(world);
  return at && entry->rect.x0 <= at->x && at->x <= entry->rect.x1 && entry->rect.y0 <= at->y && at->y <= entry->rect.y1;
}

}  // namespace orv::cmdwin
