#pragma once
// The look of a figure is the assets module's LookSpec (one record for item and figure looks);
// these names keep the monster table's vocabulary. Figure look fields map onto it as: glowing
// (blend) mesh -> only_mesh, its strength -> strength, flickering -> flicker, pulse -> sine with
// pulse_speed -> wave_speed, the whole-figure colour -> light, passes -> layers, own light ->
// mesh_entries, hidden mesh -> mesh_filter, texture swaps -> texture_overrides, item level ->
// glow_level; rising and the unsettled settings of a few classes -> figure.
#include "assets/look_spec.hpp"

namespace orv::monsters {

using assets::Rgb;
using assets::Rgba;
using assets::kEveryMesh;
using ModelLook = assets::LookSpec;
using LookPass = assets::ShineLayer;
using PassKind = assets::ShineStyle;
using MeshLight = assets::MeshLight;
using TextureSwap = assets::TextureOverride;
using TextureScroll = assets::TextureScroll;
using LookPulse = assets::LookSine;
using LookItemRule = assets::FigureItemRule;

}  // namespace orv::monsters
