/*
 * Runs the loading screen: a black root that covers the window, a picture drawn in two layers, and
 * a bar with a line of text while a map is being fetched. Raising happens on request or when a
 * fetch starts without a bar; from then on the per-frame systems find the screen by its
 * components. A fetch keeps putting the timers back, so the fade can begin only after it ends and
 * the game is in the playing state. While a screen stands, key and mouse button input is emptied.
 * The time each screen stood is stored under a lock until someone takes it.
 */
#include "world/maps/loading_screen.hpp"

#include "assets/shading/textures.hpp"
#include "canvas/on_top.hpp"
#include "canvas/stacking.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "i18n/text_table.hpp"
#include "paths/folders.hpp"
#include "screen/screen.hpp"
#include "world/components.hpp"
#include "world/maps/map_records.hpp"
#include "world/systems.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace orv::world {

using engine::Val;

namespace {

struct Tile {
  float left, top, width, height;  // percent of the layer
};
constexpr std::array<Tile, 4> kTiles{Tile{0, 0, 50, 85.333f}, Tile{50, 0, 50, 85.333f},
                                     Tile{0, 85.333f, 50, 14.667f}, Tile{50, 85.333f, 50, 14.667f}};

const engine::Color kGold = engine::Color::srgb(0.91f, 0.77f, 0.42f);

// The bar's fill: the frame's whole height, as wide as the share fetched.
engine::Node fetch_fill_node(Val width) {
  engine::Node n;
  n.height = Val::percent(100);
  n.width = width;
  return n;
}

engine::Node absolute(float left, float top, float width, float height) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = Val::percent(left);
  n.top = Val::percent(top);
  n.width = Val::percent(width);
  n.height = Val::percent(height);
  return n;
}

// Empty without an asset context or when the texture does not load. The callers then leave out the
// tile or fill the bar with plain gold, so the screen still goes up.
std::optional<assets::LoadedTexture> interface_texture(std::optional<assets::AssetContext>& ctx,
                                                       std::string_view file) {
  if (!ctx) return std::nullopt;
  return assets::load_texture(*ctx, paths::data_dir() / "Interface" / std::string(file), false);
}

struct LoadTimes {
  std::mutex mutex;
  std::vector<float> seconds;
};
// A function static is built at the first call, and the language makes that safe across threads;
// the mutex guards the list afterwards.
LoadTimes& load_times() {
  static LoadTimes times;
  return times;
}

// Only the variable's presence counts, so setting it to 0 or to nothing holds the screen as well.
bool loading_hold() { return std::getenv("ORV_LOADING_HOLD") != nullptr; }

}  // namespace

void record_map_load_seconds(float seconds) {
  LoadTimes& t = load_times();
  std::lock_guard lock(t.mutex);
  t.seconds.push_back(seconds);
}

// Taking empties the list under the same lock, so each time is handed out once.
std::vector<float> take_map_load_seconds() {
  LoadTimes& t = load_times();
  std::lock_guard lock(t.mutex);
  return std::exchange(t.seconds, {});
}

// Opaque for the first 0.3 seconds of fade, then falling in a straight line over 0.45: a fade of
// 0.525 gives 0.5, and 0.75 or more gives 0.
float loading_alpha(float fade) { return 1.0f - std::clamp((fade - 0.3f) / 0.45f, 0.0f, 1.0f); }

// Returns left, top, width and height of the 800 by 600 picture, centred. In a 1600 by 900 window
// the scales are 2 and 1.5: cover takes 2 and gives 1600 by 1200 at (0, -150), cut off above and
// below, while the other takes 1.5 and gives 1200 by 900 at (200, 0), with room at the sides.
std::array<float, 4> fit_box(float window_w, float window_h, bool cover) {
  const float sx = window_w / 800.0f, sy = window_h / 600.0f;
  const float s = cover ? std::max(sx, sy) : std::min(sx, sy);
  const float w = 800.0f * s, h = 600.0f * s;
  return {(window_w - w) * 0.5f, (window_h - h) * 0.5f, w, h};
}

engine::Entity loading_picture(engine::Commands& cmd, std::optional<assets::AssetContext>& ctx,
                               engine::Entity parent) {
  engine::Entity last;
  // The dim layer that covers the window comes first and the full-brightness one that fits inside
  // it second. The order matters to callers: the second is the one returned, and the bar and its
  // text are placed in percent of it.
  for (const auto& [cover, brightness] : {std::pair{true, 0.35f}, std::pair{false, 1.0f}}) {
    engine::Node layer;
    layer.position_type = engine::PositionType::Absolute;
    // The layer has no size yet; fit_to_window gives it one from its Fit.
    last = cmd.spawn(layer, Fit{cover}, engine::Pickable::ignore(), engine::ChildOf{parent}).id();
    for (int n = 1; n <= 4; ++n) {
      const auto texture = interface_texture(ctx, "LSBg0" + std::to_string(n) + ".OZJ");
      if (!texture) continue;
      const Tile& t = kTiles[static_cast<std::size_t>(n - 1)];
      engine::ImageNode image;
      image.image = texture->image;
      image.color = engine::Color::srgba(brightness, brightness, brightness, 1.0f);
      image.image_mode = engine::NodeImageMode::stretch();
      // Dim keeps the tile's own brightness, which the fade needs because it writes the image
      // colour anew.
      cmd.spawn(absolute(t.left, t.top, t.width, t.height), image, Dim{brightness}, engine::Pickable::ignore(),
                engine::ChildOf{last});
    }
  }
  return last;
}

std::pair<engine::Entity, engine::Entity> raise_loading_screen(engine::Commands& cmd,
                                                               std::optional<assets::AssetContext>& ctx) {
  engine::Node node;
  node.width = Val::percent(100);
  node.height = Val::percent(100);
  const engine::Entity root =
      cmd.spawn(node, engine::BackgroundColor{engine::colors::black}, engine::GlobalZIndex{kLoadingZ}, canvas::OnTop{},
                canvas::InLayer{canvas::Layer::Cover},
                engine::Interaction::None, engine::FocusPolicy::Block, Loading{})
          .id();
  const engine::Entity picture = loading_picture(cmd, ctx, root);
  ORV_LOG(info, "orv_client::world", "world: loading screen up (LSBg01-04)");
  return {root, picture};
}

// Returns the fill, the text and the frame, in that order. The fill is a child of the frame, so
// its width is a share of the frame's inside, while text and frame hang on the given parent. With
// z given, all three get that global index; otherwise none is set.
std::tuple<engine::Entity, engine::Entity, engine::Entity> spawn_loading_screen(
    engine::Commands& cmd, std::optional<assets::AssetContext>& ctx, engine::Entity parent,
    std::optional<std::int32_t> z) {
  engine::Node frame_node = absolute(9, 90, 82, 2.5f);
  frame_node.border = engine::UiRect::all(Val::px(1));
  frame_node.padding = engine::UiRect::all(Val::px(1));
  const engine::Entity frame =
      cmd.spawn(frame_node, engine::BorderColor::all(kGold.with_alpha(0.55f)),
                engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.6f)}, engine::ChildOf{parent})
          .id();
  const engine::Entity fill = cmd.spawn(fetch_fill_node(Val::percent(0)), FetchFill{}, engine::ChildOf{frame}).id();
  if (auto gold = interface_texture(ctx, "lo_lo.jpg")) {
    engine::ImageNode image;
    image.image = gold->image;
    image.image_mode = engine::NodeImageMode::stretch();
    cmd.entity(fill).insert(image);
  } else {
    cmd.entity(fill).insert(engine::BackgroundColor{kGold});
  }
  engine::TextFont font;
  font.font_size = 11.0f;
  font.line_height = engine::LineHeight::relative(1.0f);
  font.weight = 400;
  const engine::Entity text =
      cmd.spawn(absolute(9, 86, 82, 3.333f), engine::Text{}, font,
                engine::TextColor{engine::Color::linear_rgba(0.94f, 0.90f, 0.80f, 1.0f)},
                engine::TextLayout{engine::Justify::Center, engine::LineBreak::WordBoundary},
                engine::TextShadow{{1.0f, 1.0f}, engine::Color::linear_rgba(0, 0, 0, 0.85f)}, PictureLine{},
                engine::ChildOf{parent})
          .id();
  if (z) {
    for (engine::Entity e : {fill, text, frame}) cmd.entity(e).insert(engine::GlobalZIndex{*z});
  }
  return {fill, text, frame};
}

void raise_loading_on_request(engine::World& world) {
  // The requests are counted first, so a frame without any does not ask for the asset context.
  // Each request raises a screen of its own.
  std::size_t asked = 0;
  for (const screen::RaiseLoading& m : world.read<screen::RaiseLoading>()) {
    (void)m;
    asked += 1;
  }
  if (asked == 0) return;
  auto ctx = assets::asset_context(world, "raise_loading_on_request");
  auto cmd = world.commands();
  for (std::size_t i = 0; i < asked; ++i) raise_loading_screen(cmd, ctx);
}

void show_fetch_bar(engine::World& world) {
  const Fetching fetching = world.init_resource<Fetching>();
  auto cmd = world.commands();
  if (!fetching.fetching) {
    // Only the text and the frame carry FetchBar. The loading screen itself is left standing for
    // lift_loading_screen to fade out.
    for (auto [e] : world.query<>(engine::With<FetchBar>{})) cmd.entity(e).despawn();
    return;
  }
  std::string name;
  if (auto record = map_name(fetching.map)) {
    // A map without a record gets a general wording in place of its name.
    name = std::string(record->display_name);
  } else {
    name = std::string(i18n::tr("world.the_map"));
  }
  const std::string line = i18n::fill_placeholders(i18n::tr("world.downloading_name"), {{"name", name}});
  if (world.count<FetchBar>() == 0) {
    auto ctx = assets::asset_context(world, "show_fetch_bar");
    const auto [root, picture] = raise_loading_screen(cmd, ctx);
    const auto [fill, text, frame] = spawn_loading_screen(cmd, ctx, picture, std::nullopt);
    (void)root;
    // Marked as the map download's own: the update's download screen uses the same bar. The new
    // bar is full and named at once, as the bars already standing are below.
    cmd.entity(text).insert(FetchBar{});
    cmd.entity(frame).insert(FetchBar{});
    cmd.entity(fill).insert(fetch_fill_node(engine::Val::percent(100)));
    cmd.entity(text).insert(engine::Text{line});
  }
  for (auto [e, node] : world.query<engine::Node>(engine::With<FetchFill>{})) {
    // Written only when the value differs, so a bar that is already full is not touched every
    // frame. The text below is handled the same way.
    if (node.width != Val::percent(100)) node.width = Val::percent(100);
  }
  // Both markers are asked for, so a line of text on another download screen that uses the same
  // bar keeps its own words.
  for (auto [e, text] : world.query<const engine::Text>(engine::With<PictureLine>{}, engine::With<FetchBar>{})) {
    if (text.text != line) cmd.entity(e).insert(engine::Text{line});
  }
}

void lift_loading_screen(engine::World& world) {
  const bool fetching = world.init_resource<Fetching>().fetching;
  const bool hold = loading_hold();
  // A frame counts for at most 0.05 seconds. After a stall of 2 seconds the fade moves on by 0.05
  // and does not jump to its end, and for the same reason the logged time can be shorter than the
  // real one.
  const float dt = std::min(world.resource<engine::Time>().delta_secs, 0.05f);
  const auto* screen = world.get_resource<engine::State<screen::Screen>>();
  const bool in_world = screen != nullptr && screen->current == screen::Screen::Playing;
  auto cmd = world.commands();
  for (auto [root, loading] : world.query<Loading>()) {
    if (fetching || hold) {
      // Starting over each frame means that neither the fade nor the 15 second limit runs during a
      // fetch or a hold.
      loading = Loading{};
      continue;
    }
    loading.elapsed += dt;
    // elapsed runs in every state but fade only while playing, so the picture stays opaque until
    // the world is entered.
    if (in_world) loading.fade += dt;
    const float alpha = loading_alpha(loading.fade);
    // The time limit takes the screen down even if the playing state is never reached.
    if (loading.elapsed > 15.0f || alpha <= 0.0f) {
      ORV_LOG(info, "orv_client::world", "world: loading screen lifted after {:.2f}s", loading.elapsed);
      record_map_load_seconds(loading.elapsed);
      cmd.entity(root).despawn();
      continue;
    }
    cmd.entity(root).insert(engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, alpha)});
    // Once the fade has begun the root no longer takes the pointer, and what lies beneath can be
    // reached.
    if (alpha < 1.0f) {
      cmd.entity(root).remove<engine::Interaction>();
      cmd.entity(root).insert(engine::FocusPolicy::Pass);
    }
    const engine::Children* layers = world.get<engine::Children>(root);
    if (layers == nullptr) continue;
    for (engine::Entity layer : *layers) {
      const engine::Children* tiles = world.get<engine::Children>(layer);
      if (tiles == nullptr) continue;
      for (engine::Entity tile : *tiles) {
        const engine::ImageNode* image = world.get<engine::ImageNode>(tile);
        // The bar's frame and text are children of the same layer but have no image, so they are
        // passed over.
        if (image == nullptr) continue;
        const Dim* dim = world.get<Dim>(tile);
        const float b = dim != nullptr ? dim->brightness : 1.0f;
        engine::ImageNode next = *image;
        // The colour is built from the stored brightness and not from the last colour, so a dim
        // tile stays at 0.35 while only its alpha falls.
        next.color = engine::Color::srgba(b, b, b, alpha);
        if (!(next == *image)) cmd.entity(tile).insert(std::move(next));
      }
    }
  }
}

void fit_to_window(engine::World& world) {
  auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{});
  if (!window) return;
  const engine::Window& w = std::get<1>(*window);
  for (auto [e, node, fit] : world.query<const engine::Node, const Fit>()) {
    const auto box = fit_box(w.resolution.width(), w.resolution.height(), fit.cover);
    // Starts from a copy, so the node's other settings survive, and set_if_neq leaves the node
    // alone while the window keeps its size.
    engine::Node next = node;
    next.position_type = engine::PositionType::Absolute;
    next.left = Val::px(box[0]);
    next.top = Val::px(box[1]);
    next.width = Val::px(box[2]);
    next.height = Val::px(box[3]);
    world.set_if_neq(e, next);
  }
}

void block_input_while_loading(engine::World& world) {
  if (world.count<Loading>() == 0) return;
  auto clear = [](auto* input) {
    if (input == nullptr) return;
    if (!input->held.empty()) input->held.clear();
    if (!input->pressed_now.empty()) input->pressed_now.clear();
    if (!input->released_now.empty()) input->released_now.clear();
  };
  // The input is looked at through a const pointer first, and mutable access is taken only when
  // there is something to clear, so idle input is not written to each frame.
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (keys && (!keys->held.empty() || !keys->pressed_now.empty() || !keys->released_now.empty())) {
    clear(world.get_resource_mut<engine::ButtonInput<engine::KeyCode>>());
  }
  const auto* buttons = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (buttons && (!buttons->held.empty() || !buttons->pressed_now.empty() || !buttons->released_now.empty())) {
    clear(world.get_resource_mut<engine::ButtonInput<engine::MouseButton>>());
  }
}

}  // namespace orv::world
