#pragma once
// The login screens' small per-frame systems: the main camera's place and clear colour, the hover
// light of buttons, the scrolling materials, the slide-in of nodes, and picking a character on
// the selection stage with the mouse.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "login/front/front_state.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <optional>
#include <span>

namespace orv::login {

// Where the main camera looks from and at.
struct CameraPlace {
  glm::vec3 eye{0.0f};
  glm::vec3 target{0.0f};
  float far = 0.0f;
};
// Select: the fixed place near the stage. Front: ORV_LOGIN_CAM's six numbers (their z lowered by
// 80000) when given, else the default view of the ship scene.
CameraPlace login_camera_place(bool select, const std::optional<std::array<float, 6>>& login_cam);

void login_camera(engine::World& world);
void hover_light(engine::World& world);
void scroll_materials(engine::World& world);

// Slide progress of the login box, the create window and the side plates, and the nodes that
// follow them.
void slide_front(engine::World& world);
// One frame of the three progress values (pure, for the slide systems and tests). Returns the
// log lines' events through the flags of SlideSteps.
struct SlideSteps {
  bool box_comes_up = false, box_up = false, plates_out = false, plates_away = false, create_down = false;
};
SlideSteps step_slides(FrontState& state, float delta_secs, bool box_held);

// A character model projected into the window.
struct ProjectedSlot {
  std::size_t slot = 0;
  glm::vec2 at{0.0f};
};
// The slot the cursor hits: −126.5k < (cursor y − y) < 10k and |cursor x − x| < 27.5k, the one
// nearest in x winning.
std::optional<std::size_t> hit_slot(glm::vec2 cursor, float k, std::span<const ProjectedSlot> slots);

// One left click on the stage. `slot` is what it hit, `canvas_x` the cursor
// on the 640-wide canvas. Returns true when the click makes a double click that enters.
struct LastSlotClick {
  double at = -1.0;
  std::optional<std::size_t> slot;
};
bool pick_click(FrontState& state, LastSlotClick& last, std::optional<std::size_t> slot, float canvas_x, double now);

void pick_slot(engine::World& world);

// The login's 3D scenes: the select stage with its characters and plates, the ship scene behind
// the front, and the class face of the create window, with their enter and exit hooks.
void add_login_scenes(engine::App& app);

}  // namespace orv::login
