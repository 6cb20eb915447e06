#pragma once
// The set tooltip: while the pointer rests on the strip at the top of the shown equipment, the
// options of every ancient set worn with at least two pieces, in the SetTip box.
#include "engine/core/world.hpp"
#include "items/item_sets.hpp"

namespace orv::windows {

// The set tables the set tooltip reads: the process-wide ones unless a tool or a test gives others.
struct SetTables {
  const items::ItemSets* sets = nullptr;
};

void show_set_tooltip(engine::World& world);

}  // namespace orv::windows
