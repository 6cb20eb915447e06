/*
 * Brings up and tears down the Vulkan device that the rest of the GPU layer works through.
 * Creation runs in a fixed order, instance, optional window surface, physical device, logical
 * device, then command pool, fence and frame slots, because each step uses handles left in the
 * context by earlier ones. The first four steps report failure as text, with an empty string
 * meaning success, and a failed creation is unwound by the same deleter that ends a normal
 * context. Validation messages arrive through a callback into a log guarded by a mutex, which the
 * report functions read and reset.
 */
#include "engine/log/log.hpp"
#include "engine/render/gpu/log_target.hpp"
#include "engine/render/gpu/surface.hpp"
#include "engine/render/gpu/vk_context.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine::gpu {
namespace {
constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";
// Caps the stored texts only; the counters go on, so 40 errors give a count of 40 and 32 messages.
constexpr std::size_t kKeptMessages = 32;

// Vulkan calls this from whichever thread made the offending call, so the shared report is changed
// only under the lock. `user` is the ValidationLog set in messenger_info and must outlive the
// instance.
VKAPI_ATTR VkBool32 VKAPI_CALL on_debug_message(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                VkDebugUtilsMessageTypeFlagsEXT types,
                                                const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                void* user) {
  auto* log = static_cast<ValidationLog*>(user);
  const char* text = data && data->pMessage ? data->pMessage : "";
  const bool error = severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
  const bool warning = severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT;
  if (error || warning) {
    // The lock ends with this block, so logging below does not hold it.
    std::lock_guard lock(log->mutex);
    (error ? log->report.errors : log->report.warnings) += 1;
    if (log->report.messages.size() < kKeptMessages) log->report.messages.emplace_back(text);
  }
  if (error) {
    ORV_LOG(error, kLog, "render: vulkan: {}", text);
  } else if (warning) {
    ORV_LOG(warn, kLog, "render: vulkan: {}", text);
  } else {
    ORV_LOG(debug, kLog, "render: vulkan: {}", text);
  }
  (void)types;
  // Returning false lets the Vulkan call that triggered the message carry on.
  return VK_FALSE;
}

// Used twice by create_instance: chained into instance creation, and to make the lasting
// messenger.
VkDebugUtilsMessengerCreateInfoEXT messenger_info(ValidationLog* log) {
  VkDebugUtilsMessengerCreateInfoEXT info{VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT};
  info.messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT |
                         VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
  info.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                     VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                     VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
  info.pfnUserCallback = on_debug_message;
  info.pUserData = log;
  return info;
}

// The usual Vulkan pair of calls: the first asks for the count, the second fills an array of that
// size.
bool has_layer(const char* name) {
  std::uint32_t count = 0;
  vkEnumerateInstanceLayerProperties(&count, nullptr);
  std::vector<VkLayerProperties> layers(count);
  vkEnumerateInstanceLayerProperties(&count, layers.data());
  return std::any_of(layers.begin(), layers.end(),
                     [&](const VkLayerProperties& l) { return std::strcmp(l.layerName, name) == 0; });
}

// The null layer name limits the search to extensions offered by the loader and drivers, not those
// that only a layer provides.
bool has_instance_extension(const char* name) {
  std::uint32_t count = 0;
  vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
  std::vector<VkExtensionProperties> exts(count);
  vkEnumerateInstanceExtensionProperties(nullptr, &count, exts.data());
  return std::any_of(exts.begin(), exts.end(), [&](const VkExtensionProperties& e) {
    return std::strcmp(e.extensionName, name) == 0;
  });
}

// Returns an empty string on success, or the reason for failure. Missing validation support is
// only a warning, whereas missing window extensions are an error.
std::string create_instance(Context& c) {
  // Must come first: volk finds the loader at run time, and until then the Vulkan function
  // pointers are null.
  if (VkResult r = volkInitialize(); r != VK_SUCCESS) return "no Vulkan loader (libvulkan.so.1)";
  // This checks the loader only; each device's own version is checked in pick_physical_device.
  if (volkGetInstanceVersion() < VK_API_VERSION_1_3) return "the Vulkan loader is older than 1.3";

  std::vector<const char*> layers;
  std::vector<const char*> extensions;
  bool debug_utils = false;
  if (c.desc.validation) {
    // Both are needed, since the layer finds the problems and the extension delivers them to the
    // callback.
    if (has_layer(kValidationLayer) &&
        has_instance_extension(VK_EXT_DEBUG_UTILS_EXTENSION_NAME)) {
      layers.push_back(kValidationLayer);
      extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
      debug_utils = true;
    } else {
      ORV_LOG(warn, kLog, "render: validation asked for but {} is not installed",
              kValidationLayer);
    }
  }
  if (c.desc.window) {
    auto needed = surface_instance_extensions(c.desc.window);
    if (!needed) return "the window cannot give Vulkan surface extensions";
    for (const char* e : *needed) extensions.push_back(e);
  }

  VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
  app.pApplicationName = c.desc.application_name.c_str();
  app.pEngineName = "tarnvale-engine";
  app.apiVersion = VK_API_VERSION_1_3;

  VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
  info.pApplicationInfo = &app;
  info.enabledLayerCount = static_cast<std::uint32_t>(layers.size());
  info.ppEnabledLayerNames = layers.data();
  info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
  info.ppEnabledExtensionNames = extensions.data();
  // Also reports what instance creation and destruction get wrong.
  VkDebugUtilsMessengerCreateInfoEXT debug = messenger_info(c.validation.get());
  // `debug` has to stay alive until vkCreateInstance returns, which is why it is declared outside
  // this condition.
  if (debug_utils) info.pNext = &debug;

  if (VkResult r = vkCreateInstance(&info, nullptr, &c.instance); r != VK_SUCCESS) {
    // Keeps destroy_context from touching an instance that was never made.
    c.instance = VK_NULL_HANDLE;
    return std::string("vkCreateInstance failed: ") + vk_result_name(r);
  }
  // Loads the instance-level functions; the device-level ones follow in create_device.
  volkLoadInstanceOnly(c.instance);
  if (debug_utils) {
    vkCreateDebugUtilsMessengerEXT(c.instance, &debug, nullptr, &c.messenger);
    c.info.validation_active = true;
  }
  return {};
}

// Lower is better, so that pick_physical_device can compare two devices with a plain less-than.
int type_rank(VkPhysicalDeviceType type) {
  switch (type) {
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return 0;
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return 1;
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return 2;
    case VK_PHYSICAL_DEVICE_TYPE_CPU: return 3;
    default: return 4;
  }
}

// Keeps the queue family found during the scan beside its device, so it need not be searched for
// again.
struct Candidate {
  VkPhysicalDevice device = VK_NULL_HANDLE;
  VkPhysicalDeviceProperties properties{};
  std::uint32_t queue_family = 0;
};

// A usable graphics (and, with a surface, present) queue family, if any.
std::optional<std::uint32_t> pick_queue_family(VkPhysicalDevice device, VkSurfaceKHR surface) {
  std::uint32_t count = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
  std::vector<VkQueueFamilyProperties> families(count);
  vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!(families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT)) continue;
    // A headless context has no surface and accepts the first graphics family. With a surface, one
    // family must do both jobs, because only one queue is created.
    if (surface) {
      VkBool32 present = VK_FALSE;
      vkGetPhysicalDeviceSurfaceSupportKHR(device, i, surface, &present);
      if (!present) continue;
    }
    return i;
  }
  return std::nullopt;
}

bool has_device_extension(VkPhysicalDevice device, const char* name) {
  std::uint32_t count = 0;
  vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
  std::vector<VkExtensionProperties> exts(count);
  vkEnumerateDeviceExtensionProperties(device, nullptr, &count, exts.data());
  return std::any_of(exts.begin(), exts.end(), [&](const VkExtensionProperties& e) {
    return std::strcmp(e.extensionName, name) == 0;
  });
}

// Filters out devices that lack a required feature, then keeps the best type among the rest. Needs
// the instance and, for a windowed context, the surface to exist already.
std::string pick_physical_device(Context& c) {
  std::uint32_t count = 0;
  vkEnumeratePhysicalDevices(c.instance, &count, nullptr);
  std::vector<VkPhysicalDevice> devices(count);
  vkEnumeratePhysicalDevices(c.instance, &count, devices.data());
  if (devices.empty()) return "no Vulkan device";

  std::optional<Candidate> best;
  std::string rejected;
  for (VkPhysicalDevice device : devices) {
    VkPhysicalDeviceProperties props;
    vkGetPhysicalDeviceProperties(device, &props);
    // Starts zeroed, so a driver that does not know this structure leaves the features reading as
    // unsupported.
    VkPhysicalDeviceVulkan13Features v13{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES};
    VkPhysicalDeviceFeatures2 features{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2};
    features.pNext = &v13;
    vkGetPhysicalDeviceFeatures2(device, &features);
    const auto family = pick_queue_family(device, c.surface);
    // The swapchain extension is demanded only when there is a surface, which lets headless runs
    // use devices that cannot present.
    const bool ok = props.apiVersion >= VK_API_VERSION_1_3 && v13.dynamicRendering &&
                    v13.synchronization2 && family &&
                    (!c.surface || has_device_extension(device, VK_KHR_SWAPCHAIN_EXTENSION_NAME));
    if (!ok) {
      // Collects names for the failure message, for example "A, B".
      rejected += std::string(rejected.empty() ? "" : ", ") + props.deviceName;
      continue;
    }
    // The strict comparison keeps the first device listed on a tie. An integrated GPU (1) followed
    // by a discrete one (0) is replaced; a second discrete one is not.
    if (!best || type_rank(props.deviceType) < type_rank(best->properties.deviceType)) {
      best = Candidate{device, props, *family};
    }
  }
  if (!best) return "no device with Vulkan 1.3, dynamic rendering and synchronization2 (" +
                    rejected + ")";
  c.physical = best->device;
  c.properties = best->properties;
  c.queue_family = best->queue_family;
  vkGetPhysicalDeviceMemoryProperties(c.physical, &c.memory_properties);
  return {};
}

// Turns on the two features that pick_physical_device insisted on, and the optional ones only
// where the device has them, as asking for an unsupported feature makes vkCreateDevice fail.
std::string create_device(Context& c) {
  VkPhysicalDeviceFeatures supported{};
  vkGetPhysicalDeviceFeatures(c.physical, &supported);

  VkPhysicalDeviceVulkan13Features v13{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES};
  v13.dynamicRendering = VK_TRUE;
  v13.synchronization2 = VK_TRUE;
  VkPhysicalDeviceFeatures2 features{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2};
  features.pNext = &v13;
  features.features.samplerAnisotropy = supported.samplerAnisotropy;
  features.features.independentBlend = supported.independentBlend;
  features.features.fillModeNonSolid = supported.fillModeNonSolid;
  // Remembered so that fill_info reports the anisotropy limit only when the feature is really on.
  c.anisotropy_enabled = supported.samplerAnisotropy;

  const float priority = 1.0f;
  VkDeviceQueueCreateInfo queue{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
  queue.queueFamilyIndex = c.queue_family;
  queue.queueCount = 1;
  queue.pQueuePriorities = &priority;

  std::vector<const char*> extensions;
  // Must match the condition in pick_physical_device, which checked for this extension under the
  // same test.
  if (c.surface) extensions.push_back(VK_KHR_SWAPCHAIN_EXTENSION_NAME);

  VkDeviceCreateInfo info{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
  info.pNext = &features;
  info.queueCreateInfoCount = 1;
  info.pQueueCreateInfos = &queue;
  info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
  info.ppEnabledExtensionNames = extensions.data();
  if (VkResult r = vkCreateDevice(c.physical, &info, nullptr, &c.device); r != VK_SUCCESS) {
    c.device = VK_NULL_HANDLE;
    return std::string("vkCreateDevice failed: ") + vk_result_name(r);
  }
  // Points volk's global functions straight at this device, skipping the loader's dispatch. Those
  // pointers are shared by the whole process.
  volkLoadDevice(c.device);
  vkGetDeviceQueue(c.device, c.queue_family, 0, &c.queue);
  return {};
}

// Copies the limits callers need into the public DeviceInfo. Runs after create_device, since the
// anisotropy value depends on what was enabled there.
void fill_info(Context& c) {
  const VkPhysicalDeviceLimits& l = c.properties.limits;
  c.info.name = c.properties.deviceName;
  c.info.api_version = c.properties.apiVersion;
  c.info.software = c.properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
  c.info.max_anisotropy = c.anisotropy_enabled ? l.maxSamplerAnisotropy : 1.0f;
  c.info.color_sample_counts = l.framebufferColorSampleCounts;
  c.info.depth_sample_counts = l.framebufferDepthSampleCounts;
  c.info.uniform_offset_alignment = l.minUniformBufferOffsetAlignment;
  c.info.storage_offset_alignment = l.minStorageBufferOffsetAlignment;
  c.info.buffer_image_granularity = l.bufferImageGranularity;
  c.info.max_image_dimension_2d = l.maxImageDimension2D;
}

// Also handles a context that was only partly built: each stage is skipped if its handle is null.
// Objects go before their parents, so everything made from the device is gone before
// vkDestroyDevice, and the surface and messenger before the instance.
void destroy_context(Context& c) {
  if (c.device) {
    // Vulkan forbids destroying objects that submitted work still uses.
    vkDeviceWaitIdle(c.device);
    // The swapchain must go before the surface it was made from, which is destroyed further down.
    destroy_swapchain(c);
    destroy_descriptor_pools(c);  // before the frame slots that hold per-frame pools
    destroy_frame_slots(c);
    if (c.immediate_fence) vkDestroyFence(c.device, c.immediate_fence, nullptr);
    if (c.immediate_pool) vkDestroyCommandPool(c.device, c.immediate_pool, nullptr);
    destroy_pipeline_caches(c);
    destroy_samplers(c);
    // Memory is released after the helpers above have destroyed their objects, and must come
    // before the device itself.
    for (MemoryBlock& block : c.blocks) {
      if (block.memory) vkFreeMemory(c.device, block.memory, nullptr);
    }
    c.blocks.clear();
    vkDestroyDevice(c.device, nullptr);
  }
  if (c.instance) {
    if (c.surface) vkDestroySurfaceKHR(c.instance, c.surface, nullptr);
    if (c.messenger) vkDestroyDebugUtilsMessengerEXT(c.instance, c.messenger, nullptr);
    vkDestroyInstance(c.instance, nullptr);
  }
}

}  // namespace

// The context is deleted last because the validation log is reached through it, and the callback
// can still fire while the instance is being destroyed.
void ContextDeleter::operator()(Context* context) const {
  if (!context) return;
  destroy_context(*context);
  delete context;
}

// On failure the error is logged and returned with a null context, and `c` going out of scope
// destroys whatever had been built.
ContextResult create_context(const ContextDesc& desc) {
  ContextResult result;
  ContextPtr c(new Context);
  c->desc = desc;
  // Forces the value into 1 to 4: 0 becomes 1 and 9 becomes 4.
  c->desc.frames_in_flight = std::clamp<std::uint32_t>(desc.frames_in_flight, 1, 4);

  std::string error = create_instance(*c);
  // The surface comes before device selection because that step tests which queue families can
  // present to it.
  if (error.empty() && desc.window) {
    c->surface = create_surface(desc.window, c->instance);
    if (!c->surface) error = "the window's Vulkan surface could not be made";
  }
  // Each step runs only if the earlier ones left the error empty, so the first failure is the one
  // reported.
  if (error.empty()) error = pick_physical_device(*c);
  if (error.empty()) error = create_device(*c);
  if (!error.empty()) {
    ORV_LOG(error, kLog, "render: {}", error);
    result.error = std::move(error);
    return result;
  }
  fill_info(*c);

  VkCommandPoolCreateInfo pool{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
  // Tells the driver that buffers from this pool are short-lived.
  pool.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
  pool.queueFamilyIndex = c->queue_family;
  vkCreateCommandPool(c->device, &pool, nullptr, &c->immediate_pool);
  // No flags, so the fence starts unsignalled.
  VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  vkCreateFence(c->device, &fence, nullptr, &c->immediate_fence);
  create_frame_slots(*c);
  // Only the wanted size and a stale mark are set here; no swapchain is created at this point.
  if (c->surface) {
    c->swapchain.wanted = desc.window_size;
    c->swapchain.stale = true;
  }
  ORV_LOG(info, kLog, "render: device {} (Vulkan {}.{}{})", c->info.name,
          VK_API_VERSION_MAJOR(c->info.api_version), VK_API_VERSION_MINOR(c->info.api_version),
          c->info.validation_active ? ", validation on" : "");
  result.context = std::move(c);
  return result;
}

// The reference is valid only as long as the context lives.
const DeviceInfo& device_info(const Context& context) { return context.info; }

// Returns a copy made while the lock is held, so messages arriving later do not alter what the
// caller has.
ValidationReport validation_report(const Context& context) {
  std::lock_guard lock(context.validation->mutex);
  return context.validation->report;
}

// Clears counts and texts together, which also makes room again for new messages under the cap.
void clear_validation_report(Context& context) {
  std::lock_guard lock(context.validation->mutex);
  context.validation->report = {};
}

// Works by setting environment variables that the loader reads later, so it has no effect on an
// instance that already exists. The driver is pinned before the environment is checked, so that
// happens even when an empty string is returned.
std::string prefer_software_driver() {
  // lavapipe's LLVM keeps allocations reachable only from the driver's globals; once the loader
  // unloads the driver at instance destruction, LeakSanitizer reports them. Pinned for the life
  // of the process, they stay reachable.
  static void* const pinned = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  (void)pinned;
  // A variable that is set but empty also counts as a choice, because getenv then returns a
  // non-null pointer.
  if (std::getenv("VK_ICD_FILENAMES") || std::getenv("VK_DRIVER_FILES")) return {};
  namespace fs = std::filesystem;
  for (const char* dir : {"/usr/share/vulkan/icd.d", "/usr/local/share/vulkan/icd.d",
                          "/etc/vulkan/icd.d"}) {
    // With an error code, a missing directory gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      // rfind from position 0 is a prefix test: "lvp_icd.x86_64.json" passes and
      // "intel_icd.x86_64.json" does not. The first match in directory order wins.
      if (name.rfind("lvp_icd", 0) == 0 && entry.path().extension() == ".json") {
        const std::string path = entry.path().string();
        // Once this is set, a second call stops at the environment check and returns an empty
        // string.
        setenv("VK_DRIVER_FILES", path.c_str(), 1);
        setenv("VK_ICD_FILENAMES", path.c_str(), 1);  // loaders before 1.3.207
        return path;
      }
    }
  }
  return {};
}

// Returns string literals, so callers may keep the pointer and never free it. Codes not listed
// share the default text.
const char* vk_result_name(VkResult result) {
  switch (result) {
    case VK_SUCCESS: return "VK_SUCCESS";
    case VK_NOT_READY: return "VK_NOT_READY";
    case VK_TIMEOUT: return "VK_TIMEOUT";
    case VK_SUBOPTIMAL_KHR: return "VK_SUBOPTIMAL_KHR";
    case VK_ERROR_OUT_OF_HOST_MEMORY: return "VK_ERROR_OUT_OF_HOST_MEMORY";
    case VK_ERROR_OUT_OF_DEVICE_MEMORY: return "VK_ERROR_OUT_OF_DEVICE_MEMORY";
    case VK_ERROR_INITIALIZATION_FAILED: return "VK_ERROR_INITIALIZATION_FAILED";
    case VK_ERROR_DEVICE_LOST: return "VK_ERROR_DEVICE_LOST";
    case VK_ERROR_LAYER_NOT_PRESENT: return "VK_ERROR_LAYER_NOT_PRESENT";
    case VK_ERROR_EXTENSION_NOT_PRESENT: return "VK_ERROR_EXTENSION_NOT_PRESENT";
    case VK_ERROR_FEATURE_NOT_PRESENT: return "VK_ERROR_FEATURE_NOT_PRESENT";
    case VK_ERROR_INCOMPATIBLE_DRIVER: return "VK_ERROR_INCOMPATIBLE_DRIVER";
    case VK_ERROR_OUT_OF_DATE_KHR: return "VK_ERROR_OUT_OF_DATE_KHR";
    case VK_ERROR_SURFACE_LOST_KHR: return "VK_ERROR_SURFACE_LOST_KHR";
    case VK_ERROR_OUT_OF_POOL_MEMORY: return "VK_ERROR_OUT_OF_POOL_MEMORY";
    case VK_ERROR_FRAGMENTED_POOL: return "VK_ERROR_FRAGMENTED_POOL";
    default: return "VkResult error";
  }
}

}  // namespace engine::gpu
