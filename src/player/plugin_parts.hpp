#pragma once
// Each group of the hero's systems registers itself from its own file; the plugin calls them in
// its registration order.
namespace engine {
class App;
}

namespace orv::player {

// The hero's model: its spawn at start-up, worn items, transformation and part-follow; the
// operate spots under the cursor; the gates walked into; the input hygiene and head look.
void add_hero_startup(engine::App& app);       // the hero's spawn (start-up schedule)
void add_hero_input_hygiene(engine::App& app);  // before-frame input stage and the focus-back log
void add_hero_world_systems(engine::App& app);  // own model, hover, operate switch, head look,
                                                // skill weapon hiding, gates, part-follow

}  // namespace orv::player
