#pragma once
// The pet window's module. For now its start-up switch: ORV_OPEN holding "pet" opens the pet
// window (the pane "pet") on entering the world, or closes it when it is open.
#include "engine/core/app.hpp"

#include <optional>
#include <string_view>

namespace orv::pet {

// Whether an ORV_OPEN value asks for the pet window: the letters "pet" anywhere in it.
bool open_asks_for_pet(std::optional<std::string_view> value);

void open_pet_on_enter(engine::World& world);

struct PetPlugin {
  void build(engine::App& app);
};

}  // namespace orv::pet
