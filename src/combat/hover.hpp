#pragma once
// The actor under the pointer, its outline and the mouse cursor's picture.
#include "engine/core/entity.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
struct CustomCursor;
}  // namespace engine

namespace orv::combat {

// ---- the pick (hover_pick.cpp)

struct PickBox {
  glm::vec3 low{0.0f};
  glm::vec3 high{0.0f};
};

// The pick box of an actor standing at `at` (map frame: x, y, height).
PickBox pick_box(glm::vec3 at, bool player_look);

// Slab test: the ray enters all three ranges before it leaves any, and leaves at or after its
// origin. A direction without a component on an axis hits only when the origin lies in that range.
bool ray_hits_box(glm::vec3 origin, glm::vec3 direction, const PickBox& box);

// Pre-update: Hovered from the cursor's ray (or, with ORV_HOVER set, from the window's centre).
void pick_hovered(engine::World& world);

// ---- the outline (hover_outline.cpp)

// Outline kind for the model builder: 2 gold in look-up mode, 0 players and monsters, 1 NPCs.
std::uint8_t outline_kind(bool look_up, bool player_look, bool monster);

void outline_hovered(engine::World& world);

// ---- cursor pictures (cursor_images.cpp)

inline constexpr std::uint32_t kCursorFrame = 32;  // animated cursors: 32 x 32 frames on a 64 x 64 sheet

// Top-left corner of an animated cursor's frame at a game-clock time: step floor(t * 10) mod 6.
glm::uvec2 cursor_frame_origin(float clock_seconds);

// The file name without a trailing "#45", and whether it had one.
std::pair<std::string_view, bool> split_turned_name(std::string_view file);

struct RgbaImage {
  std::vector<std::uint8_t> pixels;  // width * height * 4
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The rectangle at (x, y) of size w x h; pixels outside the source are transparent.
RgbaImage cut_rect(const RgbaImage& source, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h);

// The image turned 45 degrees clockwise about its centre onto a larger transparent square that
// holds all of it, sampled at pixel centres; `hotspot` (in the source) is moved with it.
RgbaImage turn_45(const RgbaImage& source, glm::uvec2& hotspot);

// The window cursor for a picture: the frame rectangle for animated cursors, turned for "#45".
engine::CustomCursor cursor_picture(const RgbaImage& image, bool animated, bool turned, float clock_seconds);

// ---- the cursor choice (cursor_choice.cpp)

struct CursorChoice {
  std::string file;
  bool animated = false;
  friend bool operator==(const CursorChoice&, const CursorChoice&) = default;
};

// What the cursor choice looks at, gathered from the world.
struct CursorFacts {
  bool over_ui = false;
  std::optional<std::string> override_file;
  bool actor_hovered = false;
  bool may_attack = false;   // the target rules allow the hovered actor and the hero is not on a safe tile
  bool talks = false;        // an NPC: neither monster flag nor player look, not class 750
  bool drop_hovered = false;
  bool left_held = false;
  std::optional<std::string> operate_file;
};
CursorChoice cursor_for(const CursorFacts& facts);

// Post-update while a map is loaded: sets the primary window's cursor picture.
void choose_cursor(engine::World& world);

}  // namespace orv::combat
