/*
 * Turns the caret's place in canvas units into the display, position and colour of its bar.
 */
#include "caret/caret_nodes.hpp"

#include "caret/caret.hpp"
#include "engine/ui/node.hpp"

namespace orv::caret {

void place_caret_bar(engine::World& world, engine::Entity bar, bool visible, engine::Color colour, float caret_x,
                     float field_width) {
  const engine::Node* node = world.get<engine::Node>(bar);
  if (!node) return;
  const CaretBarGeometry g = caret_bar_geometry(caret_x, field_width);
  // Works on a copy, so the node's other settings survive and set_if_neq has a whole value to
  // compare.
  engine::Node next = *node;
  next.display = visible ? engine::Display::Flex : engine::Display::None;
  next.left = engine::Val::percent(g.left_percent);
  next.width = engine::Val::percent(g.width_percent);
  world.set_if_neq(bar, next);
  world.set_if_neq(bar, engine::BackgroundColor{colour});
}

}  // namespace orv::caret
