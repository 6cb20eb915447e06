/*
 * Registers the UI's resources and systems, and keeps a fallback viewport list built from the
 * primary window. Per frame, focus runs in PreUpdate, then PostUpdate goes from viewports through
 * layout and stacking to draw lists. Each stage hands its result to the next through world
 * resources, so the chained order matters.
 */
#include "engine/ui/ui_plugin.hpp"

#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/text/system_fonts.hpp"
#include "engine/window/window.hpp"

namespace engine {

void ui_viewports_from_window(World& world) {
  UiViewports* viewports = world.get_resource_mut<UiViewports>();
  // Once a renderer manages the list, its entries must survive, so the window never overwrites
  // them.
  if (!viewports || viewports->managed) return;
  UiViewports next;
  // With no primary window, next stays empty and replaces the old list, so no stale viewport
  // remains.
  if (std::optional<Entity> win = primary_window(world)) {
    if (const Window* w = world.get<Window>(*win)) {
      UiViewport vp;
      vp.window = *win;
      vp.physical_size = {static_cast<float>(w->resolution.physical_width),
                          static_cast<float>(w->resolution.physical_height)};
      vp.scale_factor = w->resolution.effective_scale();
      next.list.push_back(vp);
    }
  }
  // Only a real change marks the resource, so the layout sees resizes and nothing else.
  const UiViewports& current = std::as_const(*viewports);
  if (!(current == next)) *viewports = std::move(next);
}

void UiPlugin::build(App& app) {
  World& world = app.world();
  world.init_resource<UiScale>();
  world.init_resource<UiViewports>();
  world.init_resource<UiStack>();
  world.init_resource<UiPointer>();
  world.init_resource<UiDrawList>();
  world.init_resource<UiMaterialTypes>();
  TextPipeline& text = world.init_resource<TextPipeline>();
  if (load_system_fonts) {
    if (auto bytes = text::read_fallback_font(false)) {
      // A failed load only logs; the fallback fonts below are still requested.
      const text::FontLoad loaded = text::set_default_font(text.fonts, std::move(*bytes));
      if (!loaded.id) ORV_LOG(warn, "engine::ui", "ui: the default font did not load: {}", loaded.error);
    }
    text::load_system_fallback(text.fonts);
  }

  // Running after InputSystems lets picking see this frame's input instead of the last frame's.
  app.add_systems(PreUpdate, ui_focus_system).in_set(UiSystems::Focus).after(InputSystems{});
  // Extraction must come last, since it draws from the order the stack system builds after layout.
  app.configure_sets(PostUpdate, {UiSystems::Prepare, UiSystems::Layout, UiSystems::Stack, UiSystems::Extract}).chain();
  app.add_systems(PostUpdate, {ui_viewports_from_window, ui_text_frame_start}).in_set(UiSystems::Prepare);
  app.add_systems(PostUpdate, ui_layout_system).in_set(UiSystems::Layout);
  app.add_systems(PostUpdate, ui_stack_system).in_set(UiSystems::Stack);
  app.add_systems(PostUpdate, ui_extract_system).in_set(UiSystems::Extract);
}

}  // namespace engine
