#pragma once
// The UI framework's plugin and its system sets.
//
//   PreUpdate   UiSystems::Focus      picking and Interaction (after InputSystems)
//   PostUpdate  UiSystems::Prepare    viewports from the window, glyph atlas frame start
//               UiSystems::Layout     flex layout, text shaping, transforms and clips
//               UiSystems::Stack      stacking order
//               UiSystems::Extract    the draw lists for the renderer's UI pass (ui_draw.hpp)
//
// Systems that place nodes themselves (the HUD's canvas placement) run before UiSystems::Layout;
// systems that read ComputedNode for this frame run after it.
#include "engine/core/app.hpp"
#include "engine/core/visibility.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw.hpp"
#include "engine/ui/viewport.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace engine {

enum class UiSystems : std::uint8_t { Focus, Prepare, Layout, Stack, Extract };

// Resource: every laid-out, displayed node in drawing order (bottom first), with the viewport
// each belongs to.
struct UiStack {
  std::vector<Entity> nodes;
  std::vector<std::int64_t> ranks;  // each node's stacking rank (its subtree head's), beside nodes
  bool needs_update = true;  // set by the layout when it laid anything out
};

// A node drawn by a custom UI material (in place of its background). The renderer's UI material
// plugin for M calls add_ui_material<M> so the extraction knows the type.
template <class M>
struct MaterialNode {
  Handle<M> material;
  friend bool operator==(const MaterialNode&, const MaterialNode&) = default;
};

// Resource: how to find each registered material type's reference on a node.
struct UiMaterialTypes {
  std::vector<std::function<std::optional<UiMaterialRef>(const World&, Entity)>> lookups;
};

template <class M>
void add_ui_material(App& app) {
  app.world().init_resource<UiMaterialTypes>().lookups.push_back(
      [](const World& world, Entity e) -> std::optional<UiMaterialRef> {
        const MaterialNode<M>* node = world.get<MaterialNode<M>>(e);
        if (!node) return std::nullopt;
        return UiMaterialRef{type_key<M>(), node->material.id()};
      });
}

struct UiPlugin {
  // Load Liberation Sans (found through fontconfig) as the default and fallback fonts.
  bool load_system_fonts = true;
  void build(App& app);
};

// The systems, for tests and for ordering against.
void ui_focus_system(World& world);
void ui_viewports_from_window(World& world);
void ui_text_frame_start(World& world);
void ui_layout_system(World& world);
void ui_stack_system(World& world);
void ui_extract_system(World& world);

}  // namespace engine
