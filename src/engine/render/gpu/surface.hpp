#pragma once
// The window side of Vulkan, through SDL2: which instance extensions a surface needs, and the
// surface itself. The window must have been created with SDL_WINDOW_VULKAN.
#include "engine/render/gpu/volk.hpp"

#include <optional>
#include <vector>

struct SDL_Window;

namespace engine::gpu {

std::optional<std::vector<const char*>> surface_instance_extensions(SDL_Window* window);
VkSurfaceKHR create_surface(SDL_Window* window, VkInstance instance);

}  // namespace engine::gpu
