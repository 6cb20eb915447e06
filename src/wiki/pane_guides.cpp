/*
 * Answers which guide or monster page belongs to a canvas point over the interface. pane_spot_at
 * tries the open panes against a fixed table, then falls back on the docked windows, whose
 * rectangles window_column_spots derives from the dock layout. That layout comes in two forms,
 * slots or columns, and npc_side names the NPC-side window for both. Nothing is stored between
 * calls; the answer depends on the panes and windows passed in and on the text table.
 */
#include "wiki/pane_guides.hpp"

#include "i18n/text_table.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_queries.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace orv::wiki {
namespace {

// The views point at string literals, so rows can be copied freely. The pane field must equal the
// name the pane is registered under; the label is shown as written, without the text table.
struct PaneGuide {
  std::string_view pane, label, page;
};
// The row count is part of the type: one row more fails to compile until it is raised, and a count
// set too high leaves rows with an empty pane name at the end.
constexpr std::array<PaneGuide, 21> kPaneGuides{{
    {"party", "Party", "guide-party-pk-and-commands.html#party"},
    {"party_rules", "Party Rules", "guide-party-rules.html"},
    {"map", "Live map", "guide-live-map.html"},
    {"helper", "Tarn Helper", "guide-tarn-helper.html"},
    {"command", "Command Window", "guide-command-window.html"},
    {"sidebar xp", "Hunting Tracker", "guide-in-game-tools.html#hunting-tracker"},
    {"sidebar target", "Target Info", "guide-in-game-tools.html#target-info"},
    {"sidebar settings", "Sidebar", "guide-in-game-tools.html#sidebar"},
    {"guild", "Guild", "guide-guilds.html#guild-window"},
    {"guildmaster", "Guild Master", "guide-guilds.html#guild-window"},
    {"guildrank", "Guild ranking", "guide-guilds.html#guild-window"},
    {"guildcode", "Guild", "guide-guilds.html#guild-window"},
    {"friends", "Friends", "guide-chat-and-messages.html#letters-and-friends"},
    {"letter_write", "Letters", "guide-chat-and-messages.html#letters-and-friends"},
    {"letter_read", "Letters", "guide-chat-and-messages.html#letters-and-friends"},
    {"friend_add", "Friends", "guide-chat-and-messages.html#letters-and-friends"},
    {"chat_win", "Chat", "guide-chat-and-messages.html#the-chat-window"},
    {"quest", "Quests", "guide-class-quests.html"},
    {"quest npc", "Quests", "guide-class-quests.html"},
    {"pet", "Pet", "guide-pets-and-mounts.html"},
    {"cashshop", "Tarn Gold shop", "guide-tarn-gold-shop.html"},
}};

// All four edges count as inside. A point on the border of two adjoining rectangles is in both,
// and the one tested first wins.
bool holds(const canvas::Virt& r, float x, float y) { return r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1; }

PaneSpot column(float x, std::string label, WikiTarget target) {
  return PaneSpot{std::move(label), std::move(target), canvas::Virt{x, 0.0f, x + windows::kColumnWidth, 429.0f}};
}

// Needs open.side to be set; both callers check it. The window's name decides first, so a vault
// keeps its vault page even while an NPC is talking. Only an unrecognised name falls to the
// talking NPC's own page, and without a talk and a class to the general shop guide.
std::pair<std::string, WikiTarget> npc_side(const windows::Open& open) {
  const std::string& name = open.side->name;
  if (windows::is_store_window_name(name))
    return {std::string(i18n::tr("windows.personal_store")), GuidePage{"guide-party-pk-and-commands.html#personal-store"}};
  if (name == "vault") return {std::string(i18n::tr("windows.vault")), GuidePage{"guide-getting-started.html#shops"}};
  if (name == "trade") return {std::string(i18n::tr("windows.trade")), GuidePage{"guide-party-pk-and-commands.html#trade"}};
  if (name == "zaldrin") return {std::string(i18n::tr("windows.zaldrin_machine")), GuidePage{"guide-zaldrin-machine.html"}};
  if (open.talk && open.npc_class) return {open.talk->name, MonsterPage{*open.npc_class}};
  return {std::string(i18n::tr("windows.shop")), GuidePage{"guide-getting-started.html#shops"}};
}

// What a docking slot's panel shows, as a guide page; nothing for an empty slot.
std::optional<std::pair<std::string, WikiTarget>> panel_guide(const windows::Open& open, windows::Spot shown) {
  using windows::SpotKind;
  // Bag and Pack share the inventory guide. Auto and None name no panel, and Dock gives a guide
  // only while a side window is open.
  switch (shown.kind) {
    case SpotKind::Equip: return std::pair<std::string, WikiTarget>{i18n::tr("windows.equipment"), GuidePage{"guide-getting-started.html#keys"}};
    case SpotKind::Stats:
      return std::pair<std::string, WikiTarget>{i18n::tr("windows.character_window"), GuidePage{"guide-stats-and-builds.html#the-stats-at-a-glance"}};
    case SpotKind::Bag:
    case SpotKind::Pack: return std::pair<std::string, WikiTarget>{i18n::tr("windows.inventory"), GuidePage{"guide-getting-started.html#keys"}};
    case SpotKind::Dock:
      if (open.side) return npc_side(open);
      return std::nullopt;
    case SpotKind::Auto:
    case SpotKind::None: break;
  }
  return std::nullopt;
}

}  // namespace

std::vector<PaneSpot> window_column_spots(const windows::Open& open) {
  const windows::DockLayout layout = windows::dock_slots(open);
  std::vector<PaneSpot> out;
  // The two layouts exclude each other: with docking slots in use the fixed columns below are not
  // consulted.
  if (layout.docked()) {
    // The docking slots: each panel by what it shows, first slot first.
    for (const windows::DockedSlot& slot : layout.slots)
      if (auto guide = panel_guide(open, slot.spot))
        out.push_back(PaneSpot{std::move(guide->first), std::move(guide->second),
                               canvas::Virt{slot.rect.x0, slot.rect.y0, slot.rect.x1, slot.rect.y1}});
    return out;
  }
  if (layout.character.present)
    out.push_back(column(layout.character.x, std::string(i18n::tr("windows.character_window")),
                         GuidePage{"guide-stats-and-builds.html#the-stats-at-a-glance"}));
  if (layout.inventory.present)
    out.push_back(column(layout.inventory.x, std::string(i18n::tr("windows.inventory")), GuidePage{"guide-getting-started.html#keys"}));
  // The side window is tested as well as the column, because npc_side dereferences it.
  if (layout.trading.present && open.side) {
    auto [label, target] = npc_side(open);
    out.push_back(column(layout.trading.x, std::move(label), std::move(target)));
  }
  // The extra column is taken for the expanded vault unless the side window is the market; then it
  // gives no spot, and a point there finds nothing in this column.
  if (layout.trading_extra.present && !(open.side && open.side->name == "market"))
    out.push_back(column(layout.trading_extra.x, std::string(i18n::tr("windows.expanded_vault")), GuidePage{"guide-getting-started.html#shops"}));
  if (layout.expanded.present)
    out.push_back(
        column(layout.expanded.x, std::string(i18n::tr("windows.expanded_inventory")), GuidePage{"guide-getting-started.html#keys"}));
  return out;
}

// Walks the panes from the last entry to the first, so the last one registered counts as the
// top-most. The rectangle tested is the one panes.find gives for the name, so entries sharing a
// name share one rectangle.
std::optional<PaneSpot> pane_spot_at(const ui::Panes& panes, const windows::Open& open, float x, float y) {
  for (auto it = panes.entries.rbegin(); it != panes.entries.rend(); ++it) {
    const ui::PaneEntry* first = panes.find(it->name);
    if (!first || !holds(first->rect, x, y)) continue;
    const auto guide = std::find_if(kPaneGuides.begin(), kPaneGuides.end(), [&](const PaneGuide& g) { return g.pane == it->name; });
    // A pane that holds the point but has no row in the table does not end the search; panes
    // beneath it and the docked windows can still answer.
    if (guide != kPaneGuides.end()) return PaneSpot{std::string(guide->label), GuidePage{std::string(guide->page)}, first->rect};
  }
  // The list is a temporary that lives until the loop ends, so the matching spot can be moved out
  // of it.
  for (PaneSpot& s : window_column_spots(open))
    if (holds(s.rect, x, y)) return std::move(s);
  return std::nullopt;
}

}  // namespace orv::wiki
