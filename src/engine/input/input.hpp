#pragma once
// Input state resources, kept by PreUpdate systems in the InputSystems set from the messages.
#include "engine/core/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

struct InputSystems {};

struct Touch {
  std::uint64_t id = 0;
  glm::vec2 start{0.0f};
  glm::vec2 position{0.0f};
  glm::vec2 previous{0.0f};
};

// Active touches and those that started, ended or were cancelled this frame.
struct Touches {
  std::vector<Touch> active;
  std::vector<Touch> started;
  std::vector<Touch> ended;
  std::vector<Touch> canceled;

  bool any_just_pressed() const { return !started.empty(); }
  const Touch* get(std::uint64_t id) const;
};

// The modifier keys held now.
struct Modifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool super_key = false;
};

void keyboard_input_system(World& world);
void mouse_button_input_system(World& world);
void touch_input_system(World& world);
void focus_lost_system(World& world);

struct InputPlugin {
  void build(App& app);
};

}  // namespace engine
