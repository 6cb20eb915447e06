#pragma once
// Pointer picking (PreUpdate, UiSystems::Focus, after the input systems). Nodes under the pointer
// are visited from the top of the stacking order down, in their transformed rectangles (rounded
// corners included) and inside their clips, visible ones only. A node takes part when it has
// Interaction, FocusPolicy or Pickable. Each visited node that can be hovered gets Hovered (or
// Pressed on a press); a node whose policy is Block stops the walk, so nodes below it and the
// world see nothing (UiPointer::blocked). The policy is the node's FocusPolicy; without one, Block
// for a node with Pickable and Pass otherwise (Button brings Block).
// Interaction is written only when it changes, so Changed<Interaction> means "changed this frame".
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

enum class Interaction : std::uint8_t { None, Pressed, Hovered };

enum class FocusPolicy : std::uint8_t { Block, Pass };

// Finer control: a node that should neither hover nor block (a veil over the screen, a picture
// drawn under everything) gets Pickable::ignore().
struct Pickable {
  bool should_block_lower = true;
  bool is_hoverable = true;
  static constexpr Pickable ignore() { return {false, false}; }
  friend bool operator==(const Pickable&, const Pickable&) = default;
};

// A clickable node: brings Interaction and FocusPolicy::Block.
struct Button {};

template <>
struct RequiredComponents<Button> {
  static void add(World& world, Entity e) {
    if (!world.has<Interaction>(e)) world.insert(e, Interaction::None);
    if (!world.has<FocusPolicy>(e)) world.insert(e, FocusPolicy::Block);
  }
};

// Where the pointer is over a node, as fractions of the node's size from its top-left
// (0..1 inside); absent while the pointer is outside every viewport.
struct RelativeCursorPosition {
  std::optional<glm::vec2> normalized;
  bool mouse_over = false;  // inside the node and its clip, and not blocked by a node above
  friend bool operator==(const RelativeCursorPosition&, const RelativeCursorPosition&) = default;
};

// Resource: what the pointer is over this frame.
struct UiPointer {
  std::optional<glm::vec2> position;  // logical pixels in the window (the cursor, or the first touch)
  std::vector<Entity> hovered;        // nodes under the pointer, top first, down to the first blocker
  bool blocked = false;               // a blocking node is under the pointer: the world must not react
  bool pressed = false;               // a press (left button or touch) started this frame
  bool released = false;              // the left button or every touch was released this frame
};

}  // namespace engine
