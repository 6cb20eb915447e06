#pragma once
// The desktop window backend (SDL2). Internal to the window plugin, except NativeWindow, which the
// renderer reads to make its surface.
#include "engine/core/app.hpp"
#include "engine/window/window.hpp"

namespace engine {

// On the primary window entity when a real window exists: the SDL_Window*.
struct NativeWindow {
  void* sdl_window = nullptr;
};

// Opens the display and the window, spawns the primary window entity and installs the runner that
// pumps window events before each frame. False (with a log line) when no display can be used.
bool window_backend_start(App& app, const Window& window);

}  // namespace engine
