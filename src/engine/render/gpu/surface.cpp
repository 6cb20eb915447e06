/*
 * Asks SDL2 which instance extensions the window needs and, once an instance has been made with
 * them, has SDL create the window's surface, logging SDL's error text on failure.
 */
#include "engine/render/gpu/surface.hpp"

#include "engine/log/log.hpp"

#include <SDL2/SDL_vulkan.h>

namespace engine::gpu {

std::optional<std::vector<const char*>> surface_instance_extensions(SDL_Window* window) {
  unsigned count = 0;
  if (!SDL_Vulkan_GetInstanceExtensions(window, &count, nullptr)) {
    ORV_LOG(error, "engine::render", "render: SDL has no Vulkan extensions: {}", SDL_GetError());
    return std::nullopt;
  }
  std::vector<const char*> names(count);
  SDL_Vulkan_GetInstanceExtensions(window, &count, names.data());
  // The second call may rewrite count, so the vector is trimmed to the names really written.
  names.resize(count);
  return names;
}

VkSurfaceKHR create_surface(SDL_Window* window, VkInstance instance) {
  VkSurfaceKHR surface = VK_NULL_HANDLE;
  if (!SDL_Vulkan_CreateSurface(window, instance, &surface)) {
    ORV_LOG(error, "engine::render", "render: SDL_Vulkan_CreateSurface failed: {}", SDL_GetError());
    return VK_NULL_HANDLE;
  }
  return surface;
}

}  // namespace engine::gpu
