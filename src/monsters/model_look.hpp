#pragma once
// The look of a figure is the data formats' LookSpec (one record for item and figure looks);
// these names keep the monster table's vocabulary. Figure look fields map onto it as: glowing
// (blend) mesh -> only_mesh, its strength -> strength, flickering -> flicker, pulse -> sine with
// pulse_speed -> wave_speed, the whole-figure colour -> light, passes -> layers, own light ->
// mesh_entries, hidden mesh -> mesh_filter, texture swaps -> texture_overrides, item level ->
// glow_level; rising and the unsettled settings of a few classes -> figure.
#include "orv/models/look_spec.hpp"

namespace orv::monsters {

using orv::Rgb;
using orv::Rgba;
using orv::kEveryMesh;
using ModelLook = orv::LookSpec;
using LookPass = orv::ShineLayer;
using PassKind = orv::ShineStyle;
using MeshLight = orv::MeshLight;
using TextureSwap = orv::TextureOverride;
using TextureScroll = orv::TextureScroll;
using LookPulse = orv::LookSine;
using LookItemRule = orv::FigureItemRule;

}  // namespace orv::monsters
