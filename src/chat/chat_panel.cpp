/*
 * Builds the entities of the chat panel once and handles its ten buttons each time
 * press_chat_buttons runs. Spawned parts start hidden and carry marker components, by which later
 * queries find them. A press is collected from the button's Interaction, applied by apply_button
 * to the Chat and ChatLog resources, and marks the box for redrawing; the tooltip is then updated
 * from the resulting state. A button's index is the common key to its art, position, tip, lit
 * state and action, so these must keep the same order.
 */
#include "chat/chat_panel.hpp"

#include "canvas/canvas.hpp"
#include "caret/caret_nodes.hpp"
#include "chat/centre_notices.hpp"
#include "chat/chat_line.hpp"
#include "chat/log_target.hpp"
#include "chat/notice_ring.hpp"
#include "chat/text_cuts.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "phone/phone.hpp"
#include "ui/art.hpp"
#include "ui/missing_art.hpp"

#include <algorithm>

namespace orv::chat {
namespace {

// Takes channels in 0..255 and divides them down to 0..1, so an alpha of 153 becomes 0.6, which is
// also the default ChatLog::box_opacity.
constexpr engine::Color panel_rgba(float r, float g, float b, float a = 255.0f) {
  return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// Indexed by button number. Entry 3 is empty because that button gets no picture, but it must stay
// so that the later entries keep their places.
constexpr std::array<std::string_view, kChatButtons> kButtonArt = {
    "newui_chat_normal_on.OZJ", "newui_chat_party_on.OZJ", "newui_chat_guild_on.OZJ", "",
    "newui_chat_whisper_on.OZJ", "newui_chat_system_on.OZJ", "newui_chat_chat_on.OZJ", "newui_chat_frame_on.OZJ",
    "newui_chat_btn_size.OZJ", "newui_chat_btn_alpha.OZJ"};

engine::ImageRect art_rect(float x0, float y0, float x1, float y1) {
  return {{x0 * ui::kTexelsPerUnit, y0 * ui::kTexelsPerUnit}, {x1 * ui::kTexelsPerUnit, y1 * ui::kTexelsPerUnit}};
}

engine::Node panel_node(bool displayed) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.display = displayed ? engine::Display::Flex : engine::Display::None;
  return n;
}

// A panel node: laid out by the HUD on the canvas (the chat placement when `chat_scaled`), hidden
// until the world screen shows the HUD.
template <class... Cs>
engine::Entity spawn_panel_node(engine::World& world, canvas::Virt rect, std::int32_t stack, bool displayed, bool chat_scaled,
                                Cs&&... components) {
  // Two separate switches decide whether a part is seen: the Visibility, which starts Hidden for
  // every part, and the node's display, set by the displayed argument. Both must allow it.
  const engine::Entity e = world.spawn(panel_node(displayed), rect, canvas::HudPart{}, engine::GlobalZIndex{stack},
                                       engine::Visibility::Hidden, std::forward<Cs>(components)...);
  if (chat_scaled) world.insert(e, canvas::ChatScaled{});
  return e;
}

// The picture, or the engine's default image where the data has none (ui/missing_art.hpp).
engine::ImageNode panel_picture(engine::World& world, std::string_view file,
                                std::optional<engine::ImageRect> rect = std::nullopt) {
  engine::ImageNode node;
  node.image = ui::interface_image(world, file);
  node.rect = rect;
  return node;
}

// The child ignores the pointer, so hovering over the text does not take the pointer from what
// lies under it. NoWrap keeps the text on one line.
engine::Entity spawn_text_child(engine::World& world, engine::Entity parent, std::string text, engine::Color colour) {
  engine::TextFont font;
  font.font_size = 10.0f;
  return world.spawn(engine::Node{}, engine::Text{std::move(text)}, font, engine::TextColor{colour},
                     engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap}, engine::Pickable::ignore(),
                     engine::ChildOf{parent});
}

// A field box: clips its text and its caret bar.
void spawn_field(engine::World& world, engine::Entity box, engine::Color colour) {
  // The node is copied, changed and inserted again, so the position type and display set by
  // spawn_panel_node survive.
  engine::Node n = *world.get<engine::Node>(box);
  n.overflow = engine::Overflow::clip();
  n.align_items = engine::AlignItems::Center;
  world.insert(box, n);
  spawn_text_child(world, box, "", colour);
  // The caret bar is placed absolutely so that it takes no room from the text beside it. It starts
  // undisplayed, and its width is a share of the field: 2% of the 176-unit message box is about
  // 3.5 units, of the 50-unit name box 1.
  engine::Node bar;
  bar.position_type = engine::PositionType::Absolute;
  bar.height = engine::Val::percent(100.0f);
  bar.width = engine::Val::percent(2.0f);
  bar.display = engine::Display::None;
  world.spawn(bar, caret::Bar{}, engine::BackgroundColor{engine::colors::white}, engine::Pickable::ignore(),
              engine::ChildOf{box});
}

}  // namespace

// Button 4 is lit while whispers are blocked, but 6 is lit while the frame is not hidden. Buttons
// 7, 8 and 9 share the default: the last two act only in frame mode, so they light up with it.
bool button_lit(std::uint32_t index, const ButtonState& s) {
  switch (index) {
    case 0: return s.channel == 0;
    case 1: return s.channel == 1;
    case 2: return s.channel == 2;
    case 3: return true;
    case 4: return s.whispers_blocked;
    case 5: return s.notices_shown;
    case 6: return !s.frame_hidden;
    default: return s.box_open;
  }
}

canvas::Virt tooltip_rect(std::uint32_t index, std::string_view text) {
  // Width is 5 units per character plus 6, centred on the button; the integer division adds a
  // 6-unit gap after every third button. Index 4 with 10 characters gives w 56, c 124 and a span
  // of 96..152. Index 0 with the same text would start at -18, so it is held at 0 and keeps its
  // full width.
  const float w = 5.0f * static_cast<float>(char_count(text)) + 6.0f;
  const float c = 27.0f * static_cast<float>(index) + 6.0f * static_cast<float>(index / 3) + 10.0f;
  const float l = std::max(0.0f, c - w / 2.0f);
  return {l, 368.0f, l + w, 381.0f};
}

void spawn_chat_panel(engine::World& world) {
  // LogBox exists from the first spawn on, so a second call adds nothing.
  if (world.count<LogBox>() > 0) return;

  // 1: the chat box, a column packed against its bottom edge.
  const engine::Entity box = spawn_panel_node(world, {4, 290, 281, 380}, 3, true, true, LogBox{}, engine::Pickable::ignore());
  {
    engine::Node n = *world.get<engine::Node>(box);
    n.flex_direction = engine::FlexDirection::Column;
    // Packing against the end keeps the newest rows at the bottom; rows that do not fit run out
    // over the top edge, where the clip hides them.
    n.justify_content = engine::JustifyContent::FlexEnd;
    n.overflow = engine::Overflow::clip();
    world.insert(box, n);
  }
  // 2..5: the frame parts, shown in frame mode only.
  spawn_panel_node(world, {0, 290, 281, 383}, 2, false, true, FramePart{FramePart::Kind::Back, 0},
                   engine::BackgroundColor{panel_rgba(0, 0, 0, 153)}, engine::Pickable::ignore());
  // Seventeen track pieces: 0 is the top end, 16 the bottom end and 1..15 the middle. All start
  // with the same rect, so only the index in FramePart tells them apart.
  for (std::uint8_t i = 0; i <= 16; ++i) {
    const std::string_view file = i == 0 ? "newui_scrollbar_up.OZT" : i == 16 ? "newui_scrollbar_down.OZT" : "newui_scrollbar_m.OZT";
    spawn_panel_node(world, {270, 290, 277, 293}, 3, false, true, FramePart{FramePart::Kind::Track, i},
                     panel_picture(world, file), engine::Pickable::ignore());
  }
  spawn_panel_node(world, {266, 290, 281, 320}, 4, false, true, FramePart{FramePart::Kind::Thumb, 0},
                   panel_picture(world, "newui_scroll_on.OZT"), engine::Pickable::ignore());
  spawn_panel_node(world, {0, 280, 281, 290}, 3, false, true, FramePart{FramePart::Kind::Stretch, 0},
                   panel_picture(world, "newui_Scrollbar_stretch.OZJ"), engine::Pickable::ignore());

  // 6: the input background.
  spawn_panel_node(world, {0, 382, 281, 429}, 3, false, true, InputPart{}, phone::Line{},
                   panel_picture(world, "newui_chat_back.OZJ"), engine::Interaction::None, engine::FocusPolicy::Block);
  // 7: the ten buttons.
  for (std::uint32_t i = 0; i < kChatButtons; ++i) {
    const canvas::Virt rect{kButtonX[i], kButtonTop, kButtonX[i] + 27.0f, kButtonBottom};
    const engine::Entity b = spawn_panel_node(world, rect, 4, false, true, InputPart{}, ChatBtn{i}, engine::Button{});
    // Button 3 is still spawned, to keep the indices in step, but it has no picture and
    // press_chat_buttons passes over it.
    if (i == 3) continue;
    std::optional<engine::ImageRect> source;
    if (i == 8 || i == 9) source = art_rect(0, 0, 81, 78);
    world.insert(b, panel_picture(world, kButtonArt[i], source));
  }
  // 8: the tooltip.
  const engine::Entity tip = spawn_panel_node(world, {0, 368, 60, 381}, 40, false, true, BtnTip{},
                                              engine::BackgroundColor{panel_rgba(0, 0, 0, 180)}, engine::Pickable::ignore());
  // The text must be the tooltip's first child, because press_chat_buttons writes to the front of
  // its children.
  spawn_text_child(world, tip, "", panel_rgba(255, 255, 255));
  // 9..11: the whisper name box, its veil, the message box.
  const engine::Entity id = spawn_panel_node(world, {5, 413, 55, 427}, 4, false, true, InputPart{}, IdBox{}, engine::Pickable::ignore());
  spawn_field(world, id, panel_rgba(255, 200, 200, 200));
  // The veil is larger than the name box and one stack level above it, so it tints the name when
  // shown instead of hiding it: its alpha is 51 of 255, or 0.2.
  spawn_panel_node(world, {2, 410, 63, 427}, 5, false, true, InputPart{}, IdOff{},
                   engine::BackgroundColor{panel_rgba(128, 51, 51, 51)}, engine::Pickable::ignore());
  const engine::Entity msg =
      spawn_panel_node(world, {72, 413, 248, 427}, 4, false, true, InputPart{}, MsgBox{}, phone::Line{}, engine::Pickable::ignore());
  spawn_field(world, msg, panel_rgba(255, 255, 230, 210));
  // 12: the phone's close X.
  spawn_panel_node(world, {284, 388, 325, 422}, 4, false, true, CloseLine{}, engine::Button{},
                   panel_picture(world, "newui_exit_00.OZT", art_rect(0, 0, 108, 87)));
  // 13: the system box.
  spawn_system_box(world);
  // 14..18: the macro wait bar.
  const engine::Entity label = spawn_panel_node(world, {295, 392, 355, 404}, 3, false, false, MacroPart{0}, engine::Pickable::ignore());
  spawn_text_child(world, label, std::string(i18n::tr("chat.macro_time")), panel_rgba(255, 255, 255));
  spawn_panel_node(world, {296, 405, 350, 411}, 3, false, false, MacroPart{0}, engine::BackgroundColor{panel_rgba(0, 0, 0, 128)},
                   engine::Pickable::ignore());
  spawn_panel_node(world, {295, 404, 349, 410}, 3, false, false, MacroPart{0}, engine::BackgroundColor{panel_rgba(0, 51, 51)},
                   engine::Pickable::ignore());
  spawn_panel_node(world, {297, 406, 347, 408}, 3, false, false, MacroPart{0}, engine::BackgroundColor{panel_rgba(0, 50, 50)},
                   engine::Pickable::ignore());
  // Same rect as the dark bar before it; the number 1 in MacroPart is what sets this bar apart
  // from the other parts.
  spawn_panel_node(world, {297, 406, 347, 408}, 3, false, false, MacroPart{1}, engine::BackgroundColor{panel_rgba(0, 200, 50)},
                   engine::Pickable::ignore());
  // 19: the centre notice rows.
  spawn_centre_rows(world);
}

// Returns whether the press was taken. On false the caller neither marks the box dirty nor logs;
// this covers button 3 and, outside frame mode, buttons 8 and 9.
bool apply_button(std::uint32_t index, std::uint8_t& channel, bool& whispers_blocked, ChatLog& log) {
  switch (index) {
    case 0:
    case 1:
    case 2: channel = static_cast<std::uint8_t>(index); return true;
    case 4: whispers_blocked = !whispers_blocked; return true;
    case 5:
      log.notices_shown = !log.notices_shown;
      log.notices_dirty = true;
      return true;
    case 6: log.frame_hidden = !log.frame_hidden; return true;
    case 7: log.box_open = !log.box_open; return true;
    case 8:
      if (!log.box_open) return false;
      // Steps 3, 6, 9, 12, 15 and back to 3, which keeps page_rows in its range.
      log.page_rows = log.page_rows < 15 ? log.page_rows + 3 : 3;
      return true;
    case 9:
      if (!log.box_open) return false;
      // Steps 0.2, 0.4, 0.6, 0.8 and back to 0.2. The limit of 0.9 lies halfway between the last
      // valid step and the next, so float rounding in the sums cannot end the cycle early or late.
      log.box_opacity = log.box_opacity + 0.2f > 0.9f ? 0.2f : log.box_opacity + 0.2f;
      return true;
    default: return false;
  }
}

void press_chat_buttons(engine::World& world) {
  const auto* typing = world.get_resource<canvas::Typing>();
  // Buttons count only while the chat line is open. When it is closed, or there is no Typing
  // resource, both lists stay empty and the code below still runs to hide the tooltip.
  const bool open = typing && typing->chat_typing;
  std::optional<std::uint32_t> hovered;
  std::vector<std::uint32_t> pressed;
  if (open) {
    for (auto [e, button, interaction] : world.query<const ChatBtn, const engine::Interaction>()) {
      if (button.index == 3) continue;
      // Pressed counts as hovered too, so the tooltip does not vanish while the button is held
      // down.
      if (interaction == engine::Interaction::Hovered || interaction == engine::Interaction::Pressed) hovered = button.index;
    }
    // The Changed filter yields a press once. Without it a held button would toggle its setting on
    // every call.
    for (auto [e, button, interaction] : world.query<const ChatBtn, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
      if (interaction == engine::Interaction::Pressed && button.index != 3) pressed.push_back(button.index);
  }
  for (std::uint32_t index : pressed) {
    Chat& chat = world.resource_mut<Chat>();
    ChatLog& log = world.resource_mut<ChatLog>();
    if (!apply_button(index, chat.channel, chat.whispers_blocked, log)) continue;
    log.box_dirty = true;
    ORV_LOG(info, kLog, "chat: button {} -> channel {} blocked {} system {} log {} frame {} rows {} alpha {:.1f}", index,
            chat.channel, chat.whispers_blocked, log.notices_shown, !log.frame_hidden, log.box_open, log.page_rows,
            log.box_opacity);
  }

  // Read after the presses, so the tooltip follows a frame mode switched in this same call.
  const ChatLog* log = world.get_resource<ChatLog>();
  const bool box_open = log && log->box_open;
  std::vector<engine::Entity> tips;
  // The entities are gathered first because the next loop writes components, which should not
  // happen while the query is being walked.
  for (auto [e] : world.query<>(engine::With<BtnTip>{})) tips.push_back(e);
  for (const engine::Entity e : tips) {
    // Buttons 8 and 9 show a tip only in frame mode, the same condition under which apply_button
    // accepts them.
    const bool shown = hovered && !((*hovered == 8 || *hovered == 9) && !box_open);
    engine::Node n = *world.get<engine::Node>(e);
    n.display = shown ? engine::Display::Flex : engine::Display::None;
    // Writes only on a difference, so an unchanged tooltip does not count as changed each frame.
    world.set_if_neq(e, n);
    if (!shown) continue;
    // A tip number of 0 means no text; the tooltip then shrinks to its 6 units of padding.
    const std::string text = kButtonTips[*hovered] ? item_info::game_text(kButtonTips[*hovered]) : std::string();
    world.set_if_neq(e, tooltip_rect(*hovered, text));
    if (const engine::Children* children = world.get<engine::Children>(e); children && !children->empty())
      world.set_if_neq(children->entities.front(), engine::Text{text});
  }
}

}  // namespace orv::chat
