/*
 * Builds one tick's worth of lightning, laser and beam ribbons, with their hand sprites, and
 * appends them to the scene. throw_cast_lightning looks up the hand bones, asks volleys_for what
 * the skill and caster throw, poses the model once and turns each volley into joints through
 * cast_bolt. A volley is plain data (hand, local offset, kind, colours), while the BoltLook
 * functions supply texture, width and jitter. Nothing is remembered between calls, so a cast that
 * lasts several ticks gets its volleys afresh in each.
 */
#include "effects/skills/cast_lightning.hpp"

#include "assets/models/animated.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/machinery/spawn.hpp"
#include "orv/models/posing.hpp"

#include <glm/geometric.hpp>

#include <vector>

namespace orv::effects {
namespace {

constexpr glm::vec3 kMonsterHandOffset{0.0f, -130.0f, 0.0f};
constexpr glm::vec3 kAtBone{0.0f};
constexpr glm::vec3 kRedBolt{1.0f, 0.1f, 0.0f};
constexpr glm::vec3 kRedLight{0.4f, 0.1f, 0.1f};
constexpr glm::vec3 kWhiteBolt{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kBlueLight{0.1f, 0.1f, 0.5f};

struct BoneRow {
  std::uint16_t cls;
  std::uint64_t a;
  std::uint64_t b;
};

// Classes without a row, such as 34, keep bones 33 and 42. Classes 58, 59 and 82 name bone 43
// twice, so both their hands are one point.
constexpr BoneRow kHandBoneRows[] = {
    {6, 41, 32},  {7, 41, 32},  {9, 41, 32},  {17, 41, 32}, {13, 29, 38}, {18, 30, 39}, {35, 30, 39},
    {40, 30, 39}, {46, 30, 39}, {47, 30, 39}, {52, 30, 39}, {72, 30, 39}, {81, 30, 39}, {25, 26, 35},
    {702, 26, 35}, {37, 16, 25}, {38, 17, 28}, {67, 17, 28}, {48, 52, 65}, {80, 52, 65}, {58, 43, 43},
    {59, 43, 43}, {82, 43, 43}, {61, 55, 70}, {63, 55, 70}, {66, 32, 43},
};

// What one volley throws.
enum class VolleyKind : std::uint8_t { Thunder, Laser, Beams };

struct Volley {
  bool bone_b = false;  // false: bone a
  glm::vec3 local{0.0f};
  VolleyKind kind = VolleyKind::Thunder;
  glm::vec3 light{0.0f};   // thunder: the heavy bolt's impact light
  glm::vec3 colour{1.0f};  // thunder: both bolts' colour
  bool flash = false;      // thunder: a flash after the bolts
};

// Fills Volley by position, so the list must follow the order of the struct's fields. Laser and
// beam volleys stop after the kind and keep the defaults.
Volley thunder(bool bone_b, glm::vec3 local, glm::vec3 light, glm::vec3 colour, bool flash) {
  return {bone_b, local, VolleyKind::Thunder, light, colour, flash};
}

// The volleys of one tick by skill and caster, in order.
std::vector<Volley> volleys_for(std::uint16_t skill, bool monster_look, std::uint16_t cls, glm::vec3 bone_offset) {
  std::vector<Volley> out;
  // Starts at bone a and flips each time: a count of 4 gives a, b, a, b.
  const auto alternate = [&](int count, auto make) {
    for (int i = 0; i < count; ++i) out.push_back(make(i % 2 == 1));
  };
  // The plain skill 3 case further down matches whatever caster is left, so the monster classes
  // with their own skill 3 volleys have to be tested before it.
  if (monster_look && skill == 3 && cls == 48) {
    alternate(6, [](bool b) { return thunder(b, kMonsterHandOffset, kRedLight, kRedBolt, false); });
  } else if (monster_look && skill == 3 && cls == 34) {
    // Goes a, a, b, b instead of alternating. Each volley adds a heavy bolt, a thin bolt and a
    // flash, which makes eight ribbons for the tick.
    for (bool b : {false, false, true, true}) out.push_back(thunder(b, kMonsterHandOffset, kBlueLight, kWhiteBolt, true));
  } else if (monster_look && (skill == 3 || skill == 17) && cls == 37) {
    alternate(4, [](bool b) { return Volley{b, kAtBone, VolleyKind::Laser}; });
  } else if (skill == 3) {
    // The offset comes from the caster's HandBones: zero for a character look, (0, -130, 0) for a
    // monster look.
    out.push_back(thunder(false, bone_offset, kBlueLight, kWhiteBolt, true));
  } else if (monster_look && skill == 17 && cls == 46) {
    alternate(4, [](bool b) { return Volley{b, kAtBone, VolleyKind::Beams}; });
  } else if (monster_look && skill == 17 && cls == 61) {
    alternate(6, [](bool b) { return thunder(b, kMonsterHandOffset, kRedLight, kRedBolt, false); });
    alternate(4, [](bool b) { return Volley{b, kAtBone, VolleyKind::Laser}; });
  }
  return out;
}

// The model's bones posed once for the tick; hand points are read from them.
struct PosedHands {
  const LightningCaster& caster;
  std::vector<glm::mat4> bones;

  explicit PosedHands(const LightningCaster& c) : caster(c) {
    if (c.model && c.model->model) bones = bmd::bone_matrices(*c.model->model, c.model->action, c.model->frame);
  }

  glm::vec3 point(std::uint64_t bone, glm::vec3 local) const {
    const engine::Transform& t = caster.transform;
    // Covers a bone number beyond this model's skeleton as well as a caster without a model, whose
    // bone list stays empty.
    if (bone >= bones.size()) return t.translation;
    const glm::vec3 q = glm::vec3(bones[bone] * glm::vec4(local, 1.0f));
    return t.translation + t.rotation * (t.scale * q);
  }
};

// The looks below are filled by position, and several neighbouring fields are floats, so a
// reordered field would still compile but change the bolts.
struct BoltLook {
  std::string_view texture;
  float jitter;
  float max_turn;
  bool impact;
  glm::vec3 light;
  float width;
  glm::vec3 colour;
  float rise;  // the z of the direction before it is normalised
  float step;
  std::uint8_t scroll;
};

Joint cast_bolt(const BoltLook& look, glm::vec3 head, glm::vec3 target, glm::vec2 facing) {
  // The bolt leaves along the facing and upwards, not towards the target, which is passed on in
  // the params. With a unit facing, a rise of 1.0 starts it 45 degrees above the plane and 1.7
  // about 60 degrees.
  const glm::vec3 dir = unit_or(glm::vec3(facing.x, facing.y, look.rise), glm::vec3(0.0f, 0.0f, 1.0f));
  Joint j = joint_of(JointKind::Bolt, look.texture, "Effect/flare01.OZJ", 50, look.width, look.colour, 2, head, dir,
                     look.step);
  // Target, jitter, max turn, impact flag and impact light, in record order.
  j.params = {target.x, target.y, target.z, look.jitter, look.max_turn, look.impact ? 1.0f : 0.0f,
              look.light.x, look.light.y, look.light.z};
  j.scroll = look.scroll;
  return j;
}

BoltLook heavy_thunder(glm::vec3 light, glm::vec3 colour) {
  return {"Effect/JointThunder01.OZJ", 10.24f, 50.0f, true, light, 50.0f, colour, 1.7f, 50.0f, 1};
}
// Shares the heavy bolt's direction and step, but has a fifth of its width, five times its jitter
// and no impact.
BoltLook thin_thunder(glm::vec3 colour) {
  return {"Effect/JointThunder01.OZJ", 51.2f, 50.0f, false, glm::vec3(0.0f), 10.0f, colour, 1.7f, 50.0f, 1};
}
BoltLook laser() {
  return {"Effect/JointLaser02.OZJ", 2.1333334f, 25.0f, true, {0.3f, 0.18f, 0.09f}, 60.0f, glm::vec3(1.0f), 1.0f, 40.0f,
          0};
}
BoltLook blurred_beam() {
  return {"Effect/motion_blur.OZJ", 2.1333334f, 25.0f, false, glm::vec3(0.0f), 60.0f, {0.0f, 0.3f, 1.0f}, 1.0f, 40.0f,
          0};
}

// Both draws are taken even when the list is full and the sprite is dropped.
void push_hand_flash(Scene& scene, glm::vec3 at) {
  Sprite s = sprite_of("Effect/Thunder01.OZJ", 2, at);
  s.size = 0.6f + 0.7f * fx_rand_unit();
  s.angle = 360.0f * fx_rand_unit();
  s.spin = 20.0f;
  push_sprite(scene, s);
}

void push_hand_flame(Scene& scene, glm::vec3 at) {
  Sprite s = sprite_of("Effect/Fire01.OZJ", 24, at);
  s.sheet = fire_sheet();
  s.rise_accel = 0.04f;
  // The size is drawn before the angle; swapping them would change which random number each one
  // gets. A draw of 0.5 gives a size of 1.595.
  s.size = 1.28f + 0.63f * fx_rand_unit();
  s.grow = -0.04f;
  s.angle = 360.0f * fx_rand_unit();
  s.spin = 5.0f;
  push_sprite(scene, s);
}

}  // namespace

HandBones cast_hand_bones(bool monster_look, std::uint16_t effective_class) {
  if (!monster_look) return HandBones{};
  // A monster look starts from the default bones with the offset and flag set, so an unlisted
  // class still differs from a character look.
  HandBones hands{33, 42, kMonsterHandOffset, 1};
  for (const BoneRow& row : kHandBoneRows) {
    if (row.cls == effective_class) {
      hands.a = row.a;
      hands.b = row.b;
      break;
    }
  }
  return hands;
}

void throw_cast_lightning(Scene& scene, const LightningCaster& caster, std::uint16_t skill,
                          std::optional<glm::vec3> aim_point) {
  if (!aim_point) return;
  const HandBones hands = cast_hand_bones(caster.monster_look, caster.effective_class);
  const std::vector<Volley> volleys = volleys_for(skill, caster.monster_look, caster.effective_class, hands.offset);
  // Leaves before the model is posed, so a cast that throws nothing costs no bone matrices.
  if (volleys.empty()) return;
  const PosedHands posed(caster);
  // Bolts are aimed 80 units above the aim point itself.
  const glm::vec3 target = *aim_point + glm::vec3(0.0f, 0.0f, 80.0f);
  for (const Volley& v : volleys) {
    const glm::vec3 p = posed.point(v.bone_b ? hands.b : hands.a, v.local);
    switch (v.kind) {
      case VolleyKind::Thunder:
        push_joint(scene, cast_bolt(heavy_thunder(v.light, v.colour), p, target, caster.facing));
        push_joint(scene, cast_bolt(thin_thunder(v.colour), p, target, caster.facing));
        if (v.flash) push_hand_flash(scene, p);
        break;
      case VolleyKind::Laser:
        push_joint(scene, cast_bolt(laser(), p, target, caster.facing));
        push_hand_flame(scene, p);
        break;
      case VolleyKind::Beams:
        push_joint(scene, cast_bolt(blurred_beam(), p, target, caster.facing));
        push_joint(scene, cast_bolt(blurred_beam(), p, target, caster.facing));
        break;
    }
  }
}

}  // namespace orv::effects
