/*
 * Copies the hero's figures from server messages into Stats, each message kind touching only its
 * own fields, so a later message in the queue wins.
 */
#include "hud/hero_figures.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "net/events.hpp"

#include <variant>

namespace orv::hud {

void take_hero_figures(engine::World& world) {
  auto* stats = world.get_resource_mut<canvas::Stats>();
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    // Without Stats the messages are still walked, but their figures are dropped.
    if (stats == nullptr) continue;
    if (const auto* v = std::get_if<net::Vitals>(&event)) {
      stats->life = v->life;
      stats->mana = v->mana;
    } else if (const auto* m = std::get_if<net::VitalsMax>(&event)) {
      stats->max_life = m->life;
      stats->max_mana = m->mana;
    } else if (const auto* s = std::get_if<net::Speeds>(&event)) {
      stats->attack_speed = s->attack;
      stats->magic_speed = s->magic;
    } else if (const auto* g = std::get_if<net::Gauge>(&event)) {
      // All bits set carries no gauge value; the previous one stays.
      if (g->current != 0xFFFFFFFFu) stats->ag = g->current;
    }
  }
}

}  // namespace orv::hud
