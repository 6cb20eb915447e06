#pragma once
// The console's chain of systems, in the order the plugin runs them.
namespace engine {
class World;
}

namespace orv::gm {

void watch_console_requests(engine::World& world);
void run_console_script(engine::World& world);
// read_console_notices, ask_who_for_players: gm/who.hpp
void press_console_hits(engine::World& world);
void scroll_console_lists(engine::World& world);
void sync_console_filters(engine::World& world);
void handle_console_acts(engine::World& world);
void answer_console_question(engine::World& world);
void draw_console_frame(engine::World& world);
void draw_console_body(engine::World& world);
void show_item_pictures(engine::World& world);
void reset_console(engine::World& world);

}  // namespace orv::gm
