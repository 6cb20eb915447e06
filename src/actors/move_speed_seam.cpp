// How fast a character walks belongs to the hero's walking rules. Least form: the rule by mount,
// wings and boots on the actor's look (the mount's spare byte is not in the look; its state
// byte alone picks the quicker Selkirra pace).
#include "actors/frame_seams.hpp"

namespace orv::actors {

float move_speed_for(std::int32_t class_code, const ActorLook& look, bool safe, bool map7, float walk_time) {
  if (safe) return 300.0f;
  const LookSlot& mount = look[8];
  const LookSlot& wings = look[7];
  if (!mount.empty() && mount.group == 13) {
    if (mount.index == 4) return 425.0f;
    if (mount.index == 37) {
      if (walk_time < 0.4f) return 375.0f;
      if (walk_time < 0.8f) return 400.0f;
      return mount.state == 1 ? 475.0f : 425.0f;
    }
    if ((mount.index == 2 || mount.index == 3) && wings.empty()) return 375.0f;
  }
  if (!wings.empty()) {
    if (wings.group != 12) return 375.0f;
    return wings.index == 5 || wings.index == 36 ? 400.0f : 375.0f;
  }
  if (class_code == 4 || class_code == 5) return walk_time >= 1.6f ? 375.0f : 300.0f;
  const LookSlot& feet = look[map7 ? 5 : 6];
  return !feet.empty() && feet.level >= 5 && walk_time >= 1.6f ? 375.0f : 300.0f;
}

}  // namespace orv::actors
