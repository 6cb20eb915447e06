#pragma once
// The look of a figure beyond its model files: a colour over the whole model, glowing, hidden and
// self-lit meshes, texture swaps and slides, and extra passes that lay a chrome or shine texture
// over the model. Monster looks fill it from a built-in table; the model builders draw any figure
// from it. Every list is a view of constant data, so a look is a cheap value to copy.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv::monsters {

using Rgb = std::array<float, 3>;
using Rgba = std::array<float, 4>;

// A mesh number that stands for every mesh of the model.
inline constexpr std::uint8_t kEveryMesh = 254;

enum class PassKind : std::uint32_t {
  Chrome = 0,
  Pulse = 1,
  Metal = 2,
  Shiny02 = 3,
  Gild = 4,
  Chrome2 = 5,
  Flat = 6,
  Added = 7,
  Breathe = 8,
  LitChrome = 9,
  Chrome4 = 10,
  Opaque = 11,
  Color = 12,
  Shell = 13,
};

// "Chrome", "Pulse", ... as the kinds are written in log lines.
std::string_view pass_kind_name(PassKind kind);

// Where a pass kind takes its texture from.
struct PassTexture {
  enum class Source : std::uint8_t { Fixed, None, MeshOwn };
  Source source = Source::None;
  std::string_view path;  // for Fixed, relative to the game-data folder
};
PassTexture pass_kind_texture(PassKind kind);

struct LookPass {
  PassKind kind = PassKind::Chrome;
  float param = 0.0f;
  std::optional<std::string_view> texture;  // replaces the kind's texture
  Rgb colour{1.0f, 1.0f, 1.0f};
  std::optional<std::uint8_t> mesh;         // none: every mesh
};

struct MeshLight {
  std::uint8_t mesh = 0;
  Rgb colour{};
};

struct TextureSwap {
  std::uint8_t mesh = 0;  // kEveryMesh: all of them
  std::string_view texture;
};

struct TextureScroll {
  std::uint8_t mesh = 0;
  float u = 0.0f;  // speed along u
  float v = 0.0f;  // speed along v
};

struct LookPulse {
  float amplitude = 0.0f;
  float base = 0.0f;
};

// A fixed item render rule a figure may carry (class 236): two colours and the row byte that a
// held item's glow flag controls.
struct LookItemRule {
  Rgba first_colour{};
  Rgba second_colour{};
  std::uint8_t glow_switch = 0;
};

struct ModelLook {
  std::optional<std::uint8_t> blend_mesh;  // drawn additively; kEveryMesh for all
  float blend_strength = 1.0f;
  bool flickering = false;
  bool rising = false;                     // the blend mesh rises while attacking
  std::optional<Rgb> tint;
  std::optional<TextureScroll> scroll;     // a (0, 0) speed still counts as a scroll
  std::span<const LookPass> passes;
  std::span<const MeshLight> own_light;
  std::optional<std::uint8_t> hidden_mesh;  // kEveryMesh hides the figure; own_light wins over it
  std::span<const TextureSwap> texture_swaps;
  std::optional<LookPulse> pulse;
  std::optional<float> pulse_speed;         // default 0.001 per millisecond when absent

  // Settings whose drawing the model builders may honour or ignore: one more flag of classes 25
  // and 204, the fixed item rule and level of class 236, the special-effect list of class 367.
  bool extra_flag = false;
  std::optional<LookItemRule> item_rule;
  std::optional<std::uint8_t> item_level;
  bool special_effects = false;
};

// Whether mesh m is drawn at all: not hidden, or hidden but listed in its own light.
bool look_draws_mesh(const ModelLook& look, std::uint8_t mesh);

// Strength of the look's glow at t milliseconds of the animation clock: the flicker steps when
// flickering, else the pulse when there is one, else blend_strength when there is a blend mesh;
// nothing for a look without a glow.
std::optional<float> look_glow_strength(const ModelLook& look, float t_ms);

}  // namespace orv::monsters
