/*
 * Looks pictures up by name and builds the absolutely placed nodes for them.
 */
#include "touch_core/pictures.hpp"

namespace orv::touch {

engine::Handle<engine::Image> image_by_name(const TouchPictures& pictures, std::string_view name) {
  // The keys are string views, so the characters they point to must outlive the map.
  const auto it = pictures.pictures.find(name);
  return it == pictures.pictures.end() ? engine::Handle<engine::Image>{} : it->second;
}

engine::Node image_node(float size, float k) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  // The offset of -16 * k keeps the content at the parent's origin while the margin hangs outside:
  // size 44 with k = 1 gives a node 76 across at -16.
  n.left = n.top = engine::Val::px(-16.0f * k);
  n.width = n.height = engine::Val::px(size + 32.0f * k);
  return n;
}

engine::Node absolute_node(float x, float y, float w, float h) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(x);
  n.top = engine::Val::px(y);
  n.width = engine::Val::px(w);
  n.height = engine::Val::px(h);
  return n;
}

}  // namespace orv::touch
