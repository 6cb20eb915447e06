#pragma once
// Which actor lies under a finger: the one whose figure, a screen segment from its feet up its
// height, passes nearest the finger within a fingertip's reach.
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace orv::touch {

inline constexpr float kFingerReach = 36.0f;  // window px from the figure's spine

// An actor as a finger sees it: its screen points, each present only when it falls in the view.
struct FingerActor {
  std::uint16_t id = 0;
  bool dead = false;
  bool player = false;  // has a character class
  bool trap = false;    // a trap the pointer never picks (actors::is_trap_class)
  std::optional<glm::vec2> feet;
  std::optional<glm::vec2> top;   // 150 units up its own up axis
  std::optional<glm::vec2> head;  // 60 units up: where a finger's press lands
};

struct ActorHit {
  float distance = 0.0f;
  std::uint16_t id = 0;
  bool player = false;
  glm::vec2 head{0.0f};
};

// The spine runs from the feet to the point 150 units up (the feet alone when that point is out of
// view); no hit without the feet or the head point in view.
std::optional<ActorHit> actor_spine_hit(glm::vec2 finger, const FingerActor& a);

// The nearest hit over the actors, the first found keeping a tie; never the hero's own number,
// the dead, traps, nor an actor without a class (a monster or an NPC) in players mode.
std::optional<ActorHit> actor_under_finger(std::span<const FingerActor> actors, bool players_mode, glm::vec2 finger);

}  // namespace orv::touch
