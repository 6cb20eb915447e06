#pragma once
// The hero's own summons in view (Summon), so the pet panel, the hit texts and the helper can
// tell them from other monsters: one joins when the server shows a monster whose owner is the
// hero, and leaves when it leaves view, dies or the hero is carried elsewhere.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

struct SummonEntry {
  std::uint16_t id = 0;  // object index, top bit cleared
  std::string name;      // the kind's display name, or "Summon"
  friend bool operator==(const SummonEntry&, const SummonEntry&) = default;
};

// At most two entries: two summons of the two pairing kinds may be out together.
struct Summon {
  std::vector<SummonEntry> entries;
  bool has(std::uint16_t id) const {
    for (const SummonEntry& e : entries)
      if (e.id == id) return true;
    return false;
  }
};

// A new summon of the hero's: it joins a pairing-kind summon of the other pairing kind (the kinds
// named by `pairing`), otherwise it replaces the list.
void place_summon(std::vector<SummonEntry>& list, const SummonEntry& entry, std::span<const std::string> pairing);

// Each frame in the world: the session's events into Summon.
void track_own_summons(engine::World& world);

// On leaving the world: the list is emptied.
void forget_own_summons(engine::World& world);

void add_summons_systems(engine::App& app);

}  // namespace orv::hud
