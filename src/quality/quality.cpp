/*
 * Caps and measures the frame rate, draws the 3D scene smaller when the options ask for it, and
 * keeps cameras that draw into images in scale with the window. scale_3d_view runs in Update and
 * redirects the world camera; track_offscreen_screen follows in PostUpdate and corrects sizes and
 * scales before the cameras are updated; frame_cap comes after rendering, so the work it measures
 * includes the drawing. State is carried from frame to frame in world locals, and the measurements
 * are handed on as the resources Fps and WorkMs.
 */
#include "quality/quality.hpp"

#include "canvas/stacking.hpp"
#include "dev_core/offscreen.hpp"
#include "menu/game_options.hpp"
#include "player_core/orbit_cam.hpp"
#include "screen/screen.hpp"

#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace orv::quality {
namespace {

constexpr const char* kTarget = "orv_client::quality";

// The include must expand to a plain list of SPIR-V words, since it stands inside the array's
// initializer.
const std::uint32_t kGammaFrag[] = {
#include "shaders/gamma.frag.spv.inc"
};

// Without the options resource the cap is 0, which frame_cap_step takes as uncapped.
std::uint8_t option_fps_cap(const engine::World& world) {
  const auto* options = world.get_resource<menu::GameOptions>();
  return options ? options->fps_cap : 0;
}
// The fallback of 100 leaves the scene at full size, since scale_3d_view acts only below 100.
std::uint8_t option_scale_3d(const engine::World& world) {
  const auto* options = world.get_resource<menu::GameOptions>();
  return options ? options->scale_3d : 100;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Null while there is no primary window, so callers have to check.
const engine::Window* primary(engine::World& world) {
  auto e = engine::primary_window(world);
  return e ? world.get<engine::Window>(*e) : nullptr;
}

// The offscreen image when the resource exists and its image is in the store.
const engine::Image* offscreen_image(engine::World& world) {
  const auto* off = world.get_resource<dev::OffscreenImage>();
  const auto* images = world.get_resource<engine::Assets<engine::Image>>();
  return off && images ? images->get(off->image) : nullptr;
}


// What build_scaling set up and tear_down has to undo: two spawned entities, a redirected camera
// and the image it draws into. The width and height are the image's pixels, which scale_3d_view
// compares to notice a change.
struct Scaling {
  engine::Entity camera;
  engine::Entity node;
  engine::Entity ui_camera;  // draws the interface to the screen while the world camera draws the image
  engine::Handle<engine::Image> image;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // tear_down gives the marker back only when build_scaling found it on the world camera.
  bool camera_was_default_ui = false;
};

// Empty while this code has not redirected the world camera.
struct ScaleState {
  std::optional<Scaling> in_place;
};

// The spawned entities and the camera may already be gone, so each is checked before it is
// touched.
void tear_down(engine::World& world, const Scaling& s) {
  auto commands = world.commands();
  if (world.alive(s.node)) commands.entity(s.node).despawn();
  if (world.alive(s.ui_camera)) commands.entity(s.ui_camera).despawn();
  if (engine::Camera* camera = world.get_mut<engine::Camera>(s.camera)) camera->target = dev::screen_target(world);
  if (s.camera_was_default_ui && world.alive(s.camera)) commands.entity(s.camera).insert(engine::IsDefaultUiCamera{});
}

// The camera entity must exist and have a Camera, because the pointer to it is used unchecked. The
// caller keeps the returned record, the only way to find the spawned entities again for tear_down.
Scaling build_scaling(engine::World& world, engine::Entity camera_entity, std::uint32_t w, std::uint32_t h,
                      float logical_width) {
  Scaling s;
  s.camera = camera_entity;
  s.width = w;
  s.height = h;
  s.image = world.resource_mut<engine::Assets<engine::Image>>().add(
      engine::render_target_image(w, h, engine::TextureFormat::rgba8_srgb));
  engine::Camera& camera = *world.get_mut<engine::Camera>(camera_entity);
  // The scale makes the small image as wide in logical units as the window: 960 pixels for a
  // window of 1920 units give 0.5, and 960 / 0.5 is 1920 again. The lower bound of 1 keeps a zero
  // width out of the division.
  camera.target = engine::RenderTarget::to_image(s.image, float(w) / std::max(logical_width, 1.0f));

  // Absolute and 100% on both sides, the node stretches the small image over the whole screen. It
  // is spawned as ignored by picking, or it would catch the pointer everywhere.
  engine::Node full;
  full.position_type = engine::PositionType::Absolute;
  full.width = engine::Val::percent(100);
  full.height = engine::Val::percent(100);
  auto gamma = world.resource_mut<engine::Assets<Gamma>>().add(Gamma{s.image});
  auto commands = world.commands();
  // The scene's picture lies under every node of the interface, the labels of the world included.
  s.node = commands
               .spawn(full, engine::MaterialNode<Gamma>{std::move(gamma)},
                      engine::GlobalZIndex{std::numeric_limits<std::int32_t>::min()},
                      engine::StackRank{canvas::layer_rank(canvas::Layer::Scene)}, engine::Pickable::ignore())
               .id();
  // Interface nodes go to the camera with this marker. Left on the world camera, it would send the
  // interface into the reduced image too.
  s.camera_was_default_ui = world.has<engine::IsDefaultUiCamera>(camera_entity);
  if (s.camera_was_default_ui) commands.entity(camera_entity).remove<engine::IsDefaultUiCamera>();
  // One order above the world camera, this camera draws later, so the Gamma node shows the scene
  // of the same frame.
  s.ui_camera = commands
                    .spawn(engine::Camera2d{},
                           engine::Camera{.order = camera.order + 1,
                                          .target = dev::screen_target(world),
                                          .clear_color = engine::ClearColorConfig::custom(engine::colors::black)},
                           engine::Msaa::Off, engine::IsDefaultUiCamera{})
                    .id();
  return s;
}

}  // namespace

engine::MaterialShaders Gamma::shaders() { return {{}, engine::ShaderRef::spirv(kGammaFrag)}; }

// The slot numbers must agree with those in prepare and in the shader.
engine::MaterialLayout Gamma::layout() {
  engine::MaterialLayout l;
  l.add(engine::MaterialBinding::texture_view(0)).add(engine::MaterialBinding::sampler(1));
  return l;
}

// One image serves both slots: slot 0 takes its texture, slot 1 its sampler.
void Gamma::prepare(engine::MaterialOutput& out) const {
  out.texture(0, image.id());
  out.texture(1, image.id());
}

// Cap 60 gives 16.67 - 1, about 15.67 ms. Even cap 255 leaves about 2.9 ms, so the floor of zero
// is only a guard.
Clock::duration cap_period(std::uint8_t fps_cap) {
  if (fps_cap == 0) return Clock::duration::zero();
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_cap)) -
                      std::chrono::milliseconds(1);
  return std::max(period, Clock::duration::zero());
}

std::optional<WorkSummary> frame_cap_step(FrameCap& cap, std::uint8_t fps_cap, const CapClock& clock) {
  // Read before any sleep, so the time slept never counts as work.
  const Instant now = clock.now();
  // Empty on the very first call, when there is no start to measure from.
  if (cap.frame_start) {
    const Clock::duration work = now - *cap.frame_start;
    cap.work_total += work;
    cap.work_max = std::max(cap.work_max, work);
    cap.count += 1;
  }
  std::optional<WorkSummary> summary;
  if (!cap.window_start) cap.window_start = now;
  const Clock::duration window = now - *cap.window_start;
  // The window closes on the first frame at or past ten seconds, and the rate divides by its real
  // length: 603 frames in 10.05 s are 60 fps. A count above zero keeps the average from dividing
  // by zero.
  if (window >= std::chrono::seconds(10) && cap.count > 0) {
    summary = WorkSummary{cap.count / std::chrono::duration<double>(window).count(), ms(cap.work_total) / cap.count,
                          ms(cap.work_max)};
    cap.work_total = cap.work_max = Clock::duration::zero();
    cap.count = 0;
    cap.frame_start.reset();
    cap.window_start = now;
  }

  // Dropping the deadline makes a cap that is switched on later begin a new schedule instead of
  // using a stale one.
  if (fps_cap == 0) {
    cap.deadline.reset();
    cap.frame_start = now;
    return summary;
  }
  const Clock::duration period = cap_period(fps_cap);
  Instant base = now;
  // The first capped frame does not sleep; it only sets the deadline for the next one.
  if (!cap.deadline) {
    cap.frame_start = clock.now();
  } else {
    if (now < *cap.deadline) clock.sleep_until(*cap.deadline);
    cap.frame_start = clock.now();
    // With a period of 15.67 ms and a deadline at 100 ms, a frame ending at 105 keeps the schedule
    // and the next deadline is 115.67. One ending at 120 is more than a period late, so the next
    // is 135.67, counted from now.
    base = now < *cap.deadline + period ? *cap.deadline : now;
  }
  cap.deadline = base + period;
  return summary;
}

// Halves round up: 1366 x 768 at 75% is 1024.5 x 576 and becomes 1025 x 576. Clamping comes before
// the cast, because converting a double outside the integer's range is undefined.
std::pair<std::uint32_t, std::uint32_t> scaled_size(std::uint32_t width, std::uint32_t height, std::uint8_t percent) {
  auto scale = [&](std::uint32_t side) {
    const double v = std::round(double(side) * percent / 100.0);
    return static_cast<std::uint32_t>(std::clamp(v, 1.0, double(std::numeric_limits<std::uint32_t>::max())));
  };
  return {scale(width), scale(height)};
}

// Divides by the time really summed, not by one second: 30 frames of 0.034 s reach 1.02 s and give
// about 29.4. Until a window is full, Fps keeps its previous value.
void fps_counter(engine::World& world) {
  struct Counter {
    float total = 0.0f;
    std::uint32_t count = 0;
  };
  Counter& c = world.local<Counter>();
  c.total += world.resource<engine::Time>().delta_secs;
  c.count += 1;
  if (c.total >= 1.0f) {
    world.init_resource<Fps>().value = float(c.count) / c.total;
    c = {};
  }
}

void frame_cap(engine::World& world) {
  // The real clock behind frame_cap_step, which itself touches time only through these two
  // functions.
  static const CapClock real{[] { return Clock::now(); }, [](Instant t) { std::this_thread::sleep_until(t); }};
  FrameCap& cap = world.local<FrameCap>();
  const std::uint8_t fps_cap = option_fps_cap(world);
  const auto summary = frame_cap_step(cap, fps_cap, real);
  // Most frames end here; WorkMs changes and the log gets a line only when a window closes.
  if (!summary) return;
  world.init_resource<WorkMs>().value = float(summary->average_ms);
  ORV_LOG(info, kTarget, "quality: {:.1f} fps {}, 3D {}%, a frame's work {:.1f} ms on average, {:.1f} at most",
          summary->fps, fps_cap ? fmt::format("capped at {}", fps_cap) : std::string("uncapped"),
          option_scale_3d(world), summary->average_ms, summary->max_ms);
}

void scale_3d_view(engine::World& world) {
  std::optional<engine::Entity> camera;
  std::size_t cameras = 0;
  for (auto [e, orbit, cam] : world.query<const player::OrbitCam, const engine::Camera>()) {
    camera = e;
    ++cameras;
  }
  // The scaling is built for a single world camera, so with none or several there is no clear one
  // to redirect.
  if (cameras != 1) return;

  const engine::Window* window = primary(world);
  std::uint32_t width = 0, height = 0;
  // The offscreen image goes before the window, because its pixels are then the full size that the
  // percentage applies to.
  if (const engine::Image* off = offscreen_image(world)) {
    width = off->width();
    height = off->height();
  } else if (window) {
    width = window->resolution.physical_width;
    height = window->resolution.physical_height;
  }
  const std::uint8_t percent = option_scale_3d(world);
  const auto* screen = world.get_resource<engine::State<screen::Screen>>();
  const bool wanted = screen && screen->current == screen::Screen::Playing && width != 0 && percent < 100;

  ScaleState& state = world.local<ScaleState>();
  std::pair<std::uint32_t, std::uint32_t> size{0, 0};
  if (wanted) {
    size = scaled_size(width, height, percent);
    // Same camera and same pixel size mean nothing to do, which keeps the image from being rebuilt
    // every frame.
    if (state.in_place && state.in_place->camera == *camera && state.in_place->width == size.first &&
        state.in_place->height == size.second)
      return;
  } else if (!state.in_place) {
    return;
  }

  // A new size or camera also passes through here, and the old setup goes before the next is
  // built. Only switching off is logged at this point; a rebuild logs its own line below.
  if (state.in_place) {
    tear_down(world, *state.in_place);
    state.in_place.reset();
    if (!wanted) ORV_LOG(info, kTarget, "quality: 3D at the screen's resolution");
  }
  if (!wanted) return;
  // Without a window, pixels stand in for logical units, so the scale factor is then just the
  // reduced share.
  const float logical_width = window ? window->resolution.width() : float(width);
  state.in_place = build_scaling(world, *camera, size.first, size.second, logical_width);
  ORV_LOG(info, kTarget, "quality: 3D at {}% ({}x{} of {}x{})", percent, size.first, size.second, width, height);
}

void track_offscreen_screen(engine::World& world) {
  const engine::Window* window = primary(world);
  if (!window) return;
  const engine::WindowResolution& res = window->resolution;
  const float scale_factor = res.effective_scale();
  const float logical_w = float(res.physical_width) / scale_factor;
  const float logical_h = float(res.physical_height) / scale_factor;

  if (const auto* off = world.get_resource<dev::OffscreenImage>()) {
    auto& images = world.resource<engine::Assets<engine::Image>>();
    if (const engine::Image* image = images.get(off->image)) {
      // Each side rounded to the nearest unit, at least 1.
      const auto side = [](float logical) {
        const float rounded = std::round(logical);
        // Written as a negation so that NaN, which fails every comparison, also ends up as 1.
        if (!(rounded >= 1.0f)) return std::uint32_t{1};
        return rounded >= 4294967295.0f ? std::uint32_t{4294967295u} : static_cast<std::uint32_t>(rounded);
      };
      const std::uint32_t lw = side(logical_w), lh = side(logical_h);
      if (image->width() != lw || image->height() != lh) {
        ORV_LOG(info, kTarget, "quality: the offscreen screen is {}x{} now (the window's units)", lw, lh);
        engine::Image* resized = world.resource_mut<engine::Assets<engine::Image>>().get_mut(off->image);
        resized->data.width = lw;
        resized->data.height = lh;
        // The old pixels no longer fit the new width and height.
        resized->data.pixels.clear();
        // The entities are collected first, so the cameras are fetched for writing outside the
        // query's loop.
        std::vector<engine::Entity> cameras;
        for (auto [e, camera] : world.query<const engine::Camera>()) cameras.push_back(e);
        for (engine::Entity e : cameras) world.get_mut<engine::Camera>(e);  // their targets changed
      }
    }
  }

  // Runs after the resize above, so the scales are worked out from the image's new width.
  const auto* images = world.get_resource<engine::Assets<engine::Image>>();
  if (!images) return;
  std::vector<std::pair<engine::Entity, float>> rescale;
  for (auto [e, camera] : world.query<const engine::Camera>()) {
    if (camera.target.is_window()) continue;
    const engine::Image* image = images->get(camera.target.image);
    if (!image) continue;
    // A 960-pixel image for a window of 1280 units draws at 0.75. The scene's reduced image goes
    // through the same formula, which matches the one in build_scaling.
    const float scale = float(image->width()) / std::max(logical_w, 1.0f);
    // The tolerance swallows float rounding, which could otherwise cause a write and a log line
    // every frame.
    if (std::fabs(scale - camera.target.scale_factor) <= 0.0001f) continue;
    ORV_LOG(info, kTarget, "quality: a {}x{} image draws at scale {:.4f} (was {:.4f}): the window is {}x{} units",
            image->width(), image->height(), scale, camera.target.scale_factor, logical_w, logical_h);
    rescale.emplace_back(e, scale);
  }
  for (auto [e, scale] : rescale) world.get_mut<engine::Camera>(e)->target.scale_factor = scale;
}

void QualityPlugin::build(engine::App& app) {
  app.add_plugins(engine::UiMaterialPlugin<Gamma>{});
  app.init_resource<Fps>();
  app.init_resource<WorkMs>();
  app.add_systems(engine::Update, {scale_3d_view, fps_counter});
  // Has to come before the camera update, so that new sizes and scales take effect in the same
  // frame.
  app.add_systems(engine::PostUpdate, track_offscreen_screen).before(engine::CameraUpdateSystems::Update);
  // The engine runs every stage's systems one after another on this thread already.
  app.add_systems(engine::Last, frame_cap).after(engine::RenderSystems::Render);
}

}  // namespace orv::quality
