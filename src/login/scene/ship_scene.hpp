#pragma once
// The login front's 3D backdrop: the title logo models, ships with their sails and the title
// letters under one login::ShipScene root far below the maps (z = -80000), and the class face the
// create-character window shows through its own camera.
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::login {

struct ShipScene {};
// The face camera: 10 degree view, its own render layer.
struct FaceCam {};
// The root of the class face shown to the face camera.
struct Face {
  std::uint8_t class_byte = 0;
};

inline constexpr float kShipSceneDepth = -80000.0f;
inline constexpr std::uint32_t kFaceLayer = 7;

// The face's sideways offset for plate time p: 150 - 300 (1 - p)^2 (slides in from the left).
float face_offset(float plate_time);
// The face model of a new-class byte: "Logo/NewFace{class_byte / 4 + 1:02}.bmd".
std::string face_model_path(std::uint8_t class_byte);

// Each frame on the front while the showcase is away: builds the scene unless it exists.
void build_ship_scene(engine::World& world);
// On leaving the front: despawns every ShipScene root with its children.
void clear_ship_scene(engine::World& world);
// Start-up: the face camera (drawing nothing until a face shows).
void spawn_face_camera(engine::World& world);
// Each frame off the front: the face of the create window's class while the window is open.
void show_class_face(engine::World& world);

}  // namespace orv::login
