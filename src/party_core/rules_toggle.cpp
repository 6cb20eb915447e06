/*
 * Toggles one named pane: closing is tried first, so a second call undoes the first and needs no
 * open anchor.
 */
#include "party_core/rules_toggle.hpp"

#include "engine/log/log.hpp"

namespace orv::party {

bool toggle_party_rules(ui::Panes& panes, std::string_view beside) {
  if (panes.close("party_rules")) {
    ORV_LOG(info, "orv_client::party", "party: rules window closes");
    return false;
  }
  const std::optional<canvas::Virt> at = panes.rect_of(beside);
  if (!at) return false;
  // With the anchor's left edge at x 400 the pane opens at x 210, top 0.
  panes.open("party_rules", at->x0 - 190.0f, 0.0f, 190.0f, 429.0f);
  ORV_LOG(info, "orv_client::party", "party: rules window opens beside {}", beside);
  return true;
}

}  // namespace orv::party
