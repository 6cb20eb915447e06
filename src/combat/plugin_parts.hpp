#pragma once
// Each group of combat systems registers itself from its own file; the plugin calls them.
namespace engine {
class App;
}

namespace orv::combat {

void add_arrow_systems(engine::App& app);  // loose_nocked_arrows, fly_arrows
void add_hover_systems(engine::App& app);  // pick_hovered, outline_hovered, choose_cursor

}  // namespace orv::combat
