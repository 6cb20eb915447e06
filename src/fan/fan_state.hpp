#pragma once
// The fan quick menu's resources, messages and node components.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::fan {

inline constexpr float kOpenSecs = 0.235f;
inline constexpr std::uint8_t kKeyTarget = 0;
inline constexpr std::uint8_t kRowTarget = 1;

// (x0, y0, x1, y1) in logical window units.
struct Box {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  friend bool operator==(const Box&, const Box&) = default;
};

struct Point {
  float x = 0.0f, y = 0.0f;
  friend bool operator==(const Point&, const Point&) = default;
};

// One thing a lift can choose: a key (kind 0, id its FanKey) or a row (kind 1, id its ChatRow).
struct FanTarget {
  float x = 0.0f, y = 0.0f;
  std::uint8_t kind = kKeyTarget;
  std::uint8_t id = 0;
  float radius = 0.0f;  // 0 for rows
  friend bool operator==(const FanTarget&, const FanTarget&) = default;
};

struct KeyPoint {
  float x = 0.0f, y = 0.0f, radius = 0.0f, angle = 0.0f;  // angle in degrees
  friend bool operator==(const KeyPoint&, const KeyPoint&) = default;
};

// What the layout is computed from: when all equal, the cached layout serves again.
struct LayoutInputs {
  float scale = 1.0f;
  Box fan_key;
  Box chat_key;
  float width = 0.0f, height = 0.0f;
  std::array<float, 4> insets{};  // side, top, side with the extra shift, bottom
  bool column = false;
  friend bool operator==(const LayoutInputs&, const LayoutInputs&) = default;
};

struct FanLayout {
  std::vector<KeyPoint> keys;
  std::vector<Box> labels;
  Point arc_centre;
  float arc_radius = 0.0f;
  LayoutInputs inputs;
  friend bool operator==(const FanLayout&, const FanLayout&) = default;
};

struct Fan {
  std::vector<FanTarget> targets;
  Point arc_centre;
  float arc_radius = 0.0f;
  std::vector<float> key_angles;  // empty in the column layout
  std::optional<FanLayout> layout;
  std::uint64_t script_step = 0;
  Point origin;
  float key_radius = 0.0f;
  float progress = 0.0f;  // seconds of opening done, 0 .. kOpenSecs
  bool open = false;
  bool rows_open = false;
  bool release_armed = false;
  bool armed = false;
  bool fold_pending = false;
};

// The picture and highlight of the fan's own key: "more", "look", "party" or "trade".
struct Face {
  std::string_view name;
  bool lit = false;
  friend bool operator==(const Face&, const Face&) = default;
};

// Messages. Press: 0 the fan's key, 1 the chat key. Held and Lifted: a finger held still or
// lifted at a point. Do: a choice, kind 0 a key (value a FanKey) or 1 a row (value a ChatRow).
struct Press {
  std::uint8_t key = 0;
};
struct Held {
  float x = 0.0f, y = 0.0f;
};
struct Lifted {
  float x = 0.0f, y = 0.0f;
};
struct Do {
  std::uint8_t kind = kKeyTarget;
  std::uint8_t value = 0;
};

// Node components; every fan node carries FanNode.
struct FanNode {};
struct FanKeyButton {
  std::size_t index = 0;
};
struct FanKeyLabel {
  std::size_t index = 0;
};
struct FanRowButton {
  std::size_t index = 0;
};

}  // namespace orv::fan
