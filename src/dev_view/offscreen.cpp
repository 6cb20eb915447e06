/*
 * Swaps the window for one offscreen image as the cameras' target. The window supplies the size,
 * the image asset store gives out the handle, and that handle goes into the cameras first and then
 * into two resources for other code to find.
 */
#include "dev_view/offscreen.hpp"

#include "dev_core/offscreen.hpp"
#include "dev_view/switches.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"

#include <vector>

namespace orv::dev {
namespace {

void redirect_window_cameras(engine::World& world, const engine::Handle<engine::Image>& image) {
  // The query only reads the cameras and notes their entities; the targets change after the loop
  // has ended.
  std::vector<engine::Entity> cameras;
  for (auto [e, camera] : world.query<const engine::Camera>())
    if (camera.target.is_window()) cameras.push_back(e);
  for (engine::Entity e : cameras) world.get_mut<engine::Camera>(e)->target = engine::RenderTarget::to_image(image, 1.0f);
}

}  // namespace

void render_offscreen(engine::World& world) {
  if (!present("ORV_OFFSCREEN")) return;
  const auto window_entity = engine::primary_window(world);
  const engine::Window* window = window_entity ? world.get<engine::Window>(*window_entity) : nullptr;
  auto* images = world.get_resource_mut<engine::Assets<engine::Image>>();
  // Without a window or an image store nothing has changed yet: cameras keep their targets and
  // neither resource appears.
  if (window == nullptr || images == nullptr) return;
  const auto [width, height] = offscreen_size(window->resolution.physical_width, window->resolution.physical_height,
                                              window->resolution.effective_scale());
  engine::Handle<engine::Image> image = images->add(engine::render_target_image(width, height, engine::TextureFormat::bgra8_srgb));
  redirect_window_cameras(world, image);
  // Both resources hold the handle of the very image the cameras now draw into.
  world.insert_resource(engine::WindowStandIn{image});
  world.insert_resource(OffscreenImage{image});
}

bool view_switch_set() {
  return present("ORV_VIEW_MONSTER") || present("ORV_VIEW_CLASS") || present("ORV_VIEW_ITEM");
}

}  // namespace orv::dev
