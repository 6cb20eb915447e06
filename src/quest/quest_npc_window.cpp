// The quest NPC window ("quest npc"): the dialog pages of the quest the NPC gives, the numbered
// answers, and by the quest's state its requirements with the proceed button or its pelk cost.
#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "monsters/monster_info.hpp"
#include "npc/choice.hpp"
#include "npc/talk.hpp"
#include "npc/window_art.hpp"
#include "quest/log_target.hpp"
#include "quest/quest_systems.hpp"
#include "trade_core/prices.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace orv::quest {
namespace {

constexpr std::string_view kNpcWindowPane = "quest npc";
// Also the colour quest_answers gives an answer line again once the pointer has left it.
constexpr engine::Color kAnswerColour = ui::rgb255(223, 191, 103);

// Without a Panes resource the window counts as not open.
bool pane_listed(const engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  return panes && panes->is_open(kNpcWindowPane);
}

// Empty while no talk is open. The name is also part of the redraw key in draw_quest_npc_window,
// so a new talk partner repaints the window.
std::string npc_name(const engine::World& world) {
  const auto* open = world.get_resource<windows::Open>();
  return open && open->talk ? open->talk->name : std::string();
}

// dialogs[0] is the page choose_dialog gives for a quest that is not started and whose conditions
// all pass.
bool is_offer_of_any_act(const QuestDef& quest, std::int16_t page) {
  return std::any_of(quest.acts.begin(), quest.acts.end(), [&](const QuestAct& a) { return a.dialogs[0] == page; });
}

// The cast is the one choose_dialog applies to a failing condition's dialog, so both sides compare
// in the same type.
bool is_failure_dialog(const QuestDef& quest, std::int16_t page) {
  return std::any_of(quest.conditions.begin(), quest.conditions.end(),
                     [&](const QuestCondition& c) { return static_cast<std::int16_t>(c.dialog) == page; });
}

// One pick of an answer; false when no further picks are handled this frame.
bool pick(engine::World& world, const DialogAnswer& answer) {
  ORV_LOG(info, kLog, "quests: answer code {} link {}", answer.code, answer.link);
  Quests& q = world.resource_mut<Quests>();
  const std::vector<QuestDef>& table = quest_table();
  const std::uint8_t quest = q.npc_quest;
  // Code 1 asks for the quest: a not started quest is checked against its conditions first, and
  // the request goes out only when none of them fails.
  if (answer.code == 1) {
    // The pelk cost counts here, while the page shown on opening was chosen without it. A hero
    // short of pelk therefore sees the offer first and learns of the shortage on answering.
    const Page page = choose_dialog(table, quest, hero_facts(world, q), true);
    // The size test must come first: the branch after this one indexes the table with the same
    // quest number.
    if (quest >= table.size() || page.kind != PageKind::NotStarted) {
      if (!q.refused) send_proceed(world, quest);
    } else if (is_failure_dialog(table[quest], page.dialog)) {
      // Returning here keeps the failure page; going on to the end would let the answer's link
      // replace it.
      q.dialog = page.dialog;
      return true;
    } else if (!q.refused) {
      send_proceed(world, quest);
    }
  } else if (answer.code == 2) {
    // Only the pane is closed here. quest_npc_window_follows_talk then finds the talk open without
    // its pane, ends the talk and clears the flag.
    if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close(kNpcWindowPane);
    return false;
  } else if (answer.code == 3) {
    if (!q.refused) send_proceed(world, quest);
  }
  // A link of 1 or more turns to that page, also after a request was sent above; a lower link
  // leaves the page as it is.
  if (answer.link >= 1) world.resource_mut<Quests>().dialog = static_cast<std::int16_t>(answer.link);
  return true;
}

std::string pelk_line(std::uint32_t amount) { return trade::format_thousands(amount); }

// Each limit belongs to the colour above it: 99999 is still pale yellow, 100000 is green, 1000000
// orange and 10000000 red.
engine::Color pelk_colour(std::uint32_t amount) {
  if (amount < 100000) return ui::rgb255(255, 220, 150);
  if (amount < 1000000) return ui::rgb255(0, 201, 24);
  if (amount < 10000000) return ui::rgb255(255, 150, 0);
  return ui::rgb255(255, 0, 0);
}

// Quotes become blanks before the trimming, so quotes around a name vanish: 'Find it' in quotes
// has its first letter at 1 and its last at 7, and substr(1, 7) gives the bare words. A name of
// blanks or quotes alone gives an empty string.
std::string trimmed_quest_name(std::string name) {
  std::replace(name.begin(), name.end(), '\'', ' ');
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Counts entries, not stack sizes, with the same slot range and the same match of index, group and
// level as requirement_met. The two must stay alike, or the rows and the chosen page would
// disagree. No inventory counts as 0.
std::uint32_t bag_count(const inventory::Inventory* inventory, const QuestAct& act) {
  std::uint32_t n = 0;
  if (inventory)
    for (const auto& [slot, item] : inventory->items)
      if (slot >= windows::kBagFirst && slot <= windows::kExpansionLast && item.index == act.number && item.group == act.group &&
          item.level == act.item_level)
        ++n;
  return n;
}

// A monster without an entry has 0 kills.
std::uint32_t kills_of(const Quests& q, std::uint32_t monster) {
  for (const auto& [m, k] : q.kills)
    if (m == monster) return k;
  return 0;
}

// Paints the whole window with its left edge at x and returns the item pictures it wants; the
// caller hands those over, since they live in a resource shared with other panes.
std::vector<windows::Picture> draw(engine::World& world, const Quests& q, float x) {
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kNpcWindowPane);
  std::vector<windows::Picture> pictures;
  const std::vector<QuestDef>& table = quest_table();
  static const QuestDef kEmpty;
  // A quest number beyond the table draws as an empty quest, without name or acts, instead of
  // reading past the end.
  const QuestDef& quest = q.npc_quest < table.size() ? table[q.npc_quest] : kEmpty;
  // A quest without a stored state is drawn as state 0.
  const std::uint8_t state = state_of(q.states, q.npc_quest).value_or(0);
  const QuestDialog dialog = read_quest_record(q.dialog.value_or(-1));

  npc::message_back(p, {x, 0.0f, 190.0f, 429.0f}, "");
  p.text(npc_name(world), {x, 16.0f, 190.0f}, ui::rgb255(150, 255, 240), ui::Justify::Centre, 6);
  p.text(trimmed_quest_name(quest.name), {x, 29.0f, 190.0f}, ui::rgb255(200, 220, 255), ui::Justify::Centre, 6);

  const std::vector<std::string> text_lines = npc::wrap_words(dialog.text, 38);
  struct AnswerLine {
    std::string text;
    std::optional<DialogAnswer> answer;
  };
  std::vector<AnswerLine> answers;
  // Only the first wrapped line of an answer is shown. The printed number is the position plus
  // one, which is how quest_answers maps a digit key back to the answer.
  for (std::size_t k = 0; k < dialog.answers.size(); ++k)
    answers.push_back({std::to_string(k + 1) + ") " + npc::wrap_words(dialog.answers[k].text, 38).front(), dialog.answers[k]});
  // A page without answers still shows one line, but it carries no answer and so gets no button
  // below.
  if (answers.empty()) answers.push_back({"1) " + item_info::game_text(609), std::nullopt});
  // Lines are 18 high, so each one moves the start up by 9 and the block stays centred on 129.
  // With three text lines and two answers, y starts at (7 - 5) * 9 + 66 = 84 and the block ends at
  // 174.
  float y = (7.0f - static_cast<float>(answers.size() + text_lines.size())) * 9.0f + 66.0f;
  for (const std::string& line : text_lines) {
    p.text(line, {x, y, 190.0f}, ui::rgb255(255, 230, 210), ui::Justify::Centre, 6);
    y += 18.0f;
  }
  // Only an active quest keeps its answers right under the text, because its requirement rows
  // begin at 244. Otherwise the answers start below the dividing line at 220.
  if (state != kActive) y = 250.0f;
  for (const AnswerLine& a : answers) {
    const engine::Entity line = p.text(a.text, {x, y, 190.0f}, kAnswerColour, ui::Justify::Centre, 7);
    // Reply carries the link and code that quest_answers reads back when the line is pressed.
    if (a.answer) p.commands.entity(line).insert(engine::Button{}, Reply{a.answer->link, a.answer->code}, ui::Clicks{});
    y += 18.0f;
  }
  p.image("newui_myquest_Line.OZT", {x + 1.0f, 220.0f, 188.0f, 21.0f}, 6);

  if (state == kActive) {
    p.image("newui_myquest_Line.OZT", {x + 1.0f, 325.0f, 188.0f, 21.0f}, 6);
    const auto* stats = world.get_resource<canvas::Stats>();
    // A class code of 0, or no stats, falls back to index 0. Without the test the subtraction
    // would give a huge unsigned index, for which class_acts returns nothing.
    const std::uint32_t class_index = stats && stats->class_code > 0 ? stats->class_code - 1 : 0;
    const auto* inventory = world.get_resource<inventory::Inventory>();
    bool all_met = true;
    std::size_t k = 0;
    for (const QuestAct* act : class_acts(quest, class_index)) {
      // Rows stand 32 apart: 244, 276, 308. A fourth would fall below the line drawn at 325.
      const float row = 244.0f + 32.0f * static_cast<float>(k++);
      bool met = false;
      std::string text;
      float tx = x + 60.0f;
      if (act->kind == 2) {
        const auto info = monsters::monster_info(act->number);
        // A monster without a known name is shown by its number.
        const std::string name = info && !info->name.empty() ? std::string(info->name) : std::to_string(act->number);
        const std::uint32_t kills = kills_of(q, act->number);
        met = kills >= act->count;
        text = name + " x " + std::to_string(kills) + "/" + std::to_string(act->count);
        tx = x + 50.0f;
      } else {
        items::Item item;
        item.index = act->number;
        item.group = act->group;
        item.level = act->item_level;
        // The colour of the row tells whether enough are held; the text gives only the wanted
        // count.
        met = bag_count(inventory, *act) >= act->count;
        text = items::item_name(item) + " x " + std::to_string(act->count);
        // The pane name in the entry lets hand_over_pictures tell this window's pictures from
        // those of other panes.
        pictures.push_back({item, kNpcWindowPane, x + 30.0f, row - 9.0f, x + 50.0f, row + 18.0f});
      }
      all_met &= met;
      p.text(text, {tx, row, 130.0f}, met ? ui::rgb255(255, 204, 26) : ui::rgb255(255, 51, 26), ui::Justify::Left, 6);
    }
    const engine::Entity proceed = npc::labelled_button(p, item_info::game_text(699), {x + 41.0f, 355.0f, 108.0f}, 7);
    // ProceedButton is what quest_proceed_clicks looks for, so a button without it sends nothing.
    if (all_met && !q.refused) {
      p.commands.entity(proceed).insert(ProceedButton{q.npc_quest}, ui::Clicks{});
    } else {
      // The greying is queued with the painter's commands rather than done at once, as it needs
      // the button entity and its image to exist. get_mut may still find no image, hence the test.
      p.commands.push([proceed](engine::World& w) {
        if (auto* img = w.get_mut<engine::ImageNode>(proceed)) img->color = ui::rgb255(102, 102, 102);
        w.remove<engine::Interaction>(proceed);
      });
    }
  } else if (state != kComplete) {
    p.image("newui_item_money2.OZT", {x + 11.0f, 361.0f, 170.0f, 24.0f}, 6);
    p.text(item_info::game_text(936), {x + 20.0f, 368.0f, 60.0f}, ui::rgb255(255, 220, 150), ui::Justify::Left, 7);
    p.text(pelk_line(quest.pelk_cost), {x + 70.0f, 368.0f, 100.0f}, pelk_colour(quest.pelk_cost), ui::Justify::Right, 7);
  }
  npc::exit_button(p, x, kNpcWindowPane, 7);
  return pictures;
}

// Replaces this pane's entries in the shared list and keeps those of other panes. An empty list
// thus takes this window's pictures away.
void hand_over_pictures(engine::World& world, std::vector<windows::Picture> mine) {
  windows::Pictures& held = world.init_resource<windows::Pictures>();
  windows::Pictures next;
  for (const windows::Picture& pic : held.entries)
    if (pic.pane != kNpcWindowPane) next.entries.push_back(pic);
  for (windows::Picture& pic : mine) next.entries.push_back(std::move(pic));
  // An unchanged list is neither logged nor written again.
  if (next == held) return;
  ORV_LOG(info, kLog, "quest: {} wanted item pictures", next.entries.size());
  held = std::move(next);
}

}  // namespace

// Either side may end first. With the talk gone the pane is closed; with the pane gone the talk is
// ended.
void quest_npc_window_follows_talk(engine::World& world) {
  const Quests* quests = world.get_resource<Quests>();
  const windows::Open* open = world.get_resource<windows::Open>();
  if (!quests || !quests->npc_window_open || !open) return;
  const bool listed = pane_listed(world);
  if (!open->talk) {
    if (listed) world.resource_mut<ui::Panes>().close(kNpcWindowPane);
    world.resource_mut<Quests>().npc_window_open = false;
  } else if (!listed) {
    // Clearing the flag makes the next run return early, so the talk is ended once and not on each
    // frame.
    world.resource_mut<Quests>().npc_window_open = false;
    npc::end_npc_talk(world.resource_mut<windows::Open>(), world.get_resource<net::Server>());
  }
}

void quest_answer_keys(engine::World& world) {
  const Quests* quests = world.get_resource<Quests>();
  if (!quests || !quests->npc_window_open || !quests->dialog || !pane_listed(world)) return;
  const std::optional<std::uint8_t> digit = npc::choice_key_pressed(world);
  // An empty result is stored too, so an old digit does not linger; an equal value is not written
  // again.
  if (quests->pending_answer != digit) world.resource_mut<Quests>().pending_answer = digit;
}

// Chooses the first page when none is set, then gathers this frame's key and mouse picks and
// applies them in that order.
void quest_answers(engine::World& world) {
  const Quests* seen = world.get_resource<Quests>();
  if (!seen || !seen->npc_window_open) return;
  // An empty dialog is the request to choose a page anew; open_npc_window and result_packet make
  // it by resetting the field.
  if (!seen->dialog) {
    Quests& q = world.resource_mut<Quests>();
    const std::vector<QuestDef>& table = quest_table();
    Page page = choose_dialog(table, q.npc_quest, hero_facts(world, q), false);
    const bool not_started = q.npc_quest >= table.size() || page.kind == PageKind::NotStarted;
    // A refused quest does not show its offer page. A page that names a failing condition is kept,
    // unless it is also an offer page.
    if (not_started && q.refused && q.npc_quest < table.size() && is_offer_of_any_act(table[q.npc_quest], page.dialog))
      page.dialog = 73;
    ORV_LOG(info, kLog, "quests: npc window quest {} page {}", q.npc_quest, page.dialog);
    q.dialog = page.dialog;
  }
  // Read after the page was chosen, so a digit picks from the answers of the current page.
  const QuestDialog shown = read_quest_record(world.resource<Quests>().dialog.value_or(-1));
  std::vector<DialogAnswer> picks;
  if (const auto pending = world.resource<Quests>().pending_answer) {
    // Taken once: the digit is cleared even when it matches no answer. Digit 1 picks answers[0]; 0
    // or a number past the last answer is dropped.
    world.resource_mut<Quests>().pending_answer.reset();
    if (*pending >= 1 && *pending <= shown.answers.size()) picks.push_back(shown.answers[*pending - 1]);
  }
  // Changes are collected during the query and applied after it, because a pick alters the world.
  std::vector<std::pair<engine::Entity, bool>> lit;
  for (auto [e, reply, state] : world.query<const Reply, const engine::Interaction>(engine::Changed<engine::Interaction>{})) {
    // The Changed filter makes a press count when it begins, not on each frame it is held.
    if (state == engine::Interaction::Pressed) picks.push_back({{}, reply.link, reply.code});
    lit.emplace_back(e, state != engine::Interaction::None);
  }
  // A pick may close the window under the press: held on, it stays the window's, not a walk.
  if (!picks.empty())
    if (auto* asks = world.get_resource_mut<ui::Asks>()) asks->swallow = true;
  // All picks use the answers read above, even when an earlier one turned the page; a pick that
  // closes the window drops the rest.
  for (const DialogAnswer& a : picks)
    if (!pick(world, a)) break;
  for (const auto& [e, on] : lit)
    if (auto* colour = world.get_mut<engine::TextColor>(e)) colour->color = on ? engine::colors::white : kAnswerColour;
}

// Repaints only when something in the key differs from the last painting: the window's left edge,
// the quest state, the items held or the NPC's name.
void draw_quest_npc_window(engine::World& world) {
  using Key = std::tuple<std::optional<float>, Quests, std::map<std::uint8_t, items::Item>, std::string>;
  std::optional<Key>& drawn = world.local<std::optional<Key>>();
  const Quests* q = world.get_resource<Quests>();
  const auto* panes = world.get_resource<ui::Panes>();
  if (!q) return;
  const auto rect = panes ? panes->rect_of(kNpcWindowPane) : std::nullopt;
  const auto* inventory = world.get_resource<inventory::Inventory>();
  Key key{rect ? std::optional<float>(rect->x0) : std::nullopt, *q, inventory ? inventory->items : decltype(inventory->items){},
          npc_name(world)};
  // The pending digit is not visible in the window, so it must not cause a repaint.
  std::get<1>(key).pending_answer.reset();
  if (drawn == key) return;
  drawn = key;
  std::vector<windows::Picture> pictures;
  // When the window is not up, a painter is begun for the pane with nothing drawn, and the empty
  // picture list clears the pictures too.
  if (rect && q->npc_window_open) pictures = draw(world, *q, rect->x0);
  else ui::Painter::begin(world, npc::bold_font(world), kNpcWindowPane);
  hand_over_pictures(world, std::move(pictures));
}

// Sends the request for the quest stored in the button when it was drawn; the presses are gathered
// before anything is sent.
void quest_proceed_clicks(engine::World& world) {
  std::vector<std::uint8_t> pressed;
  for (auto [e, button, state] : world.query<const ProceedButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(button.quest);
  if (!pressed.empty())
    if (auto* asks = world.get_resource_mut<ui::Asks>()) asks->swallow = true;
  for (std::uint8_t quest : pressed) send_proceed(world, quest);
}

}  // namespace orv::quest
