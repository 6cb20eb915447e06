#pragma once
#include "engine/core/world.hpp"

namespace orv::events {

// System: a label over each reported Nethrine gate while its object is in view; the labels go
// with the gate, or with the map (whose switch empties the list).
void show_gate_labels(engine::World& world);

}  // namespace orv::events
