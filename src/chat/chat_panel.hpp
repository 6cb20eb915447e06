#pragma once
// The classic chat panel at the bottom left of the canvas, above the main bar: the chat box with
// its frame parts, the input row (background, ten buttons, whisper name box with its veil, message
// box), the buttons' tooltip, the phone's close X, the system box, the macro wait bar and the six
// centre notice rows. Spawned once; the chat systems keep the nodes in step.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::chat {

// The chat box container; its children are the line nodes.
struct LogBox {};
// The box's frame: the background, the 17 scroll-bar track pieces, the thumb, the stretch bar.
struct FramePart {
  enum class Kind : std::uint8_t { Back, Track, Thumb, Stretch };
  Kind kind = Kind::Back;
  std::uint8_t piece = 0;  // Track: 0..16
};
// Every node of the input row.
struct InputPart {};
struct IdBox {};
struct IdOff {};
struct MsgBox {};
struct ChatBtn {
  std::uint32_t index = 0;
};
struct BtnTip {};
struct CloseLine {};
// 0: the label, shadow, frame and track of the macro wait bar; 1: its fill.
struct MacroPart {
  std::uint8_t kind = 0;
};
// A line node of the chat box.
struct LogLine {
  std::string sender;
  std::optional<engine::Color> name_colour;
  ChatKind kind = ChatKind::Normal;
};

inline constexpr std::size_t kChatButtons = 10;
inline constexpr std::array<float, kChatButtons> kButtonX = {0, 27, 54, 81, 114, 141, 168, 201, 228, 255};
inline constexpr float kButtonTop = 382.0f, kButtonBottom = 408.0f;
inline constexpr float kPageCycleMax = 15.0f;

// The tooltip game text of each button (0: none).
inline constexpr std::array<std::uint32_t, kChatButtons> kButtonTips = {1681, 1682, 1683, 0, 1684, 1685, 750, 1686, 751, 752};

// Whether button i is lit for the chat line and log as they stand.
struct ButtonState {
  std::uint8_t channel = 0;
  bool whispers_blocked = false;
  bool notices_shown = true;
  bool frame_hidden = false;
  bool box_open = false;
};
bool button_lit(std::uint32_t index, const ButtonState& s);

// The tooltip's canvas rectangle for button i with the given text: 5 units a character plus 6
// wide, centred over the button, never left of 0.
canvas::Virt tooltip_rect(std::uint32_t index, std::string_view text);

// Spawns the panel's nodes once (start-up).
void spawn_chat_panel(engine::World& world);

// Each frame in the world: the buttons' presses while the line is open, and the tooltip.
void press_chat_buttons(engine::World& world);

// Applies a press of button i to the chat line and log; false when the button does nothing now.
bool apply_button(std::uint32_t index, std::uint8_t& channel, bool& whispers_blocked, ChatLog& log);

}  // namespace orv::chat
