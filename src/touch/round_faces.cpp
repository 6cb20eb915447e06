// The round faces the touch parts build their pads from: a face with its caption (the choice
// pads) and a held face with a picture slot (the carried quick slot).
#include "touch/touch_plugin.hpp"
#include "touch_core/pictures.hpp"

#include "engine/ui/image_node.hpp"
#include "engine/ui/text.hpp"

#include <utility>

namespace orv::touch_play {

engine::Entity spawn_caption_face(engine::Commands& commands, engine::Entity parent, const touch::TouchPictures& pictures,
                                  float r, std::string caption) {
  commands.spawn(touch::image_node(2.0f * r, 1.0f), engine::ImageNode{touch::image_by_name(pictures, "face_54")},
                 engine::ChildOf{parent});
  return commands
      .spawn(engine::Node{}, engine::Text{std::move(caption)}, engine::TextFont{{}, 11.0f, {}, 400},
             engine::TextColor{engine::Color::srgba(0.91f, 0.77f, 0.42f, 0.75f)}, engine::ChildOf{parent})
      .id();
}

engine::Entity spawn_held_face(engine::Commands& commands, engine::Entity parent, engine::Node node,
                               const touch::TouchPictures& pictures, float r) {
  commands.spawn(touch::image_node(2.0f * r, 1.0f), engine::ImageNode{touch::image_by_name(pictures, "face_50_held")},
                 engine::ChildOf{parent});
  // The engine's default picture is a white pixel: the slot shows nothing until it is given one.
  engine::ImageNode empty;
  empty.color = engine::colors::transparent;
  return commands.spawn(std::move(node), empty, engine::ChildOf{parent}).id();
}

}  // namespace orv::touch_play
