// The animation and model-assembly rules the per-frame systems call; the model assembly owns
// them. Least forms: the two pure rules as given, and no rebuilt meshes (the record is updated
// so the carry check settles).
#include "actors/frame_rules.hpp"
#include "actors/frame_seams.hpp"

namespace orv::actors {

bool action_at_last_frame(const assets::Animated& model) {
  if (model.looping) return false;
  return model.frame >= static_cast<float>(key_span(model) - 1);
}

std::uint8_t monster_look_kind(const Actor& actor) {
  if (!actor.is_monster() || drawn_as_player(actor)) return 255;
  switch (actor.class_number) {
    case 14: case 15: case 16: case 45: case 46: case 55: case 56: return 0;
    case 32: return 1;
    case 706: case 732: return 2;
    default: return 255;
  }
}

void show_right_hand_item(engine::World&, engine::Entity, bool) {}

void rebuild_player_parts(engine::World&, engine::Entity, Actor& actor, bool safe, bool on_back) {
  actor.on_safe_tile = safe;
  actor.weapons_on_back = on_back;
}

}  // namespace orv::actors
