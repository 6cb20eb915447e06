#pragma once
// Each group of actor systems registers itself into the chain's steps from its own file.
namespace engine {
class App;
}

namespace orv::actors {

void add_message_systems(engine::App& app);   // Forget, Messages (+ log_unlisted_actors)
void add_motion_systems(engine::App& app);    // Move, Hover, FollowSkins, Balls, TurnHeads
void add_life_systems(engine::App& app);      // Deaths, CarryWeapons, SinkCorpses, Shadows, IdleNpcs, Chatter, HideWeapons
void add_name_box_systems(engine::App& app);  // NameBoxes

}  // namespace orv::actors
