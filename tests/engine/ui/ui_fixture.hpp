/*
 * Runs UI layout, stacking and extraction by hand, without an App or a window. A test spawns nodes
 * with node(), steps the systems with layout() or extract(), and reads the outcome through
 * computed() or rect(). Edits made afterwards show up only after another step.
 */
#pragma once
// A world with the UI's resources and one viewport, stepped system by system.
#include "engine/ui/ui_plugin.hpp"
#include "tiny_font.hpp"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace ui_test {

struct UiWorld {
  engine::World world;

  explicit UiWorld(glm::vec2 size = {800.0f, 600.0f}, float scale_factor = 1.0f) {
    engine::UiViewports viewports;
    viewports.managed = true;
    viewports.list.push_back({.physical_size = size, .scale_factor = scale_factor});
    world.insert_resource(std::move(viewports));
    world.init_resource<engine::UiScale>();
    world.init_resource<engine::UiStack>();
    world.init_resource<engine::UiPointer>();
    world.init_resource<engine::UiDrawList>();
    engine::TextPipeline& text = world.init_resource<engine::TextPipeline>();
    // EXPECT is used because gtest's ASSERT macros return from the function and cannot be used in
    // a constructor.
    EXPECT_TRUE(engine::text::set_default_font(text.fonts, text_test::make_tiny_font()).id.has_value());
  }

  // PostUpdate's UI work: layout and stacking (extract: the draw lists too).
  void layout() {
    // Pending world changes are applied first, so the systems below work on the tree as the test
    // left it.
    world.flush();
    world.run_system(engine::ui_text_frame_start);
    world.run_system(engine::ui_layout_system);
    world.run_system(engine::ui_stack_system);
  }
  const engine::UiDrawList& extract() {
    layout();
    world.run_system(engine::ui_extract_system);
    return world.resource<engine::UiDrawList>();
  }

  // With the default null parent the node gets no ChildOf and is a root.
  engine::Entity node(engine::Node n, engine::Entity parent = engine::Entity::null()) {
    engine::Entity e = world.spawn(std::move(n));
    if (!parent.is_null()) world.insert(e, engine::ChildOf{parent});
    return e;
  }
  // The entity must already have a ComputedNode, since the pointer is dereferenced directly.
  const engine::ComputedNode& computed(engine::Entity e) const { return *world.get<engine::ComputedNode>(e); }
  // x, y, width, height in physical pixels.
  glm::vec4 rect(engine::Entity e) const {
    const engine::ComputedNode& c = computed(e);
    return {c.position.x, c.position.y, c.size.x, c.size.y};
  }
};

inline engine::Node absolute(float x, float y, float w, float h) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(x);
  n.top = engine::Val::px(y);
  n.width = engine::Val::px(w);
  n.height = engine::Val::px(h);
  return n;
}

// The position type is left at its default, so the node takes part in its parent's flex flow.
inline engine::Node sized(float w, float h) {
  engine::Node n;
  n.width = engine::Val::px(w);
  n.height = engine::Val::px(h);
  return n;
}

}  // namespace ui_test
