#pragma once
// The pet module: the hero's command pets (pets.hpp), the raven's orders, and the pet window
// (pet_systems.hpp). ORV_OPEN holding "pet" opens the window (the pane "pet") on entering the
// world, or closes it when it is open.
#include "engine/core/app.hpp"

#include <optional>
#include <string_view>

namespace orv::pet {

// Whether an ORV_OPEN value asks for the pet window: the letters "pet" anywhere in it.
bool open_asks_for_pet(std::optional<std::string_view> value);

void open_pet_on_enter(engine::World& world);
// Leaving the world forgets the pets' reports, worn items, tab, asks and orders.
void reset_pets_on_leave(engine::World& world);

struct PetPlugin {
  void build(engine::App& app);
};

}  // namespace orv::pet
