#pragma once
// Under ORV_OFFSCREEN every camera draws into one image of the window's logical size, which the
// screenshots save; the viewer condition tells the upkeep systems that a viewer is on.
namespace engine {
class World;
}

namespace orv::dev {

// After start-up: makes the image, points every camera that draws into the window at it and
// publishes OffscreenImage. Cameras spawned later keep their own target (those meant for the
// screen ask dev::screen_target).
void render_offscreen(engine::World& world);
// Whether ORV_VIEW_MONSTER, ORV_VIEW_CLASS or ORV_VIEW_ITEM is present (any value).
bool view_switch_set();

}  // namespace orv::dev
