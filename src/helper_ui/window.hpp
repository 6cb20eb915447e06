#pragma once
// The settings window's systems: the HUD buttons, the layout choice, drawing (classic or wide),
// the clicks, the sliders, the text fields, the storing of the settings and the environment
// presets.
#include "engine/core/world.hpp"

namespace orv::helper_ui {

void spawn_helper_buttons(engine::World& world);
void helper_buttons(engine::World& world);
// The hover tip of a helper button (none on a phone).
void helper_button_tips(engine::World& world);
// Leaving the world hides the tip: its system runs there only.
void hide_button_tip(engine::World& world);
void settings_key_and_popup(engine::World& world);
// The wide placement in the two-panel window layout, the classic column otherwise; the wide panel
// closes when the inventory or the character window opens.
void fit_wide_panel(engine::World& world);
void dark_text(engine::World& world);
void reset_window_state(engine::World& world);

// Closes the window and its popup pane; no popup or picker stays behind.
void close_settings_window(engine::World& world);

void draw_settings_window(engine::World& world);
void settings_clicks(engine::World& world);
void percent_slider_press(engine::World& world);
void helper_field_enter(engine::World& world);
void sync_number_fields(engine::World& world);
void auto_save_settings(engine::World& world);
void apply_settings_env(engine::World& world);

}  // namespace orv::helper_ui
