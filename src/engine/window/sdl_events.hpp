#pragma once
// Translation of SDL events into the engine's input messages and Window updates.
#include "engine/core/world.hpp"
#include "engine/input/events.hpp"
#include "engine/window/window.hpp"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <optional>
#include <span>

namespace engine {

struct SdlEventContext {
  Entity window_entity;
  SDL_Window* window = nullptr;  // null in tests: sizes then come from the events themselves
  std::optional<glm::vec2> last_cursor;
  std::optional<ModifiersChanged> last_modifiers;  // the last state written, to write only changes
};

void read_size(SDL_Window* sdl, WindowResolution& res);
// A key press and the text-input event SDL sends right after it become one KeyboardInput.
void translate_sdl_events(World& world, SdlEventContext& ctx, std::span<const SDL_Event> events);

}  // namespace engine
