/*
 * Computes, from a look id and a time in ms, which glows and ribbons a shining wing shows.
 * wing_glow_layout_into empties the caller's lists and hands them to the one function that matches
 * the id; that function appends entries whose size, colour, angle or width follow sine waves of
 * the time. Nothing is remembered between calls, so equal inputs give equal layouts.
 * still_wing_for uses the same table to decide whether an item look shines before it builds a
 * StillWing.
 */
#include "effects/wings/wing_layouts.hpp"
#include "effects/log_target.hpp"

#include "engine/log/log.hpp"

#include <cmath>
#include <initializer_list>

namespace orv::effects {
namespace {

// A literal lives as long as the program, so views of it stay valid after the layout that carried
// them is gone.
constexpr std::string_view kWingFlare01 = "Effect/flare01.OZJ";

// A glow template: the bone's own point, life 2, every motion and fade off.
WingGlow wing_glow_on(std::uint64_t bone, std::string_view texture, float size, glm::vec3 colour) {
  WingGlow g;
  g.bone = bone;
  g.sprite.texture = texture;
  g.sprite.life = 2;
  g.sprite.size = size;
  g.sprite.colour = colour;
  return g;
}

void wings_of_decay(WingGlowLayout& out, float t) {
  // Runs between 0 and 1 and repeats about every 1047 ms (pi / 0.003).
  const float x = std::fabs(std::sin(0.003f * t));
  const auto glows = ruin_wing_glows({6, 15, 24, 56, 47, 38}, x);
  out.glows.assign(glows.begin(), glows.end());
}

void wings_of_tempest(WingGlowLayout& out, float t) {
  // Grey level from 0.5 to 0.9, on a slow wave of about 7.9 seconds; the size pulse s below is
  // faster and adds 0 to 0.2.
  const float a = 0.5f + 0.4f * std::fabs(std::sin(0.0004f * t));
  const float s = 0.2f * std::fabs(std::sin(0.003f * t));
  for (std::uint64_t bone : {9, 20, 19, 10, 18, 28, 27, 36, 35, 38, 37, 53, 48, 62, 70, 72, 71, 78, 79, 80, 87, 90,
                             91, 106, 102}) {
    WingGlow g = wing_glow_on(bone, "Effect/clud64.OZJ", 0.5f, glm::vec3(a));
    g.sprite.angle = 0.01f * t;
    // Differs from the mode these sprites have by default, and the mode is part of the batch key,
    // so it decides which mesh they join.
    g.sprite.blend = 1;
    out.glows.push_back(g);
  }
  for (std::uint64_t bone : {64, 61, 69, 77, 86, 98, 97, 99, 104, 103, 105, 12, 8, 17, 26, 34, 52, 44, 51, 50, 49,
                             45}) {
    // These four bones carry large red glows of size 1.4 to 1.6; the rest of the list gets small
    // orange ones of 0.3 to 0.5.
    const bool big = bone == 52 || bone == 64 || bone == 98 || bone == 12;
    out.glows.push_back(wing_glow_on(bone, kWingFlare01, big ? 1.4f + s : 0.3f + s,
                                     big ? glm::vec3(0.9f, 0.0f, 0.0f) : glm::vec3(0.8f, 0.5f, 0.2f)));
  }
}

void wings_of_ages(WingGlowLayout& out, float t) {
  const float x = std::fabs(std::sin(0.003f * t));
  for (std::uint64_t bone : {24, 31, 15, 8, 53, 35}) {
    out.glows.push_back(wing_glow_on(bone, kWingFlare01, 1.3f + 0.2f * x,
                                     glm::vec3(0.5f + 0.3f * x, 0.5f + 0.3f * x, 0.6f + 0.3f * x)));
  }
  const glm::vec3 blue(0.1f, 0.1f, 0.9f);
  for (std::uint64_t bone : {22, 23, 25, 29, 30, 28, 32, 13, 16, 14, 12, 9, 7, 6, 57, 58, 40, 39}) {
    // Only the size pulses here, from 1.5 to 1.7; the blue is constant.
    out.glows.push_back(wing_glow_on(bone, kWingFlare01, 1.5f + 0.2f * x, blue));
  }
  for (std::uint64_t bone : {56, 38, 51, 45}) out.glows.push_back(wing_glow_on(bone, kWingFlare01, 0.5f + 0.2f * x, blue));
}

void wings_of_mirage(WingGlowLayout& out, float t) {
  const float s = std::fabs(std::sin(0.002f * t));
  // Shifted to stay non-negative: 0 to 0.1, so the colour of the last glow moves from (0.8, 0.8,
  // 0.3) to (0.9, 0.9, 0.4).
  const float y = 0.05f * (std::sin(0.004f * t) + 1.0f);
  for (std::uint64_t bone : {5, 6, 7, 8, 18, 19, 23, 24, 25, 27, 37, 38}) {
    out.glows.push_back(
        wing_glow_on(bone, "Effect/Flare.OZJ", 0.6f + 0.2f * s, glm::vec3(0.5f + 0.4f * s, 0.4f * s, 0.4f * s)));
  }
  for (std::uint64_t bone : {4, 9, 13, 14, 26, 32, 31, 33}) {
    out.glows.push_back(wing_glow_on(bone, kWingFlare01, 1.3f, glm::vec3(0.4f * s, 0.5f + 0.4f * s, 0.4f * s)));
  }
  // Bone 33 is also in the list above, so it carries two glows; this smaller yellow one is
  // appended after the green one.
  WingGlow last = wing_glow_on(33, kWingFlare01, 0.4f, glm::vec3(0.8f + y, 0.8f + y, 0.3f + y));
  last.sprite.angle = 0.5f;
  out.glows.push_back(last);
}

void wings_of_shade(WingGlowLayout& out, float t) {
  // Ribbon width from 20 to 26: at t = 0 the sine is 0 and w is 0.3 * 10 + 20 = 23.
  const float w = (0.3f * std::sin(0.004f * t) + 0.3f) * 10.0f + 20.0f;
  const glm::vec3 blue(0.3f, 0.3f, 1.0f);
  constexpr std::array<std::array<std::uint64_t, 2>, 10> kPairs{
      {{30, 22}, {29, 21}, {28, 20}, {27, 19}, {26, 18}, {11, 7}, {12, 6}, {13, 5}, {14, 4}, {15, 3}}};
  for (const auto& [from, to] : kPairs) {
    out.ribbons.push_back(WingRibbon{"Effect/JointThunder01.OZJ", from, to, w, blue, true});
    // Runs the opposite way to the first ribbon, five units wider and without scrolling, so the
    // two overlap between the same bones.
    out.ribbons.push_back(WingRibbon{"Effect/JointSpirit01.OZJ", to, from, w + 5.0f, blue, false});
    // Tied to the ribbon width, so glow and ribbon swell together: w = 20 gives about 0.71, w = 26
    // about 0.93.
    out.glows.push_back(wing_glow_on(to, "Effect/flareBlue.OZJ", w / 28.0f, glm::vec3(0.6f, 0.3f, 0.8f)));
  }
}

}  // namespace

std::array<WingGlow, 6> ruin_wing_glows(const std::array<std::uint64_t, 6>& bones, float x) {
  std::array<WingGlow, 6> out;
  for (std::size_t i = 0; i < bones.size(); ++i) {
    // With x = 0.5 the size is 1.6 and the colour (0.85, 0.65, 0.95).
    out[i] = wing_glow_on(bones[i], kWingFlare01, 1.5f + 0.2f * x,
                          glm::vec3(0.7f + 0.3f * x, 0.5f + 0.3f * x, 0.8f + 0.3f * x));
  }
  return out;
}

WingGlowLayout wing_glow_layout(std::string_view look_id, float t) {
  WingGlowLayout out;
  wing_glow_layout_into(out, look_id, t);
  return out;
}

void wing_glow_layout_into(WingGlowLayout& out, std::string_view look_id, float t) {
  // clear keeps the vectors' capacity, which is what lets a per-frame caller avoid new
  // allocations.
  out.glows.clear();
  out.ribbons.clear();
  if (look_id == "wingOfDecay") wings_of_decay(out, t);
  else if (look_id == "wingOfTempest") wings_of_tempest(out, t);
  else if (look_id == "wingOfAges") wings_of_ages(out, t);
  else if (look_id == "wingOfMirage") wings_of_mirage(out, t);
  else if (look_id == "wingsOfShade") wings_of_shade(out, t);
}

std::optional<StillWing> still_wing_for(const LookSpec& look, std::vector<glm::mat4> bones) {
  if (!look.rule || !look.rule->look_id || !look.item) return std::nullopt;
  const std::string_view id = *look.rule->look_id;
  if (id.size() < 4 || !id.starts_with("wing")) return std::nullopt;
  // Time 0 serves for the test because the number of glows in a layout depends on the id alone,
  // not on t.
  if (wing_glow_layout(id, 0.0f).glows.empty()) return std::nullopt;  // computed and dropped
  ORV_LOG(info, kLog, "effects: {} drawn still on its {} bones", id, bones.size());
  StillWing wing;
  // Must come after the log line, which still reads the size of bones.
  wing.bones = std::move(bones);
  // Copied, because id is only a view into the look's rule and the wing may outlive it.
  wing.look_id = std::string(id);
  return wing;
}

}  // namespace orv::effects
