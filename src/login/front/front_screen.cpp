/*
 * Turns the nodes from front_layout into entities and keeps them in place. draw_front rebuilds the
 * whole set when the state is dirty or the surroundings change. Between rebuilds, slide_nodes
 * moves the CanvasRect of sliding nodes, place_front_nodes converts canvas units to window pixels,
 * and sprite_frames picks the button frames. A slide becomes visible only once place_front_nodes
 * has run after slide_nodes. FrontPart marks what belongs to the set and is what the next rebuild
 * removes.
 */
#include "login/front/front_screen.hpp"

#include "assets/asset_context.hpp"
#include "assets/shading/textures.hpp"
#include "canvas/canvas.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "i18n/text_table.hpp"
#include "login/front/actions.hpp"
#include "login/front/front_layout.hpp"
#include "login/front/front_state.hpp"
#include "login/parts.hpp"
#include "login/scene/pictures.hpp"
#include "login/test_hooks.hpp"
#include "net/server_address.hpp"
#include "paths/folders.hpp"
#include "phone/phone.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/missing_art.hpp"
#include "ui/window_env.hpp"
#include "shell/build_identity.hpp"


namespace orv::login {
namespace {

constexpr float kTextSize = 9.0f;  // canvas units
// The test is strict: a window exactly 460 logical pixels high still gets the normal layout, while
// a lower one gets box scale 1.5 instead of 0.75.
constexpr float kSmallScreenHeight = 460.0f;

engine::Color colour_of(Rgba c) {
  return engine::Color::srgba(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}


struct WindowView {
  ui::WindowMetrics metrics;
  float logical_height = 0.0f;
};

// Gives nothing when there is no primary window; draw_front then lays out with the defaults of
// FrontLayoutInput, and place_front_nodes does nothing.
std::optional<WindowView> primary_window_view(engine::World& world) {
  auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{});
  if (!window) return std::nullopt;
  const engine::WindowResolution& r = std::get<1>(*window).resolution;
  WindowView view;
  view.metrics.physical_width = r.physical_width;
  view.metrics.physical_height = r.physical_height;
  view.metrics.scale_factor = r.effective_scale();
  view.logical_height = r.height();
  return view;
}

// The position and size are left open here, because place_front_nodes fills them in from the
// CanvasRect. The centred alignment is what puts a child line at mid-height.
engine::Node absolute_node() {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.align_items = engine::AlignItems::Center;
  return node;
}

// A label or field line filling its parent, its text centred or from the left.
void spawn_line(engine::Commands& commands, engine::Entity parent, const FrontNode& n, bool centred,
                std::optional<FieldKind> field) {
  // The line takes its text's height; its parent centres it vertically.
  engine::Node node;
  // The full width gives the justification room to work in; a line only as wide as its text would
  // look the same centred or left.
  node.width = engine::Val::percent(100.0f);
  engine::TextFont font;
  font.line_height = engine::LineHeight::relative(1.0f);
  auto line = commands.spawn(std::move(node), engine::Text{n.text}, font, engine::TextColor{colour_of(n.colour)},
                             engine::TextLayout{centred ? engine::Justify::Center : engine::Justify::Left,
                                                engine::LineBreak::NoWrap},
                             CanvasText{kTextSize * n.scale}, FrontPart{}, engine::ChildOf{parent});
  if (field) line.insert(FieldText{*field});
}

std::optional<engine::Handle<engine::Image>> picture(engine::World& world, std::optional<assets::AssetContext>& ctx,
                                                     const FrontNode& n) {
  // The arrow has no file behind it, so it has to be handled before the asset context is asked
  // for.
  if (n.arrow) {
    const SelectArrow* arrow = world.get_resource<SelectArrow>();
    if (!arrow) return std::nullopt;
    return arrow->image;
  }
  if (!ctx) return std::nullopt;
  auto texture = assets::load_texture(*ctx, paths::data_dir() / n.folder / n.file, false);
  if (!texture) return std::nullopt;
  return texture->image;
}

// Frames are stacked from top to bottom: with a frame height of 90, row 2 covers texture pixels
// 180 to 270.
engine::ImageRect frame_rect(const SpriteButton& sprite, std::uint8_t row) {
  float top = sprite.frame_h * row;
  return {{0.0f, top}, {sprite.frame_w, top + sprite.frame_h}};
}

// The words a picture button carries in its art, for its plain box where the art is missing.
std::string button_words(const Act& act) {
  switch (act.tag) {
    case ActTag::Connect:
    case ActTag::SubmitAccount:
    case ActTag::CreateCharacter: return "OK";
    case ActTag::Cancel: return std::string(i18n::tr("login.cancel"));
    case ActTag::NewCharacter: return std::string(i18n::tr("login.new_character"));
    case ActTag::Enter: return std::string(i18n::tr("login.enter"));
    case ActTag::DeleteCharacter: return std::string(i18n::tr("login.delete"));
    default: return {};
  }
}

void spawn_front_node(engine::World& world, engine::Commands& commands, std::optional<assets::AssetContext>& ctx,
                      const FrontNode& n) {
  std::optional<engine::Handle<engine::Image>> image;
  if (n.kind == NodeKind::Picture || n.kind == NodeKind::SpriteButton) {
    image = picture(world, ctx, n);
    // A picture that does not load is left out; a button stays as its plain box (ui/missing_art.hpp),
    // except the selection's page arrow, whose picture is made at start-up and laid out only
    // when it exists.
    if (!image && (!n.act || n.arrow)) return;
  }
  auto node = commands.spawn(absolute_node(), CanvasRect{n.x, n.y, n.w, n.h}, engine::GlobalZIndex{n.z}, FrontPart{});
  engine::Entity e = node.id();
  if (n.slide) node.insert(*n.slide);
  if (n.act) node.insert(engine::Button{}, *n.act);
  // This branch has to return before the switch, whose picture cases read the image without asking
  // whether it is there.
  if ((n.kind == NodeKind::Picture || n.kind == NodeKind::SpriteButton) && !image) {
    // The chosen one of a group (a frame shown in every state) stays lit. The label is drawn as
    // the screen's other texts are, over the box.
    ui::stand_in_button(commands, e, {}, n.w, n.fixed_row ? ui::kHeldStandInLook : ui::kStandInLook);
    FrontNode labelled = n;
    // The act can be read without a test here, since a node with neither picture nor act has
    // already returned above.
    if (labelled.text.empty()) labelled.text = button_words(*n.act);
    labelled.colour = n.kind == NodeKind::SpriteButton ? n.colour : kWhite;
    if (!labelled.text.empty()) spawn_line(commands, e, labelled, true, std::nullopt);
    return;
  }
  switch (n.kind) {
    case NodeKind::Picture: {
      engine::ImageNode picture_node;
      picture_node.image = *image;
      picture_node.flip_x = n.mirrored;
      node.insert(std::move(picture_node));
      break;
    }
    case NodeKind::SpriteButton: {
      SpriteButton sprite{n.frame_px_w, n.frame_px_h, n.fixed_row};
      engine::ImageNode picture_node;
      picture_node.image = *image;
      // Starts on the normal frame, or on the fixed one; sprite_frames changes it later when the
      // interaction changes.
      picture_node.rect = frame_rect(sprite, n.fixed_row.value_or(0));
      node.insert(std::move(picture_node), sprite);
      if (!n.text.empty()) spawn_line(commands, e, n, true, std::nullopt);
      break;
    }
    case NodeKind::Text: {
      engine::TextFont font;
      font.line_height = engine::LineHeight::relative(1.0f);
      node.insert(engine::Text{n.text}, font, engine::TextColor{colour_of(n.colour)},
                  engine::TextLayout{n.centred ? engine::Justify::Center : engine::Justify::Left,
                                     engine::LineBreak::NoWrap},
                  CanvasText{kTextSize * n.scale});
      if (!n.red_tail.empty()) {
        // The words to type stand out: red, at the line's size, in the interface's second font.
        engine::TextFont tail;
        tail.line_height = engine::LineHeight::relative(1.0f);
        if (const auto* second = world.get_resource<canvas::BoldFont>()) tail.font = second->font;
        commands.spawn(engine::TextSpan{n.red_tail}, tail, engine::TextColor{colour_of(Rgba{255, 0, 0, 255})},
                       CanvasText{kTextSize * n.scale}, FrontPart{}, engine::ChildOf{e});
      }
      break;
    }
    case NodeKind::Field:
      // A phone's typing board comes up for a tap on the field.
      node.insert(phone::Entry{});
      // The text goes into a child line that carries the field kind, while the box itself carries
      // the act, so the shown text can be found and changed without a rebuild.
      spawn_line(commands, e, n, false, n.field);
      break;
    case NodeKind::Veil:
      node.insert(engine::BackgroundColor{colour_of(n.colour)}, engine::Pickable{true, false});
      break;
  }
}

}  // namespace

void draw_front(engine::World& world) {
  struct Last {
    std::optional<screen::Screen> screen;
    bool small = false;
    float top_inset = 0.0f;
  };
  Last& last = world.local<Last>();
  // Read through a const pointer first; mutable access is taken only once a rebuild is certain, so
  // an idle frame does not touch the state.
  const FrontState* seen = world.get_resource<FrontState>();
  if (!seen) return;
  screen::Screen screen = screen::current_screen(world);
  auto window = primary_window_view(world);
  bool small = window && window->logical_height < kSmallScreenHeight;
  // A notch (or ORV_SAFE) moves the selection's menu box below it on small screens.
  const float top_inset = ui::placement_env().safe.top;
  // The remembered screen is empty at first, so the first call with a FrontState present always
  // draws. Any new input that affects the layout and does not set dirty has to be compared and
  // stored here as well.
  if (!seen->dirty && last.screen == screen && last.small == small && last.top_inset == top_inset) return;
  last = {screen, small, top_inset};
  world.resource_mut<FrontState>().dirty = false;

  // The old entities are listed before the new ones are spawned, so the despawning cannot catch
  // the new set.
  std::vector<engine::Entity> old;
  for (auto [e, part] : world.query<const FrontPart>()) old.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : old) commands.entity(e).despawn();

  FrontLayoutInput in;
  in.screen = screen;
  in.small_screen = small;
  in.top_inset = top_inset;
  if (window) {
    in.logical_height = window->logical_height;
    // Uses the same default PlacementEnv as place_front_nodes, so the scale the menu is sized by
    // is the one its nodes are placed with.
    in.canvas_scale = ui::ui_canvas_fit(window->metrics, ui::PlacementEnv{}).scale;
  }
  in.world_offset = net::world_offset();
  in.register_switch = orv_register();
  in.phone = shell::switch_present("ORV_PHONE");
  in.signup_domain = signup_domain();
  in.version_text = shell::build_text();
  std::vector<FrontNode> nodes = front_layout(world.resource<FrontState>(), in);

  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "orv_client::login::draw_front");
  // Spawned in the order of the list, each node with its own z.
  for (const FrontNode& n : nodes) spawn_front_node(world, commands, ctx, n);
}

// Runs on the current window size each time, so a resize needs no rebuild to move the nodes. At a
// scale of 1.6, a node at x 205 with width 230 gets left = fit.x + 328 and width 368, and text of
// 9 units becomes 14.4 pixels.
void place_front_nodes(engine::World& world) {
  auto window = primary_window_view(world);
  if (!window) return;
  ui::CanvasPlacement fit = ui::ui_canvas_fit(window->metrics, ui::PlacementEnv{});
  for (auto [e, rect, node] : world.query<const CanvasRect, const engine::Node>(engine::With<FrontPart>{})) {
    // Starting from a copy keeps the absolute position and the alignment, and the comparison below
    // avoids writing a node that has not moved. Label and field lines have no CanvasRect, so this
    // loop leaves their full width alone.
    engine::Node wanted = node;
    wanted.left = engine::Val::px(fit.x + rect.x * fit.scale);
    wanted.top = engine::Val::px(fit.y + rect.y * fit.scale);
    wanted.width = engine::Val::px(rect.w * fit.scale);
    wanted.height = engine::Val::px(rect.h * fit.scale);
    if (!(wanted == node)) world.commands().entity(e).insert(std::move(wanted));
  }
  for (auto [e, text, font] : world.query<const CanvasText, const engine::TextFont>(engine::With<FrontPart>{})) {
    float size = text.size * fit.scale;
    if (font.font_size != size) {
      engine::TextFont wanted = font;
      wanted.font_size = size;
      world.commands().entity(e).insert(wanted);
    }
  }
}

void sprite_frames(engine::World& world) {
  std::vector<std::pair<engine::Entity, engine::ImageRect>> changes;
  for (auto [e, interaction, sprite, image] : world.query<const engine::Interaction, const SpriteButton, const engine::ImageNode>(
           engine::Changed<engine::Interaction>{})) {
    // A fixed row beats the interaction; otherwise pressed shows row 2, hovered row 1 and the rest
    // row 0. Buttons drawn as plain boxes were given no SpriteButton and are passed over.
    std::uint8_t row = sprite.fixed_row.value_or(interaction == engine::Interaction::Pressed ? 2
                                                 : interaction == engine::Interaction::Hovered ? 1
                                                                                               : 0);
    engine::ImageRect rect = frame_rect(sprite, row);
    if (image.rect != rect) changes.emplace_back(e, rect);
  }
  // Written after the query has finished, so no component changes while it is being iterated.
  for (auto& [e, rect] : changes) world.get_mut<engine::ImageNode>(e)->rect = rect;
}

void slide_nodes(engine::World& world) {
  const FrontState* state = world.get_resource<FrontState>();
  if (!state) return;
  std::vector<std::pair<engine::Entity, std::pair<Slide, CanvasRect>>> updates;
  for (auto [e, slide, rect] : world.query<const Slide, const CanvasRect>()) {
    Slide s = slide;
    // The resting place is taken once, before the first shift. This function overwrites the
    // CanvasRect it reads, so without the saved copy the shifts would add up from frame to frame.
    if (!s.has_rest) {
      s.has_rest = true;
      s.rest_x0 = rect.x;
      s.rest_y0 = rect.y;
      s.rest_x1 = rect.x + rect.w;
      s.rest_y1 = rect.y + rect.h;
    }
    // Progress lives in FrontState, not in the node, so a rebuild in the middle of a slide carries
    // on from the same point.
    float p = s.with == SlideWith::LoginBox ? state->box_progress
              : s.with == SlideWith::CreateWindow ? state->create_progress
                                                  : state->plate_time;
    // The square makes the movement slow down towards the end: a distance of 300 gives 300 at p =
    // 0, 75 at 0.5 and 0 at 1. Beyond 1 the shift would grow again, so p is expected to lie within
    // 0 to 1.
    float shift = s.distance * (1.0f - p) * (1.0f - p);
    CanvasRect wanted{s.rest_x0, s.rest_y0 + shift, s.rest_x1 - s.rest_x0, s.rest_y1 - s.rest_y0};
    // A node seen for the first time is written even if it does not move, because its resting
    // place has to be stored.
    if (!(wanted == rect) || !slide.has_rest) updates.push_back({e, {s, wanted}});
  }
  for (auto& [e, value] : updates) {
    *world.get_mut<Slide>(e) = value.first;
    *world.get_mut<CanvasRect>(e) = value.second;
  }
}

}  // namespace orv::login
