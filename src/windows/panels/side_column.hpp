#pragma once
// The right-hand column's rule: at most two side windows stay, newcomers push out the ones they
// conflict with, and the oldest unprotected one goes when three remain. Also the quest pane's
// place beside the character window and Esc's closing of the newest pane.
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::windows {

// Whether the open side window `name` must give way to the newcomers (never when it is one).
bool side_window_conflicts(const std::vector<std::string>& newcomers, std::string_view name);

// The names to close, in order, from the current side windows (oldest first) and the newcomers.
std::vector<std::string> side_windows_to_close(const std::vector<std::string>& current,
                                               const std::vector<std::string>& newcomers);

// "quest" opens in the right column, or beside the character window (x 260..450).
void place_quest_pane(ui::Panes& panes, bool beside);

// Closes an open "quest"; otherwise empties the right column, closes "pet" and the inventory, and
// opens "quest" (beside the character window when that is open).
void toggle_quest_pane(ui::Panes& panes, Open& open);

// Closes the newest pane that Esc may close (not the chat rooms, "bugreport", nor "chat_win" in the
// phone layout); its name, or nothing when every pane is skipped.
std::optional<std::string> esc_close_top_pane(ui::Panes& panes, bool phone);

}  // namespace orv::windows
