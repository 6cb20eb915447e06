#pragma once
// The one record of how a model part looks: item looks (level glow, recipes, excellent and
// ancient shine, loose-item textures) and figure looks (the monster table) fill the same
// LookSpec, and the model builders and the per-frame look system read it. Its lists are views of
// constant tables, so a look is a cheap value to copy and building one allocates nothing.
//
// It lives with the data formats because the monster table fills these records and the assets
// library (which itself reads the monster tables) builds from them.
#include "orv/bytes/byte_lists.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv {

using Rgb = std::array<float, 3>;
using Rgba = std::array<float, 4>;

// A signed mesh selector that stands for every mesh (the byte 254 read unsigned).
inline constexpr std::int8_t kEveryMesh = -2;

constexpr bool selects_mesh(std::int8_t selector, std::size_t mesh) {
  return selector == kEveryMesh || (selector >= 0 && static_cast<std::size_t>(selector) == mesh);
}

// How a shine layer is drawn: its texture-coordinate mapping, colour curve and treatment. The
// numbers are stored as selectors, so the order is fixed.
enum class ShineStyle : std::uint32_t {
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
  Shell = 13,  // carries a scale (ShineLayer::scale)
};

constexpr std::string_view shine_style_name(ShineStyle style) {
  constexpr std::array<std::string_view, 14> names{"Chrome", "Pulse",   "Metal",     "Shiny02", "Gild",
                                                   "Chrome2", "Flat",   "Added",     "Breathe", "LitChrome",
                                                   "Chrome4", "Opaque", "Color",     "Shell"};
  const auto n = static_cast<std::uint32_t>(style);
  return n < names.size() ? names[n] : std::string_view("Unknown");
}

// One extra rendering of a mesh (or of every mesh) in a style, colour and optional texture.
struct ShineLayer {
  ShineStyle style = ShineStyle::Chrome;
  float scale = 0.0f;                       // Shell: scale about each bone's origin; else unused
  std::optional<std::string_view> texture;  // relative to the game-data folder; none: the style's own
  Rgb colour{1.0f, 1.0f, 1.0f};
  std::optional<std::uint8_t> mesh;  // none: every mesh
};

// A texture-coordinate mode, read as a shine pass. Kinds 0 to 5 animate the mesh's own
// coordinates ("step" passes with a layer, a wave and a colour mode); 6 to 12 are the fixed
// passes of an item's level, excellent and ancient shine and a single-mesh colour; 13 is a layer.
enum class UvKind : std::uint8_t {
  Still = 0,    // own coordinate
  Scroll = 1,   // + frac(t * speed)
  Slide = 2,    // + (t mod period) * rate + offset
  Stepped = 3,  // quarter steps along one axis
  Jitter = 4,   // random tenths every 40 ms
  Sway = 5,     // u + |sin(t * frequency)|
  Plus7 = 6,
  Plus9 = 7,
  Plus11 = 8,
  Plus13 = 9,
  Excellent = 10,
  Ancient = 11,
  MeshColour = 12,
  Layer = 13,
};

constexpr bool is_step_pass(UvKind kind) { return static_cast<std::uint8_t>(kind) <= 5; }
// Kinds 0 to 5 (their base style) and 13 (its selector) carry a style; 6 to 12 none.
constexpr bool carries_style(UvKind kind) { return is_step_pass(kind) || kind == UvKind::Layer; }

// How a step pass takes the base colour: dimmed by level, white, or scaled to its brightest channel.
enum class ColourMode : std::uint8_t { Dimmed = 0, White = 1, Normalised = 2 };

// The motion fields of kinds 1 to 5 (times in milliseconds).
struct UvMotion {
  std::array<float, 2> speed{};   // Scroll
  float period = 0.0f;            // Slide, Stepped
  std::array<float, 2> rate{};    // Slide
  std::array<float, 2> offset{};  // Slide
  std::uint8_t axis = 0;          // Stepped: 0 = u, 1 = v
  float frequency = 0.0f;         // Sway
};

// Strength of a step pass: max(0, base + amplitude * w), w = sin(t * speed) (its absolute value
// when `absolute`).
struct Wave {
  float speed = 0.0f;
  float amplitude = 0.0f;
  float base = 1.0f;
  bool absolute = false;
};

struct UvMode {
  UvKind kind = UvKind::Layer;
  ShineLayer layer{};  // kinds 0-5: the base style and layer; 13: the layer
  UvMotion motion{};   // kinds 1-5
  Wave wave{};         // kinds 0-5
  ColourMode colour_mode = ColourMode::Dimmed;  // kinds 0-5
  bool depth_biased = false;  // kinds 0-5: drawn with the depth-biased copy of its material
};

constexpr UvMode fixed_pass(UvKind kind) { return UvMode{.kind = kind}; }
constexpr UvMode layer_pass(const ShineLayer& layer) { return UvMode{.kind = UvKind::Layer, .layer = layer}; }

// How one mesh of a model is drawn. (Also known as the mesh kind: 1 glow, 3 chrome.)
enum class TextureRule : std::uint8_t { Plain = 0, Glow = 1, Hidden = 2, Shiny = 3 };
using MeshKind = TextureRule;

// The texture family of a pass, which is also how its texture is sampled. Other names of the same
// values: OwnTexture = Own, Chrome = LinearRepeat, Shiny = LinearClamp, BrightChrome = NearestClamp.
enum class TextureSampling : std::uint8_t { Own = 0, LinearRepeat = 1, LinearClamp = 2, NearestClamp = 3 };
using PassClass = TextureSampling;

constexpr std::string_view sampling_name(TextureSampling s) {
  switch (s) {
    case TextureSampling::Own: return "Own";
    case TextureSampling::LinearRepeat: return "LinearRepeat";
    case TextureSampling::LinearClamp: return "LinearClamp";
    case TextureSampling::NearestClamp: return "NearestClamp";
  }
  return "Own";
}

// Which meshes a level pass covers: every mesh, the listed ones, or every mesh but one (a mesh
// number as the filter's byte; see covers_mesh).
using MeshChoice = data::ByteFilter;
// A mesh past 255 has no byte number: only a list leaves it out.
inline bool covers_mesh(const MeshChoice& choice, std::size_t mesh) {
  if (mesh > 0xFF) return choice.form != MeshChoice::Form::OneOf;
  return data::byte_filter_passes(choice, static_cast<std::uint8_t>(mesh));
}

enum class GlowLevelMode : std::uint8_t { ItemLevel = 0, Fixed = 1, Table = 2 };

// An item kind's entry of the item look table (filled by the actors' table; see set_item_look_source).
struct LookRule {
  std::optional<std::string_view> look_id;    // camelCase: an item id or a render-rule word
  std::optional<std::string_view> kind_word;  // "potion", "fruits", "fiendsEye", ...
  std::span<const std::uint8_t> no_plain_shine;  // meshes that take no plain shine passes
  MeshChoice level_meshes;                       // Plus7, Plus9
  MeshChoice bright_meshes;                      // Plus11, Plus13, Ancient
  Rgb level_colour{};    // A: Plus7, Plus9
  Rgb bright_colour{};   // B: multiplies Plus11, Plus13
  Rgb ancient_colour{};  // C: Ancient
  GlowLevelMode glow_mode = GlowLevelMode::ItemLevel;
  std::uint8_t fixed_level = 0;
  std::array<std::uint8_t, 16> level_table{};
  std::optional<std::uint8_t> excellent_mesh;        // the excellent shine covers only this mesh
  std::optional<std::uint8_t> excellent_loose_mesh;  // ... or this one while the item lies loose
  bool white_bright = false;  // Plus11 and Plus13 drawn white
  bool excellent_glow = false;
};

// A recipe's tint: none, one factor, or a colour (which also turns level dimming off).
struct RecipeTint {
  enum class Kind : std::uint8_t { None, Factor, Colour };
  Kind kind = Kind::None;
  float factor = 1.0f;
  Rgb colour{1.0f, 1.0f, 1.0f};
};

struct MeshAlpha {
  std::int8_t mesh = kEveryMesh;  // selector
  float alpha = 1.0f;
};

// A static look recipe (by look id), or the special look row of a built model (blades, riders).
struct LookRecipe {
  RecipeTint tint{};
  std::span<const std::uint8_t> hidden_meshes{};
  std::span<const std::uint8_t> shiny_meshes{};  // drawn with the shiny (chrome) material
  std::span<const UvMode> passes{};
  std::span<const MeshAlpha> mesh_alpha{};
};
using ItemLookRow = LookRecipe;

struct MeshLight {
  std::uint8_t mesh = 0;
  Rgb colour{};
};

struct TextureOverride {
  std::int8_t mesh = kEveryMesh;  // selector
  std::string_view path;          // relative to the game-data folder
};

struct TextureScroll {
  std::uint8_t mesh = 0;
  float u = 0.0f;  // per millisecond
  float v = 0.0f;
};

struct LookSine {
  float amplitude = 0.0f;
  float offset = 0.0f;
};

struct MeshColour {
  std::uint8_t mesh = 0;
  Rgb colour{};
};

struct ItemKind {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  friend constexpr bool operator==(const ItemKind&, const ItemKind&) = default;
};

// A fixed item render rule a figure may carry (monster class 236): two colours and the row byte
// that a held item's glow flag controls.
struct FigureItemRule {
  Rgba first_colour{};
  Rgba second_colour{};
  std::uint8_t glow_switch = 0;
};

// Settings only figures (the monster table) give; the builders may honour or ignore them.
struct FigureSettings {
  bool rising = false;           // the glowing mesh rises while the figure attacks
  bool extra_flag = false;       // one more flag of classes 25 and 204
  bool special_effects = false;  // class 367's list of special effects
  std::optional<FigureItemRule> item_rule;
};

struct LookSpec {
  std::optional<float> strength;    // fixed shine strength
  std::optional<float> wave_speed;  // of the sine strength; 0.001 when absent
  std::optional<float> brightness;  // multiplies the colours of plain-style layers
  std::optional<Rgb> tint;          // multiplies the colours of plain-style layers
  std::optional<LookRule> rule;
  std::span<const ShineLayer> layers{};
  std::span<const MeshLight> mesh_entries{};  // own light of a mesh; kept under mesh_filter
  std::span<const TextureOverride> texture_overrides{};
  const LookRecipe* recipe = nullptr;  // a static recipe
  std::optional<MeshColour> mesh_colour;
  std::optional<LookSine> sine;
  std::optional<ItemKind> item;
  std::optional<std::int8_t> only_mesh;    // the glowing mesh (kEveryMesh: all)
  std::optional<std::int8_t> mesh_filter;  // hidden unless listed in mesh_entries (kEveryMesh: all)
  bool excellent_glow = false;
  bool ancient = false;
  bool dim = false;
  bool flicker = false;
  std::uint8_t glow_level = 0;
  std::optional<Rgb> light;  // the model's base light (first part only)
  bool flat = false;         // coloured without per-corner shading
  bool action_glow = false;  // glow meshes shine only in actions 3 and 4
  std::optional<TextureScroll> scroll;  // a (0, 0) speed still counts as a scroll
  float glow_offset = 0.0f;
  FigureSettings figure{};
};

}  // namespace orv
