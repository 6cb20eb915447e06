// The quest window ("quest", T): the current quest of the hero's class chain with the dialog page
// that fits its state and a status text, on three tabs.
#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "item_info/game_text.hpp"
#include "menu/key_block.hpp"
#include "net/server.hpp"
#include "npc/choice.hpp"
#include "npc/window_art.hpp"
#include "quest/log_target.hpp"
#include "quest/quest_systems.hpp"
#include "shell/content.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "windows/panels/side_column.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <algorithm>
#include <string_view>

namespace orv::quest {
namespace {

constexpr std::string_view kQuestPane = "quest";
// The content tier that opens the quests from number 4 on; while it is off, current_quest stops
// before them.
constexpr std::uint8_t kThirdClassTier = 6;

// Without Stats the code is 0, which current_quest takes as base class 0. A missing Hero is
// replaced by a default one, so the class code in Stats still passes through the same function.
std::uint8_t hero_code(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  if (!stats) return 0;
  static const windows::Hero kNoHero;
  const auto* hero = world.get_resource<windows::Hero>();
  return windows::hero_class_code(hero ? *hero : kNoHero, stats->name, stats->class_code);
}

// What the window shows; it is rebuilt when this changes as the rule says.
struct Shown {
  float x = 0.0f;
  std::uint8_t tab = 0;
  std::uint8_t kind = 2;  // 0 no quest, 1 a quest, 2 not open
  std::size_t quest = 0;
  std::int16_t dialog = 0;
  std::uint32_t status = 0;
};

// Paints one snapshot and decides nothing about when to rebuild; draw_quest_window does that. The
// painter is begun for a closed window as well, but nothing is painted then. With no quest (kind
// 0) the frame and the tabs still appear, and tab 1 stays without its quest text.
void draw(engine::World& world, const Shown& s) {
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kQuestPane);
  if (s.kind == 2) return;
  const float x = s.x;
  npc::message_back(p, {x, 0.0f, 190.0f, 429.0f}, "");
  p.text(item_info::game_text(1140), {x, 12.0f, 190.0f}, ui::rgb255(230, 230, 230), ui::Justify::Centre, 6);
  p.image("Quest_tab01.OZT", {x + 10.0f, 27.0f, 166.0f, 22.0f}, 6);
  // The highlight moves 47 units per tab, which puts it at the label offsets 10, 57 and 104 of the
  // table below.
  p.image("Quest_tab02.OZT", {x + 10.0f + 47.0f * s.tab, 27.0f, 48.0f, 22.0f}, 7);
  struct Tab {
    float dx, w;
    std::uint32_t text;
  };
  const Tab tabs[] = {{10.0f, 48.0f, 1140}, {57.0f, 48.0f, 2821}, {104.0f, 72.0f, 2824}};
  for (std::uint8_t i = 0; i < 3; ++i) {
    const bool selected = i == s.tab;
    p.text(item_info::game_text(tabs[i].text), {x + tabs[i].dx, selected ? 35.0f : 36.0f, tabs[i].w},
           selected ? engine::colors::white : ui::rgb255(181, 181, 181), ui::Justify::Centre, 8);
    // The first two tabs get a transparent button on top, tagged with the tab number that
    // quest_tab_clicks reads. The third has a label only.
    if (i < 2) {
      const engine::Entity area = p.fill({x + tabs[i].dx, 27.0f, 48.0f, 22.0f}, engine::colors::transparent, 8);
      p.commands.entity(area).insert(engine::Button{}, TabButton{i}, ui::Clicks{});
    }
  }
  // Wraps a game text at 140 units and draws at most two lines, 18 apart; further lines are
  // dropped.
  const auto two_lines = [&](std::uint32_t text, float y) {
    const std::vector<std::string> lines = canvas::wrap_text(item_info::game_text(text), canvas::WrapFont::Bold, 140.0f);
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i)
      p.text(lines[i], {x + 23.0f, y + 18.0f * static_cast<float>(i), 150.0f}, ui::rgb255(255, 255, 0), ui::Justify::Left, 7);
  };
  if (s.tab == 0) {
    p.image("newui_myquest_Line.OZT", {x, 160.0f, 188.0f, 21.0f}, 6);
    two_lines(2825, 96.0f);
    p.image_part("Quest_Bt_open.OZT", {x + 50.0f, 392.0f, 36.0f, 29.0f}, {0.0f, 0.0f, 36.0f, 29.0f}, 7);
    p.image_part("Quest_Bt_cast.OZT", {x + 87.0f, 392.0f, 36.0f, 29.0f}, {0.0f, 0.0f, 36.0f, 29.0f}, 7);
  } else {
    p.image("newui_myquest_Line.OZT", {x, 182.0f, 188.0f, 21.0f}, 6);
  }
  // The kind check also guards the index below: quest is set only together with kind 1, from a
  // result of current_quest, which stays under the table's size.
  if (s.tab == 1 && s.kind == 1) {
    const std::vector<QuestDef>& table = quest_table();
    p.text(table[s.quest].name, {x, 58.0f, 190.0f}, ui::rgb255(36, 242, 252), ui::Justify::Centre, 7);
    const std::vector<std::string> lines = npc::wrap_words(read_quest_record(s.dialog).text, 37);
    // Seven lines at most: the last one starts at 172, just above the divider at 182.
    for (std::size_t k = 0; k < std::min<std::size_t>(lines.size(), 7); ++k)
      p.text(lines[k], {x, 76.0f + 16.0f * static_cast<float>(k), 190.0f}, engine::colors::white, ui::Justify::Centre, 7);
    two_lines(s.status, 283.0f);
  }
  npc::exit_button(p, x, kQuestPane, 7);
}

}  // namespace

// Walks the class's chain to the first quest that is not complete. The base class is the code
// divided by four; bases 3 and 4 begin at quest 4, the others at 0. For base 0 with seven quests,
// third-class content on and quests 0 to 2 complete, the walk skips 3 and stops at 4. With that
// content off it ends at 4 as well, but the limit below brings it back to 2, so the window stays
// on the last finished quest.
std::optional<std::size_t> current_quest(std::size_t table_size, std::uint8_t class_code, std::span<const std::uint8_t> states,
                                         std::uint8_t highest_quest, bool third_class_content) {
  // r is the end of the usable range, one past its last quest. Without third-class content it is
  // at most 4, so bases 3 and 4 get no quest at all.
  const std::size_t r = third_class_content ? table_size : std::min<std::size_t>(table_size, 4);
  const std::uint32_t base = class_code / 4u;
  const std::size_t first = base == 3 || base == 4 ? 4 : 0;
  if (first >= r) return std::nullopt;
  std::size_t n = first;
  if (base == 0 || base == 2) {
    while (n < r) {
      // Quest 3 is not in the chain of bases 0 and 2, so the walk passes it whatever its state;
      // otherwise an unfinished 3 would block everything after it.
      if (n == 3) {
        ++n;
        continue;
      }
      if (state_of(states, n) != kComplete) break;
      ++n;
    }
  } else {
    while (n < r && state_of(states, n) == kComplete) ++n;
  }
  // No underflow here: r is greater than first once the early return is passed.
  std::size_t last = r - 1;
  if ((base == 0 || base == 2) && last == 3) last = 2;
  // A higher quest named by the server moves the window ahead of the walk, but not past the last
  // usable quest.
  return std::min(last, std::max(n, std::size_t{highest_quest}));
}

void quest_window_key(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  // just_pressed holds only for the press itself, so keeping T down toggles the window once.
  if (!keys || !keys->just_pressed(engine::KeyCode::KeyT) || menu::hot_keys_held(world)) return;
  auto* panes = world.get_resource_mut<ui::Panes>();
  auto* open = world.get_resource_mut<windows::Open>();
  if (panes && open) windows::toggle_quest_pane(*panes, *open);
}

// Does two jobs in order: it moves or closes the pane when the character window opens or closes,
// then compares the pane with quest_window_shown to find the moment it went away. Since the second
// part looks only at the result, the server is told once per close, whichever way the pane was
// closed.
void quest_window_close(engine::World& world) {
  struct Seen {
    bool fixed = false;
  };
  Seen& seen = world.local<Seen>();
  const auto* open = world.get_resource<windows::Open>();
  const auto* panes = world.get_resource<ui::Panes>();
  const bool fixed = open && open->character_open;
  if (panes && panes->is_open(kQuestPane) && fixed != seen.fixed) {
    ui::Panes& p = world.resource_mut<ui::Panes>();
    if (fixed) {
      windows::place_quest_pane(p, true);
    } else if (const auto rect = p.rect_of(kQuestPane); rect && rect->x0 == 260.0f) {
      // Closing the character window takes the quest pane along only if it stands at x 260;
      // anywhere else it stays open.
      p.close(kQuestPane);
    }
  }
  // Recorded on every run, even with the pane closed, so only a switch that happens while the pane
  // is up has an effect. Opening the quest window beside an already open character window triggers
  // nothing here.
  seen.fixed = fixed;
  // Asked again after the block above, which may have just closed the pane; the close is then
  // reported in the same run.
  const bool listed = panes && panes->is_open(kQuestPane);
  const Quests* q = world.get_resource<Quests>();
  if (!q) return;
  if (listed && !q->quest_window_shown) {
    world.resource_mut<Quests>().quest_window_shown = true;
  } else if (!listed && q->quest_window_shown) {
    world.resource_mut<Quests>().quest_window_shown = false;
    ORV_LOG(info, kLog, "quests: window closed");
    if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, net::Packet{0xC1, 0x03, 0x31});
  }
}

// If several tabs report a press in one run, the last one read wins. Pressing the current tab
// changes nothing and logs nothing.
void quest_tab_clicks(engine::World& world) {
  std::optional<std::uint8_t> pressed;
  for (auto [e, tab, state] : world.query<const TabButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed = tab.tab;
  const Quests* q = world.get_resource<Quests>();
  if (!pressed || !q || q->tab == *pressed) return;
  world.resource_mut<Quests>().tab = *pressed;
  ORV_LOG(info, kLog, "quest: tab {}", *pressed);
}

// Works out on every run what the window should show and redraws only if that differs from the
// last snapshot. A new field in Shown that affects the picture must also join the comparison
// below, or its changes will not appear.
void draw_quest_window(engine::World& world) {
  struct Built {
    bool once = false;
    Shown last;
  };
  Built& built = world.local<Built>();
  const Quests* q = world.get_resource<Quests>();
  const auto* panes = world.get_resource<ui::Panes>();
  if (!q) return;
  // A fresh Shown has kind 2, so a pane without a rectangle counts as closed with no further step.
  Shown now;
  now.tab = q->tab;
  const auto rect = panes ? panes->rect_of(kQuestPane) : std::nullopt;
  if (rect) {
    now.x = rect->x0;
    const std::vector<QuestDef>& table = quest_table();
    const auto quest = current_quest(table.size(), hero_code(world), q->states, q->highest_quest,
                                     shell::content_enabled(kThirdClassTier));
    now.kind = quest ? 1 : 0;
    if (quest) {
      now.quest = *quest;
      const Page page = choose_dialog(table, *quest, hero_facts(world, *q), false);
      now.dialog = page.dialog;
      // The status is a game text number: 930 for a quest not started, 931 for an active one, 932
      // for any other page kind.
      now.status = page.kind == PageKind::NotStarted ? 930 : page.kind == PageKind::Active ? 931 : 932;
    }
  }
  const Shown& last = built.last;  // "not open" before the first build
  // Two closed snapshots end here, before the log line, so a tab change behind a closed window is
  // neither drawn nor logged.
  if (now.kind == 2 && last.kind == 2) return;
  // Quest fields are compared only when both snapshots hold a quest; two without one need only the
  // same kind. Accepting the shown quest turns the status from 930 to 931 and so forces a redraw.
  // The x position counts because everything is painted relative to it.
  if (built.once && now.x == last.x && now.tab == last.tab &&
      ((last.kind == 1 && now.kind == 1 && now.quest == last.quest && now.dialog == last.dialog && now.status == last.status) ||
       (last.kind != 1 && now.kind != 1 && last.kind == now.kind)))
    return;
  // Told on the first build and whenever the tab differs from the last build's, a close included.
  if (!(built.once && last.tab == now.tab)) ORV_LOG(info, kLog, "quest: window on tab {}", now.tab);
  built = {true, now};
  draw(world, now);
}

}  // namespace orv::quest
