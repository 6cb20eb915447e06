#pragma once
// The party rules window opened beside the party window or the command window.
#include "ui/panes.hpp"

#include <string_view>

namespace orv::party {

// Closes "party_rules" when it is open; otherwise opens it (190 x 429) at the left of the pane
// `beside` when that one is open. True when the rules window is now open.
bool toggle_party_rules(ui::Panes& panes, std::string_view beside);

}  // namespace orv::party
