/*
 * Sets up the renderer and runs it once per frame. The plugin's build step creates the shared
 * RenderWorld and tries to give it a Vulkan context; finish then builds the registered material
 * kinds and adds render_system. That system reads asset events, syncs the window, begins a frame,
 * uploads changes, gathers and draws items, submits, and answers screenshot requests. A
 * RenderWorld without a context is a normal state: nothing is drawn, but screenshot requests are
 * still answered. GPU objects have to be destroyed before the context that made them, which the
 * shared pointer's deleter takes care of.
 */
#include "engine/render/scene/render_plugin.hpp"

#include "engine/asset/asset_plugin.hpp"
#include "engine/asset/shader_asset.hpp"
#include "engine/core/transform.hpp"
#include "engine/image/codec.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "engine/render/gpu/vk_context.hpp"
#include "engine/render/scene/detail/render_world.hpp"
#include "engine/render/scene/light.hpp"
#include "engine/render/scene/material_plugin.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/window/backend.hpp"
#include "engine/window/window.hpp"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <utility>

namespace engine {

namespace detail {

// The material types registered with this app, kept until the device exists (finish).
struct MaterialKindRegistry {
  std::vector<MaterialKindDesc> kinds;
};

// Returns null when the resource, its RenderWorld or the context is missing, so a non-null result
// means there is a device to use. Code that must also work without a device reads RenderWorldRes
// directly instead.
RenderWorld* render_world(World& world) {
  const RenderWorldRes* res = world.get_resource<RenderWorldRes>();
  return res && res->world && res->world->ctx ? res->world.get() : nullptr;
}

// Kinds are unique by type and the first registration wins: a second description with the same
// type is dropped, even if its other fields differ. Nothing touches the GPU here, so this can be
// called before a device exists.
void register_material_kind(App& app, MaterialKindDesc desc) {
  MaterialKindRegistry& registry = app.world().init_resource<MaterialKindRegistry>();
  for (const MaterialKindDesc& k : registry.kinds) {
    if (k.type == desc.type) return;
  }
  registry.kinds.push_back(std::move(desc));
}

namespace {

// Does nothing without a context, since no GPU object can exist then. Otherwise it waits until the
// device is idle, because frames in flight may still use these objects, and resets the context
// only after everything made from it is gone.
void destroy_render_world(RenderWorld& rw) {
  if (!rw.ctx) return;
  gpu::Context& c = *rw.ctx;
  gpu::wait_idle(c);
  destroy_materials(rw);
  destroy_meshes(rw);
  for (auto& [id, image] : rw.images) gpu::destroy(c, image.image);
  rw.images.clear();
  for (auto* cache : {&rw.msaa_images, &rw.depth_images}) {
    for (auto& [key, entry] : *cache) gpu::destroy(c, entry.image);
    cache->clear();
  }
  gpu::destroy(c, rw.window_image);
  gpu::destroy(c, rw.window_capture);
  for (gpu::Image& page : rw.glyph_pages) gpu::destroy(c, page);
  rw.glyph_pages.clear();
  rw.camera_passes.clear();
  rw.before_frame.clear();
  gpu::wait_idle(c);
  rw.ctx.reset();
}

struct RenderWorldOwner {
  std::shared_ptr<RenderWorld> world;
  RenderWorldOwner() = default;
  RenderWorldOwner(RenderWorldOwner&&) = default;
  RenderWorldOwner& operator=(RenderWorldOwner&&) = default;
};

// The custom deleter ties GPU teardown to the last shared_ptr owner. Any copy of the pointer kept
// elsewhere therefore also keeps the device alive.
std::shared_ptr<RenderWorld> make_render_world() {
  return std::shared_ptr<RenderWorld>(new RenderWorld, [](RenderWorld* rw) {
    destroy_render_world(*rw);
    delete rw;
  });
}

// The binding numbers and shader stages here must match what the shaders declare: for a view, a
// uniform buffer at 0 and a storage buffer at 1; for a sprite, one combined image and sampler at
// 0, visible to the fragment stage only.
void create_layouts(RenderWorld& rw) {
  gpu::Context& c = *rw.ctx;
  rw.view_layout = gpu::descriptor_set_layout(
      c, {{{0, gpu::BindingType::uniform_buffer, 1, gpu::shader_stage::all_graphics},
           {1, gpu::BindingType::storage_buffer, 1, gpu::shader_stage::all_graphics}}});
  rw.sprite_texture_layout = gpu::descriptor_set_layout(
      c, {{{0, gpu::BindingType::combined_image_sampler, 1, gpu::shader_stage::fragment}}});
}

void update_diagnostics(World& world, RenderWorld& rw, std::uint32_t draws, double prepare_ms, double submit_ms) {
  // Taken and zeroed before the early return below, so the count restarts each frame even when no
  // RenderDiagnostics resource is there to receive it.
  const std::uint64_t mesh_elements = std::exchange(rw.mesh_elements, 0);
  RenderDiagnostics* d = world.get_resource<RenderDiagnostics>() ? &world.resource_mut<RenderDiagnostics>() : nullptr;
  if (!d) return;
  d->frames = gpu::frame_number(*rw.ctx);
  d->draws = draws;
  d->mesh_elements = mesh_elements;
  d->prepare_ms = prepare_ms;
  d->submit_ms = submit_ms;
  d->pipelines = static_cast<std::uint32_t>(gpu::pipeline_cache_size(*rw.ctx));
  if (rw.validation) {
    const gpu::ValidationReport report = gpu::validation_report(*rw.ctx);
    d->validation_errors = report.errors;
    d->validation_warnings = report.warnings;
    d->validation_messages = report.messages;
  }
}

// The primary window's size and whether the context draws it through a swapchain.
void sync_window(World& world, RenderWorld& rw) {
  auto window = world.single<const Window>(With<PrimaryWindow>{});
  // Stays 0 x 0 when there is no primary window.
  glm::uvec2 size{0};
  if (window) {
    const WindowResolution& r = std::get<1>(*window).resolution;
    size = {r.physical_width, r.physical_height};
  }
  if (!rw.headless_window) {
    gpu::resize_swapchain(*rw.ctx, {size.x, size.y});
    return;
  }
  // An unchanged size keeps the current image. Going from 800 x 600 to 1024 x 768 falls through,
  // drops the old image and makes a new one; a zero size stops before creation, as Vulkan does not
  // allow images without extent.
  if (size == rw.window_size && rw.window_image.handle) return;
  rw.window_size = size;
  if (rw.window_image.handle) gpu::destroy(*rw.ctx, rw.window_image);
  if (size.x == 0 || size.y == 0) return;
  // Cameras draw into this image in place of a swapchain, and screenshot_source hands it out for
  // reading, hence transfer_src beside color_target.
  auto image = gpu::create_image(*rw.ctx, {size.x, size.y, gpu::Format::bgra8_srgb, 1, 1,
                                           gpu::image_usage::color_target | gpu::image_usage::transfer_src |
                                               gpu::image_usage::sampled});
  if (image) rw.window_image = *image;
}

void read_shader_events(World& world, RenderWorld& rw) {
  bool changed = false;
  for (const AssetEvent<Shader>& event : world.read<AssetEvent<Shader>>()) {
    // An asset becoming unused changes no program, so it alone does not throw the cached choices
    // away.
    changed |= event.kind != AssetEventKind::unused;
  }
  if (!changed) return;
  // Programs changed: every cached pipeline choice is looked up again.
  rw.pipeline_index.clear();
  // The material instances hold their own cached keys into the index cleared above, so both must
  // be reset together. Clearing the logged flag lets a shader that is still missing be reported
  // again.
  for (auto& kind : rw.kinds) {
    kind->shader_missing_logged = false;
    for (MaterialInstance& inst : kind->instances) inst.view_keys = MaterialInstance::filled_no_index();
  }
}

// Copies the swapchain image this frame drew, for screenshots of a real window (it is gone once
// presented).
void copy_window_for_screenshot(World& world, RenderWorld& rw, gpu::Frame& frame) {
  // Cleared first, so that each early return below leaves no older copy marked as captured.
  rw.window_captured = false;
  if (!frame.target || !(frame.target->desc.usage & gpu::image_usage::transfer_src)) return;
  // The copy costs a full-window transfer, so it is recorded only when at least one pending
  // request targets the window.
  bool wanted = false;
  for (auto [e, shot] : world.query<const Screenshot>()) wanted |= shot.target.is_window();
  if (!wanted) return;
  gpu::Context& c = *rw.ctx;
  gpu::Image& src = *frame.target;
  // The capture image is reused while width, height and format all match, because vkCmdCopyImage
  // needs a region that fits and compatible formats.
  if (!rw.window_capture.handle || rw.window_capture.desc.width != src.desc.width ||
      rw.window_capture.desc.height != src.desc.height || rw.window_capture.desc.format != src.desc.format) {
    if (rw.window_capture.handle) gpu::destroy(c, rw.window_capture);
    auto made = gpu::create_image(c, {src.desc.width, src.desc.height, src.desc.format, 1, 1,
                                      gpu::image_usage::transfer_src | gpu::image_usage::transfer_dst});
    if (!made) return;
    rw.window_capture = *made;
  }
  gpu::CommandList& cmd = frame.commands;
  gpu::cmd_transition(cmd, src, gpu::ImageState::transfer_src);
  // Declaring the old contents undefined lets the transition discard them, which is fine because
  // the copy overwrites the whole image.
  rw.window_capture.state = gpu::ImageState::undefined;
  gpu::cmd_transition(cmd, rw.window_capture, gpu::ImageState::transfer_dst);
  VkImageCopy region{};
  region.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  region.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  region.extent = {src.desc.width, src.desc.height, 1};
  vkCmdCopyImage(cmd.handle, src.handle, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, rw.window_capture.handle,
                 VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
  rw.window_captured = true;
}

// Null means there is nothing to read. For a window, the offscreen image comes first; a swapchain
// window offers only the copy recorded by copy_window_for_screenshot, and only if that copy was
// made.
gpu::Image* screenshot_source(RenderWorld& rw, const RenderTarget& target) {
  if (target.is_window()) {
    if (rw.window_image.handle) return &rw.window_image;
    return rw.window_captured ? &rw.window_capture : nullptr;
  }
  GpuImage* image = gpu_image_mut(rw, target.image.id());
  return image ? &image->image : nullptr;
}

}  // namespace

// Answers each pending request exactly once, with an empty image (width 0) when there is no
// device, no source or the read fails. Requesters can therefore rely on getting a reply.
void capture_screenshots(World& world, RenderWorld& rw) {
  std::vector<std::pair<Entity, RenderTarget>> requests;
  // Requests are collected before any is handled, so the query is finished by the time the loop
  // below triggers events and changes the world.
  for (auto [e, shot] : world.query<const Screenshot>()) requests.emplace_back(e, shot.target);
  if (requests.empty()) return;
  auto commands = world.commands();
  for (auto& [e, target] : requests) {
    ScreenshotCaptured captured{e, {}};
    if (rw.ctx) {
      if (gpu::Image* image = screenshot_source(rw, target)) {
        if (auto pixels = gpu::read_back(*rw.ctx, *image)) {
          captured.image = ImageData{image->desc.width, image->desc.height, ImageFormat::rgba8, std::move(*pixels)};
        }
        // Sampled targets go back to being sampled.
        if (!target.is_window()) {
          gpu::submit_now(*rw.ctx, [&](gpu::CommandList& cmd) { gpu::cmd_transition(cmd, *image, gpu::ImageState::shader_read); });
        }
      }
    }
    if (captured.image.width == 0) ORV_LOG(warn, kLog, "render: screenshot of {} failed: nothing to read", e);
    // The trigger comes before the write because the write moves the captured pixels away.
    world.trigger(captured, e);
    world.write(std::move(captured));
    // Despawning on failure too keeps a request that cannot be met from being retried and logged
    // every frame.
    commands.entity(e).despawn();
  }
}

}  // namespace detail

using namespace detail;

// The returned entity is the one that ScreenshotCaptured later carries, so a caller can match the
// reply to its request. It is despawned once answered.
Entity request_screenshot(World& world, RenderTarget target) {
  return world.commands().spawn(Screenshot{std::move(target)}).id();
}

// The format follows the path's ending alone: shot.jpg becomes JPEG, while a name with none of the
// listed endings becomes PNG. Returns false, after logging why, if encoding or writing fails.
bool save_screenshot(const ImageData& image, const std::string& path) {
  const bool jpeg = path.ends_with(".jpg") || path.ends_with(".jpeg") || path.ends_with(".JPG");
  EncodeResult encoded = jpeg ? encode_jpeg(image, 90) : encode_png(image);
  if (!encoded) {
    ORV_LOG(warn, kLog, "render: screenshot not encoded: {}", encoded.error);
    return false;
  }
  if (auto r = os::write_file_atomic(path, encoded.bytes); !r.ok()) {
    ORV_LOG(warn, kLog, "render: screenshot not written to {}: {}", path, r.error);
    return false;
  }
  return true;
}

void render_system(World& world) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  RenderWorld* rw = render_world(world);
  if (!rw) {
    // Safe to dereference because build inserts RenderWorldRes before any of its early returns.
    capture_screenshots(world, *world.get_resource<RenderWorldRes>()->world);
    return;
  }
  // Events are read before begin_frame, so changes announced during a skipped frame are still
  // recorded. The sync calls that upload them come after, as they need a running frame.
  read_image_events(world, *rw);
  read_mesh_events(world, *rw);
  read_material_events(world, *rw);
  read_shader_events(world, *rw);
  sync_window(world, *rw);

  auto frame = gpu::begin_frame(*rw->ctx);
  if (!frame) {
    // Nothing to draw into (a minimised window): changes wait in the dirty sets.
    capture_screenshots(world, *rw);
    return;
  }
  rw->frame = frame->number;
  rw->frame_slot = frame->slot;
  sync_images(world, *rw);
  sync_meshes(world, *rw);
  sync_materials(world, *rw);
  // Hooks run once assets are synced and before items are gathered, so what they change can still
  // show in this frame.
  for (FrameHook& hook : rw->before_frame) hook(world);

  rw->items.clear();
  for (std::uint32_t k = 0; k < rw->kinds.size(); ++k) {
    if (!rw->kinds[k]->desc.gather) continue;
    // The sink carries the kind's index, which ties the gathered items to the material kind that
    // has to draw them.
    GatherSink sink{k, &rw->items};
    rw->kinds[k]->desc.gather(world, sink);
  }
  gather_sprites(world, *rw);
  draw_cameras(world, *rw, *frame);
  // Must be recorded after the cameras have drawn and before end_frame submits the commands.
  copy_window_for_screenshot(world, *rw, *frame);
  const Clock::time_point recorded = Clock::now();
  gpu::end_frame(*rw->ctx);
  const Clock::time_point submitted = Clock::now();
  // Preparation time covers everything from the start up to the end of recording, and submit time
  // covers end_frame alone. With marks at 0, 4 and 5 ms, they are 4 and 1. The draw counter is
  // zeroed for the next frame.
  update_diagnostics(world, *rw, std::exchange(rw->draws, 0u),
                     std::chrono::duration<double, std::milli>(recorded - start).count(),
                     std::chrono::duration<double, std::milli>(submitted - recorded).count());
  // Reading back has to wait until end_frame has submitted the drawing and the window copy.
  capture_screenshots(world, *rw);
  if (rw->frame % 60 == 0) trim_attachments(*rw);
}

void RenderPlugin::build(App& app) {
  if (!app.is_plugin_added<AssetPlugin>()) app.add_plugins(AssetPlugin{});
  init_asset<Mesh>(app);
  app.init_resource<ClearColor>();
  app.init_resource<AmbientLight>();
  app.add_message<ScreenshotCaptured>();
  // Chained so that asset events written in Flush are visible to render_system in the same frame.
  app.configure_sets(Last, {RenderSystems::Flush, RenderSystems::Render}).chain();
  app.configure_sets(PostUpdate, {VisibilitySystems::Propagate}).after(TransformSystems::Propagate);
  app.add_systems(PostUpdate, camera_system).in_set(CameraUpdateSystems::Update);
  app.add_systems(PostUpdate, propagate_visibility).in_set(VisibilitySystems::Propagate);
  app.add_systems(Last, {write_asset_events<Mesh>, write_asset_events<Image>, write_asset_events<Shader>})
      .in_set(RenderSystems::Flush);

  auto rw = make_render_world();
  app.world().insert_resource(RenderWorldRes{rw});
  app.add_plugins(MaterialPlugin<StandardMaterial>{});
  // This gpu is a value, not the namespace; in names such as gpu::ContextDesc, lookup before the
  // :: ignores variables, so both can be used here.
  if (!gpu) return;

  World& world = app.world();
  gpu::ContextDesc desc;
  desc.validation = validation;
  // A request for 0 frames becomes 1, and one above kMaxFramesInFlight is cut to that limit.
  desc.frames_in_flight = std::clamp<std::uint32_t>(frames_in_flight, 1, kMaxFramesInFlight);
  desc.present_mode = present_mailbox ? gpu::PresentMode::mailbox : gpu::PresentMode::fifo;
  bool headless = true;
  if (auto window = primary_window(world)) {
    const Window* w = world.get<Window>(*window);
    const NativeWindow* native = world.get<NativeWindow>(*window);
    if (w) desc.window_size = {w->resolution.physical_width, w->resolution.physical_height};
    // SDL can create a Vulkan surface only for a window made with the Vulkan flag, so other
    // windows are treated as headless.
    if (native && native->sdl_window && (SDL_GetWindowFlags(static_cast<SDL_Window*>(native->sdl_window)) & SDL_WINDOW_VULKAN)) {
      desc.window = static_cast<SDL_Window*>(native->sdl_window);
      headless = false;
    }
  }
  // The driver preference must be set before create_context, which picks the device.
  if (prefer_software || headless) gpu::prefer_software_driver();
  // No Vulkan at all: one line, no device, the rest of the program runs on.
  if (void* loader = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL)) {
    // The library was opened only to test that it exists, so the handle is released at once.
    dlclose(loader);
  } else {
    ORV_LOG(warn, kLog, "render: no Vulkan loader (libvulkan.so.1); running without drawing");
    return;
  }
  gpu::ContextResult result = gpu::create_context(desc);
  if (!result.context && desc.window) {
    // A window without a usable surface still runs: draw into an image nobody sees.
    desc.window = nullptr;
    headless = true;
    result = gpu::create_context(desc);
  }
  if (!result.context) {
    ORV_LOG(warn, kLog, "render: no Vulkan device ({}); running without drawing", result.error);
    return;
  }
  rw->ctx = std::move(result.context);
  rw->headless_window = headless;
  // Taken from the created device rather than from the request, since validation may have been
  // asked for but not be available.
  rw->validation = gpu::device_info(*rw->ctx).validation_active;
  rw->frames_in_flight = gpu::frames_in_flight(*rw->ctx);
  create_layouts(*rw);
  RenderDiagnostics diagnostics;
  diagnostics.device_name = gpu::device_info(*rw->ctx).name;
  diagnostics.software = gpu::device_info(*rw->ctx).software;
  app.insert_resource(std::move(diagnostics));
  app.insert_resource(PipelineStatus{});
}

// Adds render_system even without a device, so screenshot requests still get their empty replies.
// Material kinds are built here rather than in build, so plugins added after this one can still
// register theirs.
void RenderPlugin::finish(App& app) {
  World& world = app.world();
  // Drawn after every other system of Last that is not ordered against it.
  app.add_systems(Last, render_system).in_set(RenderSystems::Render);
  RenderWorld* rw = render_world(world);
  MaterialKindRegistry* registry = world.get_resource<MaterialKindRegistry>() ? &world.resource_mut<MaterialKindRegistry>() : nullptr;
  if (!rw || !registry) return;
  for (MaterialKindDesc& desc : registry->kinds) {
    const std::uint32_t index = add_material_kind(*rw, desc);
    // Remembers which index StandardMaterial received, since it depends on the order of
    // registration.
    if (desc.type == type_key<StandardMaterial>()) rw->standard_kind = index;
  }
}

}  // namespace engine
