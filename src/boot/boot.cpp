/*
 * Shows a picture while the engine's start-up work is held back, then runs that work and fades the
 * picture out. build spawns the nodes and registers the systems; finish moves the stage lists into
 * Held and leaves a reduced frame. From then on boot_release counts frames until keep_holding lets
 * go, runs the held stages and puts the normal frame back, which is what first lets boot_fade run.
 * Ready carries the renderer's progress to both, and the presence of Held and of Part nodes tells
 * each system whether it still has work.
 */
#include "boot/boot.hpp"

#include "canvas/on_top.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/switches.hpp"
#include "showcase/showcase_state.hpp"

#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/image/codec.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace orv::boot {
namespace {

constexpr const char* kTarget = "orv_client::boot";

constexpr float kHoldSecs = 0.15f;
constexpr std::uint32_t kHoldFrames = 5;
constexpr float kHoldAtMostSecs = 3.0f;
constexpr float kFadeSecs = 0.3f;

const engine::Color kGold = engine::Color::srgb(0.91f, 0.77f, 0.42f);
constexpr float kFrameAlpha = 0.4f;

// Kept between frames by boot_fade, in seconds. The cap keeps one long frame from using up the
// picture's visible time: a 2 s stall adds 0.05 to shown but 2 to since.
struct FadeState {
  float shown = 0.0f;  // visible time, each frame's share capped at 0.05 s
  float since = 0.0f;  // plain time since the first visible frame
  float fade = 0.0f;   // the first fade (backdrop and bar)
  float back = 0.0f;   // the second fade (lettering)
};

// Gives nothing when the file can't be read or decoded; the picture then stands without its
// lettering.
std::optional<engine::Handle<engine::Image>> load_letters(engine::World& world) {
  const paths::FileBytes file = paths::resolve_data_file(paths::hd_dir() / kLettersFile);
  if (!file.ok()) return std::nullopt;
  engine::DecodeResult decoded = engine::decode_image(file.bytes);
  if (!decoded.image) return std::nullopt;
  engine::Image image = engine::image_from(std::move(*decoded.image), engine::TextureFormat::rgba8_srgb);
  return world.init_resource<engine::Assets<engine::Image>>().add(std::move(image));
}

void spawn_nodes(engine::World& world, bool wanted) {
  const float q = wanted ? 30.0f : 40.0f;  // the lettering's width share

  engine::Node backdrop;
  backdrop.position_type = engine::PositionType::Absolute;
  backdrop.width = engine::Val::percent(100);
  backdrop.height = engine::Val::percent(100);
  backdrop.flex_direction = engine::FlexDirection::Column;
  backdrop.align_items = engine::AlignItems::Center;
  backdrop.justify_content = wanted ? engine::JustifyContent::FlexStart : engine::JustifyContent::Center;
  backdrop.padding.top = wanted ? engine::Val::vh(7) : engine::Val::px(0);
  backdrop.row_gap = engine::Val::px(22);
  const engine::Color backdrop_colour = wanted ? engine::Color::srgb(0.0431373f, 0.0470588f, 0.054902f)
                                               : engine::colors::black;
  const engine::Entity root = world.spawn(backdrop, engine::BackgroundColor{backdrop_colour},
                                          engine::GlobalZIndex{std::numeric_limits<std::int32_t>::max()},
                                          canvas::OnTop{}, Part::Backdrop);

  if (auto letters = load_letters(world)) {
    const engine::Image* image = world.resource<engine::Assets<engine::Image>>().get(letters->id());
    engine::Node node;
    node.width = engine::Val::percent(q);
    // The height limit grows with the width share: 30 gives 40 % of the window's height, 40 gives
    // about 53 %.
    node.max_height = engine::Val::vh(4.0f * q / 3.0f);
    if (image && image->height() > 0) node.aspect_ratio = float(image->width()) / float(image->height());
    world.spawn(node, engine::ImageNode{.image = std::move(*letters)}, Part::Letters, engine::ChildOf{root});
  }

  engine::Node frame;
  frame.height = engine::Val::px(8);
  frame.padding = engine::UiRect::all(engine::Val::px(1));
  frame.border = engine::UiRect::all(engine::Val::px(1));
  // Absolute placement takes the bar out of the column; 27 % on the left plus 46 % width leaves 27
  // % on the right, so it is centred. Otherwise the column centres it below the lettering.
  if (wanted) {
    frame.position_type = engine::PositionType::Absolute;
    frame.left = engine::Val::percent(27);
    frame.top = engine::Val::percent(90);
    frame.width = engine::Val::percent(46);
  } else {
    frame.width = engine::Val::percent(26);
  }
  const engine::Entity bar = world.spawn(frame, engine::BorderColor::all(kGold.with_alpha(kFrameAlpha)), Part::Frame,
                                         engine::ChildOf{root});

  engine::Node fill;
  fill.width = engine::Val::percent(0);
  fill.height = engine::Val::percent(100);
  world.spawn(fill, engine::BackgroundColor{kGold}, Part::Fill, engine::ChildOf{bar});
}

}  // namespace

// build and finish both ask this and have to get the same answer: stages held by finish are
// released only by the system that build registers.
bool boot_screen_skipped() { return shell::switch_present("ORV_OFFSCREEN") && !shell::switch_present("ORV_BOOT"); }

bool boot_screen_wanted() { return !shell::switch_present("ORV_USER") && !boot_screen_skipped(); }

bool keep_holding(std::uint32_t frames, float waited, bool drawn) {
  // The 0.15 s minimum applies in any case; frames and drawing are waited for only up to 3 s. At
  // 10 frames per second the third frame has waited 0.2 s but still holds, and the fifth, at 0.4
  // s, releases if the picture is drawn.
  return waited < kHoldSecs || (!(frames >= kHoldFrames && drawn) && waited < kHoldAtMostSecs);
}

void set_boot_bar(engine::World& world, float fraction) {
  std::vector<engine::Entity> fills;
  // The entities are gathered first, so no node is changed while the query is being walked.
  for (auto [e, part] : world.query<const Part>(engine::With<engine::Node>{}))
    if (part == Part::Fill) fills.push_back(e);
  for (engine::Entity e : fills) world.get_mut<engine::Node>(e)->width = engine::Val::percent(fraction * 100.0f);
}

void boot_release(engine::World& world) {
  Held* held = world.get_resource_mut<Held>();
  if (!held) return;
  if (auto window = engine::primary_window(world)) {
    const engine::Window* w = world.get<engine::Window>(*window);
    // Frames before the window's surface exists are not counted, so the hold's clock starts when
    // there is something to present to. Without a primary window the count starts at once.
    if (w && !w->native_ready) return;
  }
  const float now = world.resource<engine::Time>().elapsed_secs;
  const Ready* ready = world.get_resource<Ready>();
  const bool drawn = !ready || ready->drawn;

  held->frames += 1;
  if (!held->first_secs) held->first_secs = now;
  const float waited = now - *held->first_secs;
  if (keep_holding(held->frames, waited, drawn)) {
    // The bar creeps to 15 % over four frames: 3.75, 7.5, 11.25, then 15, where it stays until the
    // release.
    set_boot_bar(world, std::min(float(held->frames) * 0.25f, 1.0f) * 0.15f);
    return;
  }

  // Taking Held out of the world ends the hold for good, since later calls return at the first
  // test. The held pointer must not be used from here on.
  Held taken = *world.remove_resource<Held>();
  const auto start = std::chrono::steady_clock::now();
  for (const engine::ScheduleLabel& label : taken.startup_stages) world.run_schedule(label);
  // This system runs before the stage runner, so the current frame already goes through the full
  // list, after the start-up stages.
  world.resource_mut<engine::MainScheduleOrder>().labels = taken.frame_stages;
  if (taken.font) {
    if (engine::TextPipeline* text = world.get_resource_mut<engine::TextPipeline>())
      engine::text::restore_default_font(text->fonts, std::move(*taken.font));
  }
  set_boot_bar(world, 0.7f);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ORV_LOG(info, kTarget,
          "boot: the loading picture stood {} frames ({:.2f} s, {}) from the window's surface at {:.2f} s, startup "
          "took {:.1f} s",
          taken.frames, waited, drawn ? "drawn" : "not drawn yet", *taken.first_secs, took);
}

void boot_fade(engine::World& world) {
  bool any = false;
  for ([[maybe_unused]] auto [e, part] : world.query<const Part>()) {
    any = true;
    break;
  }
  if (!any) return;

  FadeState& s = world.local<FadeState>();
  const engine::Time& time = world.resource<engine::Time>();
  const float dt = time.delta_secs;
  // Tested before shown grows, so the first visible frame's own time is left out of since.
  if (s.shown > 0.0f) s.since += dt;
  s.shown += std::min(dt, 0.05f);

  const Ready* ready = world.get_resource<Ready>();
  const bool built = !ready || ready->built;
  // Three conditions must hold together: enough visible time (0.5 s, or 4 s by the plain clock),
  // pipelines built (or 12 s passed), and an engine clock of at least 1 s. If pipelines start
  // compiling again before the 12 s, the fade pauses where it is instead of going back.
  if ((s.shown >= 0.5f || s.since >= 4.0f) && (built || s.since >= 12.0f) && time.elapsed_secs >= 1.0f) s.fade += dt;
  const float a = 1.0f - std::clamp(s.fade / kFadeSecs, 0.0f, 1.0f);

  const showcase::ShowcaseState* showcase = world.get_resource<showcase::ShowcaseState>();
  // The lettering starts to fade only once the backdrop is gone and the showcase no longer holds.
  // Without the full boot screen it fades together with the backdrop.
  if (a <= 0.0f && !(showcase && showcase->holding)) s.back += dt;
  const float b = boot_screen_wanted() ? 1.0f - std::clamp(s.back / kFadeSecs, 0.0f, 1.0f) : a;

  // Until the pipelines are built the bar stops at 97 % (0.7 + 0.9 x 0.3). It starts from the 70 %
  // that boot_release left, so it doesn't jump back.
  const float k = built ? 1.0f : 0.9f;
  const float quarter = s.since / 4.0f;
  const float progress = std::isnan(quarter) ? 2.0f * s.shown : std::max(2.0f * s.shown, quarter);
  const float fill = 0.7f + k * 0.3f * std::min(progress, 1.0f);

  std::vector<std::pair<engine::Entity, Part>> nodes;
  for (auto [e, part] : world.query<const Part>()) nodes.emplace_back(e, part);
  const engine::BorderColor border = engine::BorderColor::all(kGold.with_alpha(kFrameAlpha * a));
  for (auto [e, part] : nodes) {
    if (part == Part::Fill) {
      const engine::Node* node = world.get<engine::Node>(e);
      const engine::Val width = engine::Val::percent(fill * 100.0f);
      if (node && !(node->width == width)) world.get_mut<engine::Node>(e)->width = width;
    }
    // Each component is written only when its value differs. Backdrop and fill follow the first
    // fade, the lettering the second.
    if (const auto* background = world.get<engine::BackgroundColor>(e); background && background->color.a != a)
      world.get_mut<engine::BackgroundColor>(e)->color.a = a;
    if (const auto* image = world.get<engine::ImageNode>(e); image && image->color.a != b)
      world.get_mut<engine::ImageNode>(e)->color.a = b;
    if (const auto* frame = world.get<engine::BorderColor>(e); frame && !(*frame == border))
      *world.get_mut<engine::BorderColor>(e) = border;
    // Both fades must be over, because removing the backdrop takes the lettering with it. Once no
    // Part is left, boot_fade returns at its first test.
    if (part == Part::Backdrop && a <= 0.0f && b <= 0.0f) {
      world.commands().entity(e).despawn();
      ORV_LOG(info, kTarget, "boot: the loading picture is gone {:.1f} s after startup, its shaders {}", s.since,
              built ? "built" : "still building");
    }
  }
}

void boot_pipelines_ready(engine::World& world) {
  Ready* ready = world.get_resource_mut<Ready>();
  if (!ready) return;
  const engine::PipelineStatus* status = world.get_resource<engine::PipelineStatus>();
  // No device: nothing will ever compile, so nothing is waited for.
  const Ready now = status ? Ready{status->is_ready("ui_pipeline"), !status->compiling} : Ready{true, true};
  if (ready->drawn != now.drawn || ready->built != now.built) *ready = now;
}

void BootPlugin::build(engine::App& app) {
  if (boot_screen_skipped()) return;
  engine::World& world = app.world();
  world.insert_resource(engine::ClearColor{engine::colors::black});
  // Starts with both flags false, so the hold waits for a report from the renderer; a missing
  // Ready would count as drawn and built.
  world.insert_resource(Ready{});
  spawn_nodes(world, boot_screen_wanted());
  app.add_systems(engine::Main, boot_release).before(engine::run_main_stages);
  app.add_systems(engine::Update, boot_fade);
}

void BootPlugin::finish(engine::App& app) {
  if (boot_screen_skipped()) return;
  engine::World& world = app.world();
  engine::MainScheduleOrder& order = world.resource_mut<engine::MainScheduleOrder>();
  Held held;
  // The list is left empty, so the stage runner can't run the start-up stages a second time after
  // boot_release has run them.
  held.startup_stages = std::exchange(order.startup_labels, {});
  held.frame_stages = order.labels;
  // frame_stages has to be copied before this line overwrites the list. Update is missing here,
  // which keeps boot_fade still during the hold; Last stays, so boot_pipelines_ready can report
  // meanwhile.
  order.labels = {engine::First, engine::PostUpdate, engine::Last};
  if (engine::TextPipeline* text = world.get_resource_mut<engine::TextPipeline>())
    held.font = engine::text::take_default_font(text->fonts);
  world.insert_resource(std::move(held));
  if (app.is_plugin_added<engine::RenderPlugin>())
    app.add_systems(engine::Last, boot_pipelines_ready).after(engine::RenderSystems::Render);
  else world.insert_resource(Ready{true, true});
}

}  // namespace orv::boot
