#pragma once
// The four pictures drawn over an aimed button: a wide wheel, a halo, a dead-zone disk and a knob
// that follows the finger on a short spring and springs back to the centre when the drag ends.
#include "touch_core/aim.hpp"
#include "touch_core/fingers.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace orv::touch {

// The pieces' pictures and their content sizes (each picture has 16 more on every side).
inline constexpr std::array<const char*, 4> kAimPiecePictures{"aim_wheel", "aim_halo", "aim_dead", "aim_knob"};
inline constexpr std::array<float, 4> kAimPieceContent{120.0f, 44.0f, 44.0f, 30.0f};
inline constexpr std::array<std::int32_t, 4> kAimPieceLayer{3, 5, 5, 5};

// What is aimed this frame: piece set e (2 x the button's size class, or 3 for a press), the
// aimed identity, the centre, the finger, the wheel's base and the tint.
struct AimDrag {
  std::uint8_t set = 0;
  std::uint64_t id = 0;
  glm::vec2 centre{0.0f}, finger{0.0f};
  float base = 92.0f;
  glm::vec4 tint{1.0f};
};

// This frame's drag, if any: a running aim's (set 2 x its button's size class, from where the
// finger landed), else a Target press pulled past its 10 px (set 3, on the Target button's centre).
std::optional<AimDrag> aim_piece_drag(const Aiming* aim, const Fingers& f, glm::vec2 target_centre);

struct AimPiecesState {
  std::optional<std::pair<std::uint8_t, std::uint64_t>> last;
  glm::vec2 centre{0.0f}, knob{0.0f};
  glm::vec4 tint{1.0f};
  float fade_in = 0.0f;
  bool released = false;
  glm::vec2 release_at{0.0f};
  float release_time = 0.0f;
};

struct AimPiece {
  glm::vec2 centre{0.0f};
  float side = 0.0f;  // the node's side, margin included
  float alpha = 0.0f;
};
struct AimPiecesFrame {
  bool shown = false;
  glm::vec4 tint{1.0f};
  std::array<AimPiece, 4> pieces{};
};

// s the window's layout scale; `tall` the 1.25 growth of the upright 16:9 top view for sets above 3.
AimPiecesFrame step_aim_pieces(AimPiecesState& st, const std::optional<AimDrag>& drag, float s, bool tall, float dt, float now);

}  // namespace orv::touch
