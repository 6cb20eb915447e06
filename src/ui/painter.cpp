/*
 * Turns drawing calls into queued spawns of canvas nodes and takes down the nodes of the pane's
 * previous drawing. The flat primitives end in spawn_node, which passes each new entity to adopt
 * for its pane mark. Pictures pass through spawn_art, which looks the file up with interface_art
 * and spawns nothing when that fails, while the button builders fall back to a labelled box. The
 * painter's z, on_top and zoom are read as each node is spawned, so they must be set after begin
 * and before the calls they are meant to affect. Labels and caret bars inside a button or field
 * are children without a pane mark, and go when their parent is despawned.
 */
#include "ui/painter.hpp"

#include "canvas/on_top.hpp"
#include "caret/caret_nodes.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "phone/phone.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"
#include "ui/missing_art.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::ui {
namespace {

// Absolute positioning keeps a node out of flex flow, so neighbours drawn in the same pane cannot
// push each other about.
engine::Node canvas_node() {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  return n;
}

engine::TextFont canvas_font(engine::text::FontId font) {
  return engine::TextFont{font, kTextSize, engine::LineHeight::relative(1.0f), 400};
}

}  // namespace

// The return after the switch catches a value outside the named ones, such as one cast from a
// number, and treats it as left.
engine::Justify engine_justify(Justify j) {
  switch (j) {
    case Justify::Left: return engine::Justify::Left;
    case Justify::Centre: return engine::Justify::Center;
    case Justify::Right: return engine::Justify::Right;
    case Justify::Justified: return engine::Justify::Justified;
    case Justify::Start: return engine::Justify::Start;
    case Justify::End: return engine::Justify::End;
  }
  return engine::Justify::Left;
}

// Frames are stacked downwards, so k moves only the vertical range. At three texels per unit, a 64
// x 29 frame with k = 1 gives x 0 to 192 and y 87 to 174.
engine::ImageRect frame_rect(float w, float h, int k) {
  const float t = kTexelsPerUnit;
  return {{0.0f, t * h * static_cast<float>(k)}, {t * w, t * h * static_cast<float>(k + 1)}};
}

// Matches are gathered into a list first and despawned after the query has finished. Panes are
// matched by the text of their name. The view itself is kept and copied into the Part of later
// nodes, so its characters must outlive those nodes, as an interned name does.
Painter Painter::begin(engine::World& world, engine::text::FontId font, std::string_view pane) {
  Painter p{&world, world.commands(), font, pane, 0, false};
  std::vector<engine::Entity> old;
  for (auto [e, part] : world.query<const Part>())
    if (part.pane == pane) old.push_back(e);
  for (engine::Entity e : old) p.commands.entity(e).despawn();
  return p;
}

// Only the entity passed in is marked, not its children. Without the Part the next begin would not
// find the node and it would stay on screen under the new drawing.
engine::EntityCommands Painter::adopt(engine::Entity entity) {
  engine::EntityCommands e = commands.entity(entity);
  e.insert(Part{pane});
  if (on_top) e.insert(canvas::OnTop{});
  if (zoom) e.insert(*zoom);
  return e;
}

// The stacking index is the painter's base z plus the call's own: a base of 100 and a call at 5
// give 105. Raising the base therefore lifts a whole pane while the order within it stays the
// same.
engine::EntityCommands Painter::spawn_node(const canvas::Virt& rect, std::int32_t call_z) {
  return adopt(commands.spawn(canvas_node(), rect, engine::GlobalZIndex{z + call_z}).id());
}

engine::Entity Painter::spawn_text(std::string str, At at, engine::Color colour, Justify justify, std::int32_t call_z,
                                   engine::text::FontId text_font) {
  // The box is one line high whatever the text's length; at.w alone decides where words wrap.
  engine::EntityCommands e = spawn_node(canvas::Virt::from_rect(at.x, at.y, at.w, kTextLineBox), call_z);
  e.insert(engine::Text{std::move(str)}, canvas_font(text_font), engine::TextColor{colour},
           engine::TextLayout{engine_justify(justify), engine::LineBreak::WordBoundary}, canvas::CanvasText{kTextSize});
  if (zoom) e.insert(canvas::FontScale{zoom->scale});  // a grown pane's text grows with it
  return e.id();
}

engine::Entity Painter::plain_text(std::string str, At at, engine::Color colour, Justify justify, std::int32_t call_z) {
  return spawn_text(std::move(str), at, colour, justify, call_z, engine::text::kDefaultFont);
}
engine::Entity Painter::plain_label(std::string_view str, At at, engine::Color colour, Justify justify, std::int32_t call_z) {
  return plain_text(std::string(str), at, colour, justify, call_z);
}
engine::Entity Painter::text(std::string str, At at, engine::Color colour, Justify justify, std::int32_t call_z) {
  return spawn_text(std::move(str), at, colour, justify, call_z, font);
}
engine::Entity Painter::label(std::string_view str, At at, engine::Color colour, Justify justify, std::int32_t call_z) {
  return text(std::string(str), at, colour, justify, call_z);
}

engine::Entity Painter::stand_in_box(Rect rect, std::string label_text, std::int32_t call_z, const StandInLook& look,
                                     float text_scale) {
  const engine::Entity box = spawn_node(canvas::Virt::from_rect(rect.x, rect.y, rect.w, rect.h), call_z).id();
  stand_in_button(commands, box, std::move(label_text), rect.w, look, text_scale);
  return box;
}

// Tiling takes precedence over a source, which is then ignored; image relies on this and passes
// one every time. With neither, the whole texture is stretched over the rectangle.
std::optional<engine::Entity> Painter::spawn_art(std::string_view file, Rect rect, std::optional<Source> source,
                                                 bool tiled, bool flip_x, std::int32_t call_z) {
  const std::optional<ArtTexture> art = interface_art(*world, file);
  if (!art) return std::nullopt;
  engine::ImageNode image;
  image.image = art->image;
  image.flip_x = flip_x;
  if (tiled) {
    // The placement sets the tile size from the canvas scale.
    image.image_mode = engine::NodeImageMode::tiled(true, true, 1.0f);
  } else if (source) {
    // Sources are given in canvas units but the image rectangle is in texels, so a source of 40 x
    // 40 units selects 120 x 120 texels.
    const float t = kTexelsPerUnit;
    image.rect = engine::ImageRect{{t * source->x0, t * source->y0}, {t * source->x1, t * source->y1}};
  }
  return spawn_node(canvas::Virt::from_rect(rect.x, rect.y, rect.w, rect.h), call_z).insert(std::move(image)).id();
}

std::optional<engine::Entity> Painter::image(std::string_view file, Rect rect, std::int32_t call_z) {
  const std::optional<ArtTexture> art = interface_art(*world, file);
  if (!art) return std::nullopt;
  // Exceeding the texture on one axis is enough to repeat it on both. For art 7 units wide, a 7.5
  // wide rectangle is still drawn as a cut and a 7.6 wide one is tiled.
  const bool tiled = rect.w > static_cast<float>(art->width) + 0.5f || rect.h > static_cast<float>(art->height) + 0.5f;
  // Not tiled: the texture's top-left part at full size, cut rather than scaled.
  return spawn_art(file, rect, Source{0.0f, 0.0f, rect.w, rect.h}, tiled, false, call_z);
}

std::optional<engine::Entity> Painter::image_part(std::string_view file, Rect rect, Source source, std::int32_t call_z) {
  return spawn_art(file, rect, source, false, false, call_z);
}

std::optional<engine::Entity> Painter::image_stretched(std::string_view file, Rect rect, std::int32_t call_z) {
  return spawn_art(file, rect, std::nullopt, false, false, call_z);
}

engine::Entity Painter::fill(Rect rect, engine::Color colour, std::int32_t call_z) {
  return spawn_node(canvas::Virt::from_rect(rect.x, rect.y, rect.w, rect.h), call_z)
      .insert(engine::BackgroundColor{colour})
      .id();
}

// The limits choose the art, not the drawn size. A width of 100 takes the 108 wide band and
// squeezes it to 100, a width of 128 stretches that band, and anything wider takes the 180 wide
// one.
engine::Entity Painter::text_button(std::string_view label_text, At at, std::int32_t call_z, const StandInLook& look) {
  std::string_view file = "newui_btn_empty_big.OZT";
  float frame = 180.0f;
  if (at.w <= 64.0f) {
    file = "newui_btn_empty_small.OZT";
    frame = 64.0f;
  } else if (at.w <= 128.0f) {
    file = "newui_btn_empty.OZT";
    frame = 108.0f;
  }
  return band_button(label_text, file, frame, {at.x, at.y, at.w, 29.0f}, call_z, 1.0f, look);
}

engine::Entity Painter::band_button(std::string_view label_text, std::string_view file, float band_w, Rect rect,
                                    std::int32_t call_z, float text_scale, const StandInLook& look) {
  // Tested before picture_button is called, because its own fallback box would carry the file's
  // word and the label child added below would then be drawn over it.
  if (!interface_art(*world, file)) {
    const engine::Entity stand_in = stand_in_box(rect, std::string(label_text), call_z, look, text_scale);
    commands.entity(stand_in).insert(engine::Button{});
    return stand_in;
  }
  const engine::Entity button = picture_button(file, rect, Source{0.0f, 0.0f, band_w, 29.0f}, call_z, Frames{band_w, 29.0f});
  // This Node takes the place of the one from spawn_node, so it starts from canvas_node again to
  // stay absolute. Centring the items puts the label at mid-height, while the label's full width
  // lets its text centre sideways.
  engine::Node row = canvas_node();
  row.align_items = engine::AlignItems::Center;
  commands.entity(button).insert(std::move(row));
  engine::Node text_node;
  text_node.width = engine::Val::percent(100.0f);
  auto label = commands.spawn(std::move(text_node), engine::Text{std::string(label_text)}, canvas_font(engine::text::kDefaultFont),
                              engine::TextColor{engine::colors::white},
                              engine::TextLayout{engine::Justify::Center, engine::LineBreak::WordBoundary},
                              canvas::CanvasText{kTextSize}, engine::ChildOf{button});
  if (text_scale != 1.0f) label.insert(canvas::FontScale{text_scale});
  return button;
}

engine::Entity Painter::button_art(std::string_view file, Rect rect, std::optional<Source> source, std::int32_t call_z,
                                   std::string_view label_text, const StandInLook& look) {
  // Both spawning paths below return nothing only when this same lookup fails, so testing it first
  // is what allows their results to be dereferenced.
  if (!interface_art(*world, file))
    return stand_in_box(rect, label_text.empty() ? stand_in_label(file) : std::string(label_text), call_z, look);
  return source ? *spawn_art(file, rect, *source, false, false, call_z) : *image(file, rect, call_z);
}

engine::Entity Painter::picture_button(std::string_view file, Rect rect, std::optional<Source> source, std::int32_t call_z,
                                       std::optional<Frames> frames, std::string_view label_text, const StandInLook& look) {
  const engine::Entity button = button_art(file, rect, source, call_z, label_text, look);
  commands.entity(button).insert(engine::Button{});
  // The plain box has no picture to step through, so it gets no Frames even when the caller passes
  // some.
  if (frames && interface_art(*world, file)) commands.entity(button).insert(*frames);
  return button;
}

// at.w holds the bar's height here, not a width. The two end caps take 3 units each, which leaves
// h - 6 for the middle.
void Painter::scrollbar(std::string_view name, At at, std::int32_t call_z, float page) {
  const float x = at.x, y = at.y, h = at.w;
  image("newui_scrollbar_up.OZT", {x, y, 7.0f, 3.0f}, call_z);
  image("newui_scrollbar_m.OZT", {x, y + 3.0f, 7.0f, h - 6.0f}, call_z);
  image("newui_scrollbar_down.OZT", {x, y + h - 3.0f, 7.0f, 3.0f}, call_z);
  // clamp would let a NaN through, and it would then reach both the thumb's position and the grip,
  // so it is turned into 0 first.
  const float p = std::isnan(page) ? 0.0f : std::clamp(page, 0.0f, 1.0f);
  // The thumb is 30 high and travels h - 30: with h = 130 and a page of 0.5 its top sits 50 below
  // y.
  image("newui_scroll_on.OZT", {x - 4.0f, y + p * (h - 30.0f), 15.0f, 30.0f}, call_z + 1);
  // As wide as the thumb, which overhangs the 7 wide bar by 4 on either side, and stacked above it
  // so that the grip receives the press.
  const canvas::Virt track{x - 4.0f, y, x + 11.0f, y + h};
  // The grip keeps the page the thumb is drawn at, so a press is judged against the drawn thumb.
  spawn_node(track, call_z + 2).insert(engine::Button{}, ScrollGrip{name, track, p});
}

// Stacks the background at 4, the frame at 5 and the title at 6, all relative to the painter's z.
engine::Entity Painter::panel_back(Rect r, std::string_view title,
                                   const std::optional<engine::Handle<engine::Image>>& background) {
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  if (!background) {
    image("newui_msgbox_back.OZJ", r, 4);
  } else {
    engine::ImageNode body;
    body.image = *background;
    body.image_mode = engine::NodeImageMode::tiled(true, true, 1.0f);
    spawn_node(canvas::Virt::from_rect(x, y, w, h), 4).insert(std::move(body));
  }
  // f is the width of each side piece and g the gap left between them. A width of 250 gives 95 and
  // 60; a width of 160 gives 80 and 0, the left piece then using source columns 0 to 80 and the
  // right one 110 to 190.
  const float f = std::min(w / 2.0f, 95.0f);
  const float g = std::max(w - 2.0f * f, 0.0f);
  const char* top = "newui_item_back01.OZT";
  image_part(top, {x, y, f, 64.0f}, {0.0f, 0.0f, f, 64.0f}, 5);
  // The gap is filled by stretching the two units of art around the left piece's inner edge, so
  // the border runs on without a visible repeat.
  if (g > 0.0f) image_part(top, {x + f, y, g, 64.0f}, {f - 1.0f, 0.0f, f + 1.0f, 64.0f}, 5);
  // The right side of the top is built from three pieces: this strip stops 40 short of the edge,
  // the next fills the lower 24 units of the corner, and the last covers its upper 40 x 40 with
  // the left corner mirrored.
  image_part(top, {x + w - f, y, f - 40.0f, 64.0f}, {190.0f - f, 0.0f, 150.0f, 64.0f}, 5);
  image_part(top, {x + w - 40.0f, y + 40.0f, 40.0f, 24.0f}, {150.0f, 40.0f, 190.0f, 64.0f}, 5);
  spawn_art(top, {x + w - 40.0f, y, 40.0f, 40.0f}, Source{0.0f, 0.0f, 40.0f, 40.0f}, false, true, 5);
  // 109 is the top's 64 plus the bottom's 45, so the sides exactly fill the height between them.
  image_stretched("newui_item_back02-L.OZT", {x, y + 64.0f, 21.0f, h - 109.0f}, 5);
  image_stretched("newui_item_back02-R.OZT", {x + w - 21.0f, y + 64.0f, 21.0f, h - 109.0f}, 5);
  const char* bottom = "newui_item_back03.OZT";
  image_part(bottom, {x, y + h - 45.0f, f, 45.0f}, {0.0f, 0.0f, f, 45.0f}, 5);
  if (g > 0.0f) image_part(bottom, {x + f, y + h - 45.0f, g, 45.0f}, {f - 1.0f, 0.0f, f + 1.0f, 45.0f}, 5);
  image_part(bottom, {x + w - f, y + h - 45.0f, f, 45.0f}, {190.0f - f, 0.0f, 190.0f, 45.0f}, 5);
  return label(title, {x, y + 12.0f, w}, engine::colors::white, Justify::Centre, 6);
}

// The key is kept as a view in the FieldBox, so like the pane name it must outlive the node.
engine::Entity Painter::field_box(std::string_view key, Rect r, std::size_t max_len, bool masked, std::int32_t call_z) {
  const bool multiline = r.h > 18.0f;
  engine::Node box = canvas_node();
  if (!multiline) box.overflow = engine::Overflow::clip();
  box.align_items = engine::AlignItems::Center;
  const engine::Entity field = spawn_node(canvas::Virt::from_rect(r.x, r.y, r.w, r.h), call_z)
                                   .insert(std::move(box), engine::Button{},
                                           FieldBox{pane, key, max_len, r.w, masked, multiline}, caret::Full{},
                                           phone::Entry{})
                                   .id();
  engine::Node line;
  if (multiline) line.width = engine::Val::percent(100.0f);
  // Without this the flex row would squeeze a long line to the box's width; a single line keeps
  // its full length and the box's clipping cuts it.
  line.flex_shrink = 0.0f;
  commands.spawn(std::move(line), engine::Text{}, canvas_font(engine::text::kDefaultFont),
                 engine::TextColor{engine::colors::white},
                 engine::TextLayout{engine::Justify::Left, multiline ? engine::LineBreak::WordBoundary : engine::LineBreak::NoWrap},
                 canvas::CanvasText{kTextSize}, engine::ChildOf{field});
  // The bar is a child of single-line fields only, and starts hidden with no width.
  if (!multiline) {
    engine::Node bar;
    bar.display = engine::Display::None;
    bar.position_type = engine::PositionType::Absolute;
    bar.top = engine::Val::px(0.0f);
    bar.height = engine::Val::percent(100.0f);
    bar.left = engine::Val::percent(0.0f);
    bar.width = engine::Val::percent(0.0f);
    commands.spawn(std::move(bar), engine::BackgroundColor{engine::colors::white}, caret::Bar{}, engine::ChildOf{field});
  }
  return field;
}

}  // namespace orv::ui
