/*
 * Decides which side windows must close when others open, and edits the pane list for the quest
 * pane and Esc. side_windows_to_close first drops the windows that conflict with a newcomer, then
 * trims what is left to two, passing over guarded names. The pane functions rely on entries being
 * kept in opening order, newest last.
 */
#include "windows/panels/side_column.hpp"

#include "ui/chat_rooms.hpp"

#include <algorithm>

namespace orv::windows {
namespace {

bool name_listed(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool name_in(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether the newcomer n pushes out the open window e.
bool pushes_out(std::string_view n, std::string_view e) {
  // The rule is one-way: a new "pet" closes "inventory", but a new "inventory" leaves "pet" open.
  if (n == "pet") return name_in(e, {"inventory", "command", "party", "guild", "quest"});
  if (n == "quest") return name_in(e, {"pet", "inventory", "command", "party", "guild"});
  if (n == "character" || n == "inventory") return name_in(e, {"command", "party", "guild"});
  // A trading window tolerates only the inventory beside it, and names without a rule of their own
  // push out every other window.
  if (is_trading_window(n)) return e != "inventory" && e != n;
  return e != n;
}

}  // namespace

bool side_window_conflicts(const std::vector<std::string>& newcomers, std::string_view name) {
  if (name_listed(newcomers, name)) return false;
  return std::any_of(newcomers.begin(), newcomers.end(), [&](const std::string& n) { return pushes_out(n, name); });
}

std::vector<std::string> side_windows_to_close(const std::vector<std::string>& current,
                                               const std::vector<std::string>& newcomers) {
  std::vector<std::string> out;
  for (const std::string& name : current)
    if (!name_listed(newcomers, name) && side_window_conflicts(newcomers, name)) out.push_back(name);
  // Protected: the newcomers, and one "inventory" for each trading window still listed.
  std::vector<std::string> guarded = newcomers;
  for (const std::string& name : current)
    if (is_trading_window(name)) guarded.push_back("inventory");
  std::vector<std::string> rest;
  for (const std::string& name : current)
    if (!name_listed(out, name)) rest.push_back(name);
  // With "character", "inventory" and "pet" open and "character" the newcomer, nothing conflicts,
  // so "inventory" goes as the oldest unguarded one.
  while (rest.size() > 2) {
    auto oldest = rest.end();
    for (auto it = rest.begin(); it != rest.end(); ++it) {
      auto g = std::find(guarded.begin(), guarded.end(), *it);
      if (g != guarded.end()) continue;
      oldest = it;
      break;
    }
    // Everything left is guarded: more than two may stay, and erasing end() would be undefined.
    if (oldest == rest.end()) break;
    out.push_back(*oldest);
    rest.erase(oldest);
  }
  return out;
}

void place_quest_pane(ui::Panes& panes, bool beside) {
  if (!beside) {
    panes.open_right("quest");
    return;
  }
  // Removing an earlier entry first prevents a second "quest" and makes the pane the newest, so
  // Esc reaches it first.
  std::erase_if(panes.entries, [](const ui::PaneEntry& e) { return e.name == "quest"; });
  panes.entries.push_back({"quest", canvas::Virt{260.0f, 0.0f, 450.0f, 429.0f}, ui::Column::Free});
}

void toggle_quest_pane(ui::Panes& panes, Open& open) {
  if (panes.is_open("quest")) {
    panes.close("quest");
    return;
  }
  // "pet" is closed by name as well, so it goes even if it is not in the right column.
  panes.close_right();
  panes.close("pet");
  open.inventory_open = false;
  open.held.held = false;
  place_quest_pane(panes, open.character_open);
}

std::optional<std::string> esc_close_top_pane(ui::Panes& panes, bool phone) {
  for (auto it = panes.entries.rbegin(); it != panes.entries.rend(); ++it) {
    const std::string_view name = it->name;
    if (ui::is_chat_room_window(name) || name == "bugreport" || (phone && name == "chat_win")) continue;
    // Copied because name is a view into the entry that close is about to remove.
    std::string closed(name);
    panes.close(closed);
    return closed;
  }
  return std::nullopt;
}

}  // namespace orv::windows
