#pragma once
// Each group of skill systems registers itself from its own file; the plugin calls them.
namespace engine {
class App;
}

namespace orv::skills {

void add_cast_systems(engine::App& app);   // cast_skill, the charged skill, cast_echoes
void add_cast_input(engine::App& app);     // mouse_skill_input
void add_bar_input(engine::App& app);      // hot_bar_input, hot_digit_keys, hot_page_follow
void add_hot_key_store(engine::App& app);  // the key configuration kept on the server
void add_bar_display(engine::App& app);    // the bar's nodes and views, the icon cache, greying, shades
void add_list_window(engine::App& app);    // skill_list_window
void add_skill_tooltip(engine::App& app);  // skill_tooltip

}  // namespace orv::skills
