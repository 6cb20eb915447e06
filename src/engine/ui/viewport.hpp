#pragma once
// Where UI trees are laid out and drawn: one viewport per camera that draws UI. Until a renderer
// manages the list, the UI plugin keeps one entry for the primary window (camera null). A renderer
// sets `managed` and writes one entry per UI-drawing camera, ordered by camera order, before
// UiSystems::Prepare each frame.
#include "engine/core/entity.hpp"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {

struct UiViewport {
  Entity camera;                      // null: the primary window without a camera
  std::optional<Entity> window;       // the window the pointer is read from (none: image target)
  glm::vec2 physical_origin{0.0f};    // top-left of the viewport in the window, physical pixels
  glm::vec2 physical_size{0.0f};
  float scale_factor = 1.0f;          // the target's scale factor (window's, or the image target's)
  int order = 0;                      // camera order: later viewports draw and pick on top
  friend bool operator==(const UiViewport&, const UiViewport&) = default;
};

struct UiViewports {
  std::vector<UiViewport> list;  // ascending order
  Entity default_camera;         // where roots without UiTargetCamera go (null: the first entry)
  bool managed = false;          // a renderer fills the list; the window fallback stays away

  const UiViewport* find(Entity camera) const {
    for (const UiViewport& v : list) {
      if (v.camera == camera) return &v;
    }
    return nullptr;
  }
  const UiViewport* default_viewport() const {
    if (const UiViewport* v = find(default_camera)) return v;
    return list.empty() ? nullptr : &list.front();
  }
  friend bool operator==(const UiViewports&, const UiViewports&) = default;
};

}  // namespace engine
