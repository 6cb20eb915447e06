#pragma once
// Shine passes: the extra copies of an item's meshes that make it shine (level chrome, excellent
// and ancient glows, recipe and figure layers), which meshes each covers, its texture, and its
// colour and strength over time.
#include "orv/models/look_spec.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv::assets {

// Drawn without texture.
inline constexpr std::string_view kUntexturedPath = "fx:untextured";

// A style as log lines write it: its name, and for Shell the scale in parentheses as the shortest
// decimal that reads back the same, whole numbers with ".0" ("Shell(1.2)", "Shell(1.0)").
std::string shine_style_text(ShineStyle style, float scale);

// The look's passes, in drawing order.
std::vector<UvMode> build_shine_passes(const LookSpec& spec);

// Whether the pass covers mesh m. `loose`: the item lies on the ground or shows in a window.
bool pass_applies(const UvMode& pass, const LookSpec& spec, std::size_t mesh, std::string_view texture_name,
                  bool loose);

TextureSampling pass_texture_class(const UvMode& pass);

// The pass's texture: an effect texture, a texture of the game data, the mesh's own texture
// (texture_path_for_model of the folder and stored name), or kUntexturedPath.
std::filesystem::path pass_texture(const UvMode& pass, const std::filesystem::path& folder,
                                   std::string_view texture_name);
std::filesystem::path pass_texture(const UvMode& pass, const std::filesystem::path& folder,
                                   std::string_view texture_name, const std::filesystem::path& data_folder);

// Level dimming of a look at t ms: white unless the look has a rule, its recipe's tint is not a
// colour and its glow level lies from 3 to 15.
Rgb level_dimming(const LookSpec& spec, float t_ms);

// The pass colour for base colour c at t ms (uncapped).
Rgb shine_params(const UvMode& pass, const LookSpec& spec, const Rgb& c, float t_ms);

// The look's glow strength at t ms.
float shine_strength(const LookSpec& spec, float t_ms);

}  // namespace orv::assets
