/*
 * Gives the image of an entity whose TwoState changed its new source rectangle, worked out in
 * interface units and tripled into texels.
 */
#include "update/picture_rows.hpp"

namespace orv::update {

engine::ImageRect two_state_row(TwoState state) {
  const float t = state.value == 1 ? 29.0f : 58.0f;
  return {{0.0f, 3.0f * t}, {324.0f, 3.0f * (t + 29.0f)}};
}

void picture_rows_system(engine::World& world) {
  for (auto [e, state, image] : world.query<const TwoState, engine::ImageNode>(engine::Changed<TwoState>{}))
    image.rect = two_state_row(state);
}

}  // namespace orv::update
