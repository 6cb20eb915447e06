// The window's swapchain: made on the first frame, remade when the window's size changes or the
// surface reports it out of date.
#include "engine/log/log.hpp"
#include "engine/render/gpu/frame.hpp"
#include "engine/render/gpu/log_target.hpp"
#include "engine/render/gpu/vk_context.hpp"

#include <algorithm>

namespace engine::gpu {
namespace {

// Walks the wanted formats in the outer loop, so preference beats the surface's own order: if it
// lists RGBA8 sRGB before BGRA8 sRGB, BGRA8 is still picked. The list must not be empty, because
// the last resort takes its front.
VkSurfaceFormatKHR choose_format(const std::vector<VkSurfaceFormatKHR>& formats) {
  for (VkFormat wanted : {VK_FORMAT_B8G8R8A8_SRGB, VK_FORMAT_R8G8B8A8_SRGB}) {
    for (const VkSurfaceFormatKHR& f : formats) {
      if (f.format == wanted && f.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) return f;
    }
  }
  // Second choice is whatever format the engine has a Format value for, in any colour space; past
  // this loop the swapchain's engine_format comes out as undefined.
  for (const VkSurfaceFormatKHR& f : formats) {
    if (from_vk(f.format) != Format::undefined) return f;
  }
  return formats.front();
}

VkPresentModeKHR choose_present_mode(Context& c) {
  VkPresentModeKHR wanted = VK_PRESENT_MODE_FIFO_KHR;
  if (c.desc.present_mode == PresentMode::mailbox) wanted = VK_PRESENT_MODE_MAILBOX_KHR;
  if (c.desc.present_mode == PresentMode::immediate) wanted = VK_PRESENT_MODE_IMMEDIATE_KHR;
  std::uint32_t count = 0;
  vkGetPhysicalDeviceSurfacePresentModesKHR(c.physical, c.surface, &count, nullptr);
  std::vector<VkPresentModeKHR> modes(count);
  vkGetPhysicalDeviceSurfacePresentModesKHR(c.physical, c.surface, &count, modes.data());
  // FIFO is always there and never tears.
  return std::find(modes.begin(), modes.end(), wanted) != modes.end() ? wanted
                                                                      : VK_PRESENT_MODE_FIFO_KHR;
}

// Destroys the views and semaphores made per image, but not the VkImages, which go with the
// swapchain handle. The GPU must have finished with them before this is called.
void release_images(Context& c, Swapchain& sc) {
  for (Image& image : sc.images) {
    if (image.view) vkDestroyImageView(c.device, image.view, nullptr);
  }
  sc.images.clear();
  for (VkSemaphore s : sc.rendered) vkDestroySemaphore(c.device, s, nullptr);
  sc.rendered.clear();
}

}  // namespace

// Returns false without touching the existing swapchain when the surface can't be used yet. Once
// vkCreateSwapchainKHR has been tried the old one is gone, whether or not a new one came back.
// Only success clears stale.
bool create_swapchain(Context& c) {
  Swapchain& sc = c.swapchain;
  VkSurfaceCapabilitiesKHR caps;
  if (vkGetPhysicalDeviceSurfaceCapabilitiesKHR(c.physical, c.surface, &caps) != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: surface capabilities unavailable");
    return false;
  }
  VkExtent2D extent = caps.currentExtent;
  // A current extent of UINT32_MAX means the surface takes its size from the swapchain, so the
  // size last given to resize_swapchain is used, clamped to the allowed range.
  if (extent.width == UINT32_MAX) {
    extent.width = std::clamp(sc.wanted.width, caps.minImageExtent.width, caps.maxImageExtent.width);
    extent.height =
        std::clamp(sc.wanted.height, caps.minImageExtent.height, caps.maxImageExtent.height);
  }
  if (extent.width == 0 || extent.height == 0) return false;  // minimised: try next frame

  std::uint32_t format_count = 0;
  vkGetPhysicalDeviceSurfaceFormatsKHR(c.physical, c.surface, &format_count, nullptr);
  std::vector<VkSurfaceFormatKHR> formats(format_count);
  vkGetPhysicalDeviceSurfaceFormatsKHR(c.physical, c.surface, &format_count, formats.data());
  if (formats.empty()) return false;
  const VkSurfaceFormatKHR format = choose_format(formats);

  // One image above the minimum, and at least three: a minimum of 2 gives 3, a minimum of 3 gives
  // 4. A maxImageCount of 0 means no upper limit, so it must not be used as a clamp.
  std::uint32_t image_count = std::max(caps.minImageCount + 1, 3u);
  if (caps.maxImageCount) image_count = std::min(image_count, caps.maxImageCount);

  VkSwapchainCreateInfoKHR info{VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR};
  info.surface = c.surface;
  info.minImageCount = image_count;
  info.imageFormat = format.format;
  info.imageColorSpace = format.colorSpace;
  info.imageExtent = extent;
  info.imageArrayLayers = 1;
  // Masking with the supported flags requests the transfer usages only where the surface offers
  // them; asking for an unsupported one would make the create info invalid.
  info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT |
                    (caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) |
                    (caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_DST_BIT);
  info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
  info.preTransform = caps.currentTransform;
  info.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
  if (!(caps.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR)) {
    info.compositeAlpha = VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR;
  }
  info.presentMode = choose_present_mode(c);
  info.clipped = VK_TRUE;
  info.oldSwapchain = sc.handle;

  // Frames in flight may still use the old images.
  vkDeviceWaitIdle(c.device);
  VkSwapchainKHR handle = VK_NULL_HANDLE;
  const VkResult r = vkCreateSwapchainKHR(c.device, &info, nullptr, &handle);
  // Passing oldSwapchain retires the old handle even if creation fails, so it can't be kept as a
  // fallback. Its views go first, then the handle.
  release_images(c, sc);
  if (sc.handle) vkDestroySwapchainKHR(c.device, sc.handle, nullptr);
  sc.handle = VK_NULL_HANDLE;
  if (r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreateSwapchainKHR failed: {}", vk_result_name(r));
    return false;
  }
  sc.handle = handle;
  sc.format = format.format;
  sc.engine_format = from_vk(format.format);
  sc.extent = {extent.width, extent.height};

  std::uint32_t count = 0;
  vkGetSwapchainImagesKHR(c.device, handle, &count, nullptr);
  std::vector<VkImage> images(count);
  vkGetSwapchainImagesKHR(c.device, handle, &count, images.data());
  for (VkImage vk_image : images) {
    Image image;
    image.handle = vk_image;
    // The swapchain owns the VkImage; only the view made below is ours to destroy.
    image.owned = false;
    image.desc.width = extent.width;
    image.desc.height = extent.height;
    image.desc.format = sc.engine_format;
    image.desc.usage = image_usage::color_target;
    // Mirrors what was granted above, since read_back refuses an image without transfer_src.
    if (info.imageUsage & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) image.desc.usage |= image_usage::transfer_src;
    VkImageViewCreateInfo view{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    view.image = vk_image;
    view.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view.format = format.format;
    view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCreateImageView(c.device, &view, nullptr, &image.view);
    sc.images.push_back(image);
    VkSemaphoreCreateInfo semaphore{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    VkSemaphore rendered = VK_NULL_HANDLE;
    vkCreateSemaphore(c.device, &semaphore, nullptr, &rendered);
    // Pushed in step with sc.images, so one image index selects both the image and its semaphore.
    sc.rendered.push_back(rendered);
  }
  sc.stale = false;
  // An index acquired from the old swapchain means nothing in the new one.
  sc.acquired_index = UINT32_MAX;
  ORV_LOG(info, kLog, "render: swapchain {}x{}, {} images", extent.width, extent.height, count);
  return true;
}

// Does not wait for the GPU, unlike create_swapchain; the caller must have it idle. Views are
// destroyed before the swapchain whose images they refer to.
void destroy_swapchain(Context& c) {
  release_images(c, c.swapchain);
  if (c.swapchain.handle) vkDestroySwapchainKHR(c.device, c.swapchain.handle, nullptr);
  c.swapchain.handle = VK_NULL_HANDLE;
}

// Only records the size and marks the swapchain stale; nothing is rebuilt here. Without a surface,
// or with an unchanged size, it does nothing, so repeated calls cause no needless rebuild.
void resize_swapchain(Context& c, Extent2D size) {
  if (!c.surface || size == c.swapchain.wanted) return;
  c.swapchain.wanted = size;
  c.swapchain.stale = true;
}

Extent2D swapchain_extent(const Context& c) { return c.swapchain.extent; }
Format swapchain_format(const Context& c) { return c.swapchain.engine_format; }

}  // namespace engine::gpu
