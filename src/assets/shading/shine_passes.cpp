/*
 * Turns a look into a list of shine passes and answers, for each pass, which meshes it covers,
 * which texture and sampling it uses and what colour it has at a given time. build_shine_passes
 * makes the list; its entries then go through pass_applies, pass_texture, pass_texture_class and
 * shine_params, which switch on the pass kind. Level, excellent and ancient kinds have fixed
 * answers, while layer and step passes take theirs from the ShineLayer they carry. No animation
 * state is kept: colours and strengths depend only on the arguments, with time in milliseconds.
 */
#include "assets/shading/shine_passes.hpp"

#include "assets/shading/rgb_ops.hpp"
#include "assets/models/mesh_list.hpp"
#include "assets/shading/texture_names.hpp"
#include "paths/folders.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::assets {

namespace {

using S = ShineStyle;


// t / 40 as an unsigned 32-bit step count: below 0 (or not a number) 0, beyond the range the largest.
std::uint32_t step_count_40ms(float t) {
  const double q = static_cast<double>(t) / 40.0;
  // The negated test also catches a value that is not a number, and the next line the values too
  // large to convert. From 80 ms up to 120 ms the count is 2.
  if (!(q > 0.0)) return 0;
  if (q >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(q);
}

// Styles that pass_applies keeps off meshes whose texture name has the n suffix.
bool is_chrome_like(ShineStyle y) {
  switch (y) {
    case S::Chrome:
    case S::Pulse:
    case S::Metal:
    case S::Shiny02:
    case S::Gild:
    case S::Chrome2:
    case S::LitChrome:
    case S::Chrome4: return true;
    default: return false;
  }
}

// For step passes, these styles override both the n suffix and the rule's no_plain_shine list.
bool lights_own_colour(ShineStyle y) { return y == S::Added || y == S::Opaque || y == S::Color; }

// A layer that names no mesh is never refused here, so it may cover them all.
bool names_other_mesh(const ShineLayer& layer, std::size_t mesh) { return layer.mesh && *layer.mesh != mesh; }

TextureSampling layer_class(const ShineLayer& layer) {
  constexpr TextureSampling O = TextureSampling::Own, C = TextureSampling::LinearRepeat,
                            Y = TextureSampling::LinearClamp, B = TextureSampling::NearestClamp;
  // Both tables are indexed by the numeric value of ShineStyle, so adding or reordering styles
  // means changing them too. Values past 13 use the last entry.
  constexpr std::array<TextureSampling, 14> textured{C, C, Y, Y, C, B, C, C, C, C, B, C, C, O};
  constexpr std::array<TextureSampling, 14> untextured{C, C, Y, Y, C, B, C, O, O, C, B, O, C, O};
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(layer.style), 13);
  return layer.texture ? textured[n] : untextured[n];
}

std::filesystem::path layer_texture(const ShineLayer& layer, const std::filesystem::path& folder,
                                    std::string_view texture_name, const std::filesystem::path& data) {
  // A texture set on the layer wins over its style; the style picks one only when none is set.
  if (layer.texture) return data / std::string(*layer.texture);
  switch (layer.style) {
    case S::Metal: return effect_texture_path(data, "Shiny01.OZJ");
    case S::Shiny02: return effect_texture_path(data, "Shiny02.OZJ");
    case S::Chrome2:
    case S::Chrome4: return effect_texture_path(data, "Chrome02.OZJ");
    case S::Flat:
    // This marker is returned bare, without the data folder, so that it still compares equal to
    // kUntexturedPath.
    case S::Color: return std::filesystem::path(std::string(kUntexturedPath));
    case S::Added:
    case S::Breathe:
    case S::Opaque:
    case S::Shell: return texture_path_for_model(folder, texture_name);
    case S::Chrome:
    case S::Pulse:
    case S::Gild:
    case S::LitChrome: return effect_texture_path(data, "Chrome01.OZJ");
  }
  return effect_texture_path(data, "Chrome01.OZJ");
}

Rgb layer_colour(const ShineLayer& layer, const LookSpec& spec, const Rgb& c, float t) {
  const Rgb& l = layer.colour;
  // Restarts every 10 seconds, which keeps the sine's argument for Pulse and Shell below 10;
  // Breathe runs on the unwrapped time.
  const float u = std::fmod(t, 10000.0f);
  switch (layer.style) {
    // Swings between 0.3 and 1.0 of the layer's colour and ignores the base light. Breathe below
    // stays between 0.2 and 0.8 and Shell between 0.3 and 0.6, both times the base light.
    case S::Pulse: return mul(l, (std::sin(0.001f * u) + 1.0f) * 0.35f + 0.3f);
    case S::Added:
    case S::LitChrome:
    case S::Opaque:
    case S::Color: return mul(l, c);
    case S::Breathe: return mul(mul(l, c), 0.3f * std::sin(0.002f * t) + 0.5f);
    case S::Shell: return mul(mul(l, c), 0.15f * std::sin(-0.001f * u) + 0.45f);
    default: break;
  }
  // The remaining styles ignore the base light c, so they shine equally in dark and bright places;
  // a missing brightness or tint counts as 1.
  return mul(mul(l, spec.brightness.value_or(1.0f)), spec.tint.value_or(Rgb{1.0f, 1.0f, 1.0f}));
}

}  // namespace

std::string shine_style_text(ShineStyle style, float scale) {
  std::string text(shine_style_name(style));
  if (style != S::Shell) return text;
  std::string number = fmt::format("{}", scale);
  // Looking for e and n as well as the point keeps exponents, inf and nan from gaining a ".0".
  if (number.find_first_of(".eEn") == std::string::npos) number += ".0";
  return text + "(" + number + ")";
}

std::vector<UvMode> build_shine_passes(const LookSpec& spec) {
  // A mesh colour replaces the whole list: layers, level passes and recipe passes are all left
  // out.
  if (spec.mesh_colour) return {fixed_pass(UvKind::MeshColour)};
  std::vector<UvMode> passes;
  for (const ShineLayer& layer : spec.layers) passes.push_back(layer_pass(layer));
  if (spec.rule) {
    const std::uint8_t g = spec.glow_level;
    auto add = [&](std::initializer_list<UvKind> kinds) {
      for (UvKind k : kinds) passes.push_back(fixed_pass(k));
    };
    // Levels below 7 or above 15 add nothing. Order matters, as the list is the drawing order:
    // level 10 gives Plus7 then Plus9, while level 13 gives Plus13, Plus9, Plus7.
    if (g == 7 || g == 8) add({UvKind::Plus7});
    else if (g == 9 || g == 10) add({UvKind::Plus7, UvKind::Plus9});
    else if (g == 11 || g == 12) add({UvKind::Plus11, UvKind::Plus9, UvKind::Plus7});
    else if (g >= 13 && g <= 15) add({UvKind::Plus13, UvKind::Plus9, UvKind::Plus7});
    // Excellent outranks ancient: a look with both gets only the excellent pass. Without a rule
    // neither is added.
    if (spec.excellent_glow) add({UvKind::Excellent});
    else if (spec.ancient) add({UvKind::Ancient});
  }
  if (spec.recipe) passes.insert(passes.end(), spec.recipe->passes.begin(), spec.recipe->passes.end());
  return passes;
}

bool pass_applies(const UvMode& pass, const LookSpec& spec, std::size_t mesh, std::string_view texture_name,
                  bool loose) {
  const TexNameFlags f = texture_name_flags(texture_name);
  if (pass.kind == UvKind::Layer) {
    const ShineStyle y = pass.layer.style;
    // Matters to Flat layers only, which skip the meshes chosen by only_mesh and those with a .tga
    // texture.
    const bool e = (spec.only_mesh && selects_mesh(*spec.only_mesh, mesh)) || ends_with_tga(texture_name);
    if (names_other_mesh(pass.layer, mesh)) return false;
    if (is_chrome_like(y) && f.suffix_n) return false;
    return !(y == S::Flat && e);
  }
  if (pass.kind == UvKind::MeshColour) return spec.mesh_colour && spec.mesh_colour->mesh == mesh;
  // The common test of level, ancient and step passes. Layer passes have returned before it and
  // Excellent doesn't consult it.
  bool eligible = !f.suffix_n && !(spec.rule && mesh_listed(spec.rule->no_plain_shine, mesh));
  if (is_step_pass(pass.kind)) {
    // The override lifts eligible only; a layer bound to another mesh or a hidden texture still
    // refuses the pass.
    if (lights_own_colour(pass.layer.style)) eligible = true;
    if (names_other_mesh(pass.layer, mesh)) return false;
    return eligible && !f.hidden;
  }
  if (!spec.rule) return false;
  const LookRule& rule = *spec.rule;
  switch (pass.kind) {
    case UvKind::Plus7:
    case UvKind::Plus9: return eligible && covers_mesh(rule.level_meshes, mesh);
    case UvKind::Plus11:
    case UvKind::Plus13:
    case UvKind::Ancient: return eligible && covers_mesh(rule.bright_meshes, mesh);
    case UvKind::Excellent: {
      // The loose mesh takes precedence over excellent_mesh, and either one limits the glow to a
      // single mesh, whatever its texture name. Only when neither applies does it cover all meshes
      // that aren't hidden.
      const bool loose_limit = loose && rule.excellent_loose_mesh.has_value();
      if (loose_limit) return *rule.excellent_loose_mesh == mesh;
      if (rule.excellent_mesh) return *rule.excellent_mesh == mesh;
      return !f.hidden;
    }
    default: return false;
  }
}

TextureSampling pass_texture_class(const UvMode& pass) {
  switch (pass.kind) {
    case UvKind::Plus7:
    case UvKind::MeshColour: return TextureSampling::LinearRepeat;
    case UvKind::Plus9: return TextureSampling::LinearClamp;
    case UvKind::Plus11:
    case UvKind::Plus13:
    case UvKind::Ancient: return TextureSampling::NearestClamp;
    case UvKind::Excellent: return TextureSampling::Own;
    case UvKind::Layer: return layer_class(pass.layer);
    default: break;
  }
  // Step passes alone get here. Their texture path is searched for these words, case-sensitively,
  // before the style table is asked, so a path containing "Chrome06" gets NearestClamp whatever
  // its style.
  if (pass.layer.texture) {
    const std::string_view t = *pass.layer.texture;
    const auto has = [&](std::string_view word) { return t.find(word) != std::string_view::npos; };
    if (has("Chrome06") || has("Chrome07") || has("energy01")) return TextureSampling::NearestClamp;
    if (has("soketmagic")) return TextureSampling::LinearClamp;
  }
  return layer_class(pass.layer);
}

std::filesystem::path pass_texture(const UvMode& pass, const std::filesystem::path& folder,
                                   std::string_view texture_name) {
  return pass_texture(pass, folder, texture_name, paths::data_dir());
}

std::filesystem::path pass_texture(const UvMode& pass, const std::filesystem::path& folder,
                                   std::string_view texture_name, const std::filesystem::path& data) {
  switch (pass.kind) {
    case UvKind::Plus7:
    case UvKind::MeshColour: return effect_texture_path(data, "Chrome01.OZJ");
    case UvKind::Plus9: return effect_texture_path(data, "Shiny01.OZJ");
    case UvKind::Plus11:
    case UvKind::Plus13:
    case UvKind::Ancient: return effect_texture_path(data, "Chrome02.OZJ");
    case UvKind::Excellent: return texture_path_for_model(folder, texture_name);
    // Layer and step passes both end here, as both carry a ShineLayer.
    default: return layer_texture(pass.layer, folder, texture_name, data);
  }
}

Rgb level_dimming(const LookSpec& spec, float t) {
  const Rgb white{1.0f, 1.0f, 1.0f};
  if (!spec.rule) return white;
  // A recipe colour replaces the model's colour outright, so it isn't dimmed by level either.
  if (spec.recipe && spec.recipe->tint.kind == RecipeTint::Kind::Colour) return white;
  const std::uint8_t g = spec.glow_level;
  if (g < 3 || g > 15) return white;
  // Moves between 0.45 and 0.75. At 0.6, levels 3 and 4 give a reddish 0.6, 0.36, 0.36 and levels
  // 5 and 6 a bluish 0.3, 0.42, 0.6; higher levels don't pulse.
  const float x = 0.15f * std::sin(0.004f * t) + 0.6f;
  if (g <= 4) return {x, 0.6f * x, 0.6f * x};
  if (g <= 6) return {0.5f * x, 0.7f * x, x};
  if (g <= 8) return {0.8f, 0.8f, 0.8f};
  return {0.9f, 0.9f, 0.9f};
}

Rgb shine_params(const UvMode& pass, const LookSpec& spec, const Rgb& c, float t) {
  // Runs from 0 to 1 and carries Excellent from blue (0, 0, 1) to orange (1, 0.3, 0) and back.
  const float p1 = 0.5f * std::sin(0.002f * t) + 0.5f;
  // Peaks at 0.9; the sine's lowest part would reach -0.1 and is cut, so Ancient goes fully dark
  // for a moment in each cycle.
  const float p2 = std::max(0.0f, 0.5f * std::sin(0.001f * t) + 0.4f);
  const LookRule* rule = spec.rule ? &*spec.rule : nullptr;
  switch (pass.kind) {
    case UvKind::Plus7:
    case UvKind::Plus9: return rule ? rule->level_colour : Rgb{1.0f, 0.5f, 0.0f};
    case UvKind::Plus11:
    case UvKind::Plus13:
      if (!rule) return mul(c, 0.9f);
      // With white_bright the pass ignores the model light, and bright_colour is not used.
      return rule->white_bright ? Rgb{1.0f, 1.0f, 1.0f} : mul(mul(c, 0.9f), rule->bright_colour);
    case UvKind::Excellent: return {p1, 0.3f * p1, 1.0f - p1};
    case UvKind::Ancient: return mul(rule ? rule->ancient_colour : Rgb{0.1f, 0.6f, 1.0f}, p2);
    case UvKind::MeshColour: return spec.mesh_colour ? spec.mesh_colour->colour : Rgb{1.0f, 1.0f, 1.0f};
    case UvKind::Layer: return layer_colour(pass.layer, spec, c, t);
    default: break;
  }
  // Step passes.
  Rgb k{1.0f, 1.0f, 1.0f};
  switch (pass.colour_mode) {
    case ColourMode::Dimmed: k = mul(c, level_dimming(spec, t)); break;
    case ColourMode::White: break;
    // Scales the brightest channel to 1, keeping the hue but not the brightness: 0.5, 0.25, 0.25
    // becomes 1, 0.5, 0.5. With black light k stays white, which avoids a division by zero.
    case ColourMode::Normalised: {
      const Rgb d = mul(c, level_dimming(spec, t));
      const float top = std::max({d[0], d[1], d[2]});
      if (top > 0.0f) k = mul(d, 1.0f / top);
      break;
    }
  }
  float w = std::sin(t * pass.wave.speed);
  // Folding the negative half upwards makes the wave peak twice as often.
  if (pass.wave.absolute) w = std::fabs(w);
  // Cut at zero so that the pass never gets a negative factor: base 0.2 with amplitude 0.5 would
  // reach -0.3.
  const float v = std::max(0.0f, pass.wave.base + pass.wave.amplitude * w);
  return mul(mul(pass.layer.colour, k), v);
}

float shine_strength(const LookSpec& spec, float t) {
  // The first source present decides: flicker, sine, fixed strength, then the item table, with 1
  // for a look that has none of them.
  if (spec.flicker) {
    const std::uint32_t n = step_count_40ms(t);
    // A repeatable flicker that holds each value for 40 ms. Three bits of the product give 0 to 7,
    // hence strengths from 0.2 to 0.9: step 0 gives 0.2, step 1 gives (7 + 2) * 0.1 = 0.9, step 2
    // gives 0.8. Unsigned wrap-around is well defined, so long run times do no harm.
    return static_cast<float>((((n * 489905u) >> 16) & 7u) + 2u) * 0.1f;
  }
  if (spec.sine) {
    const float w = std::sin(t * spec.wave_speed.value_or(0.001f));
    return std::max(0.0f, w * spec.sine->amplitude + spec.sine->offset);
  }
  if (spec.strength) return *spec.strength;
  if (!spec.item) return 1.0f;
  const float s4 = std::sin(0.004f * t);
  // Ranges are 0.4 to 1.0, 0.6 to 1.0 and 0.7 to 1.1. The last can pass 1, so a caller has to
  // limit the result itself, as mesh_vertex_colours does.
  const float q1 = 0.3f * s4 + 0.7f, q2 = 0.2f * s4 + 0.8f, q3 = 0.2f * s4 + 0.9f;
  const std::uint8_t g = spec.item->group;
  const std::uint16_t i = spec.item->index;
  // Items without an entry leave the switch and get the constant 1 at the end.
  switch (g) {
    case 0:
      if (i == 10 || i == 14) return q1;
      break;
    case 2:
      if (i == 4) return q2;
      if (i == 6) return q1;
      break;
    case 3:
      if (i == 0) return q1;
      break;
    case 4:
      if (i == 6 || i == 13 || i == 14) return q1;
      if (i == 16) return q3;
      break;
    case 5:
      if (i == 6 || i == 11) return q1;
      if (i == 7) {
        // The multiplication scatters neighbouring steps, wrapping at 32 bits: steps 0, 1 and 2
        // give 0, 0.1 and 0.6. The result never reaches 1.
        const std::uint32_t h = step_count_40ms(t) * 0x9E3779B1u;
        return static_cast<float>(h % 10u) * 0.1f;
      }
      if (i == 8) return q3;
      break;
    case 6:
      if (i >= 11 && i <= 13) return q1;
      break;
    case 7:
    case 9:
      if (i == 24) return 0.4f * std::sin(0.001f * t) + 0.6f;
      break;
    case 12:
      // The raw wave runs from 0.1 to 2.1, so the cap holds it at full strength for more than half
      // of each cycle. Index 5 below moves between 0 and 0.5.
      if (i == 4) return std::min(1.0f, std::sin(0.001f * t) + 1.1f);
      if (i == 5) return (std::sin(0.001f * t) + 1.0f) * 0.25f;
      break;
    case 13:
      if (i == 0) return spec.dim ? 0.1f : 1.0f;
      break;
    default: break;
  }
  return 1.0f;
}

}  // namespace orv::assets
