/*
 * Chooses the drag to show and animates the four pictures from it. While the drag lasts the knob
 * chases the finger and the pieces fade in; afterwards the memory in AimPiecesState plays a 0.22
 * second release, then the frame comes back not shown. The caller has to keep stepping after the
 * drag ends for that release to play.
 */
#include "touch_core/aim_pieces.hpp"

#include "touch_core/target_lock.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::touch {
namespace {

// Indexed by set, with the same numbers as the radii in button_size; a change there needs one here
// for the halo to fit.
constexpr std::array<float, 8> kHaloBase{44, 27, 25, 19, 22, 18, 18, 22};
constexpr std::array<float, 8> kDeadBase{44, 27, 25, 0, 22, 18, 18, 22};

}  // namespace

std::optional<AimDrag> aim_piece_drag(const Aiming* aim, const Fingers& f, glm::vec2 target_centre) {
  if (aim && aim->active && aim->kind != -1)
    return AimDrag{static_cast<std::uint8_t>(2 * aim->size_class), aim->id, aim->start, aim->current, 92.0f,
                   glm::vec4(1.0f, 0.78f, 0.3f, 1.0f)};
  if (f.target_finger && glm::distance(f.target_pos, f.target_start) > kFlickSlop)
    return AimDrag{3, *f.target_finger, target_centre, f.target_pos, 58.0f, glm::vec4(1.0f, 0.812f, 0.353f, 1.0f)};
  return std::nullopt;
}

AimPiecesFrame step_aim_pieces(AimPiecesState& st, const std::optional<AimDrag>& drag, float s, bool tall, float dt, float now) {
  dt = std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
  AimPiecesFrame out;
  float shown = 0.0f, knob_alpha = 0.0f;
  std::uint8_t set = st.last ? st.last->first : 0;
  if (drag) {
    set = std::min<std::uint8_t>(drag->set, 7);
    const float reach = (drag->base - 18.0f) * s;
    glm::vec2 w = drag->finger - drag->centre;
    // The knob's rim stays within the base: at s 1 a base of 92 lets its centre go 74 px out.
    if (glm::length(w) > reach) w = glm::normalize(w) * reach;
    const glm::vec2 goal = drag->centre + w;
    if (st.last != std::pair{drag->set, drag->id}) {
      st.last = std::pair{drag->set, drag->id};
      st.fade_in = 0.0f;
      st.knob = drag->centre;
      st.released = false;
    }
    // The exponential makes the chase independent of the frame rate: a step of 1/60 s covers about
    // 44 percent of the remaining way.
    const float a = std::exp(-35.0f * dt);
    st.knob = (1.0f - a) * goal + a * st.knob;
    st.fade_in = std::min(st.fade_in + dt / 0.12f, 1.0f);
    const float rest = 1.0f - st.fade_in;
    shown = knob_alpha = 1.0f - rest * rest * rest;
    st.centre = drag->centre;
    st.tint = drag->tint;
  } else {
    if (st.last && !st.released) {
      st.released = true;
      st.release_at = st.knob;
      st.release_time = now;
    }
    if (!st.released || now - st.release_time >= 0.22f) {
      st.released = false;
      st.last.reset();
      return out;
    }
    const float u = (now - st.release_time) / 0.22f, q = u - 1.0f;
    // Runs from 0 through about 1.1 to 1, so the knob swings past the centre before it settles.
    const float ease = 1.0f + 2.70158f * q * q * q + 1.70158f * q * q;
    st.knob = (1.0f - ease) * st.release_at + ease * st.centre;
    knob_alpha = u < 0.6f ? 1.0f : (1.0f - u) / 0.4f;
    shown = 1.0f - u;
  }
  const float k = tall && set > 3 ? 1.25f : 1.0f;
  const std::array<float, 4> size{(0.1f * shown + 0.9f) * (set != 3 ? 184.0f : 116.0f) * s, 2.0f * (kHaloBase[set] * k + 3.0f) * s,
                                  set == 3 ? 20.0f : 2.0f * std::max(kDeadBase[set] * k * s * 0.45f, 14.0f), 2.0f * 18.0f * s};
  const std::array<float, 4> alpha{0.8f * shown, shown, 0.7f * shown, knob_alpha};
  out.shown = true;
  out.tint = st.tint;
  for (std::size_t i = 0; i < 4; ++i)
    out.pieces[i] = {i == 3 ? st.knob : st.centre, (kAimPieceContent[i] + 32.0f) * size[i] / kAimPieceContent[i], alpha[i]};
  return out;
}

}  // namespace orv::touch
