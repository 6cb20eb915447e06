#pragma once
// Item models in a pixel grid for visual checks (ORV_VIEW_ITEM): every listed item twice, over the
// clear colour and over a white backdrop, fitted into square cells, turning like a turntable after
// ORV_SHOT_AT seconds when ORV_VIEW_TURN is set.
#include "items/item.hpp"

#include <cstddef>
#include <string_view>

namespace engine {
class World;
}

namespace orv::dev {

// One item entity of the viewer: its cell centre (logical pixels from the window's centre, y up),
// its angles in degrees, its model's centre (model units) and its pixels per model unit.
struct ViewItem {
  float x = 0.0f, y = 0.0f;
  float about_x = 0.0f, yaw = 0.0f, about_z = 0.0f;
  float centre_x = 0.0f, centre_y = 0.0f, centre_z = 0.0f;
  float pixels_per_unit = 1.0f;
};

// GROUP-INDEX[+LEVEL][x][a]: x marks excellent, a ancient.
items::Item parse_item_spec(std::string_view spec);

// Start-up: spawns the items, the backdrop and the camera.
void spawn_item_viewer(engine::World& world);
// Each frame: poses every viewer item from its ViewItem, turned when ORV_VIEW_TURN is set.
void turn_view_items(engine::World& world);

}  // namespace orv::dev
