#pragma once
// One frame of an app with a renderer, and the pixels it left in a render target (the primary
// window unless told otherwise): what the picture tests look at.
#include "engine/core/app.hpp"
#include "engine/render/scene/render_plugin.hpp"

#include <memory>

namespace render_test {

inline engine::ImageData capture_frame(engine::App& app,
                                       engine::RenderTarget target = engine::RenderTarget::primary_window()) {
  auto got = std::make_shared<engine::ImageData>();
  engine::World& world = app.world();
  const engine::Entity request = world.spawn(engine::Screenshot{std::move(target)});
  world.observe<engine::ScreenshotCaptured>(
      [got, request](engine::World&, const engine::ScreenshotCaptured& c, engine::Entity e) {
        if (e == request) *got = c.image;
      });
  app.update();
  return *got;
}

}  // namespace render_test
