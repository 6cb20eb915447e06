/*
 * Turns light sources, a part's look and the corner normals into the colours that models are drawn
 * with. model_light folds the sources into one base light, mesh_vertex_colours spreads it over the
 * corners of a part mesh, and look_layer_colour gives a shine layer a single colour. add_part_glow
 * adds to corner colours that already exist, so it has to run after the mesh colours are filled
 * in. Nothing is remembered here between calls; gold_state_changed keeps its memory in the
 * caller's optional.
 */
#include "assets/shading/model_lighting.hpp"

#include "assets/items/item_looks.hpp"
#include "assets/shading/rgb_ops.hpp"
#include "assets/shading/shine_passes.hpp"

#include <fmt/format.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace orv::assets {

namespace {

Rgb cap(const Rgb& a) { return {std::min(a[0], 1.0f), std::min(a[1], 1.0f), std::min(a[2], 1.0f)}; }

// Converting an out-of-range float to an integer is undefined, so the limits are tested first, in
// double, which holds both i32 limits exactly. -2.7 gives -2 and 3e9 gives 2147483647.
std::int32_t saturating_trunc(float v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

bool is_scroll_mesh(const LookSpec& spec, std::size_t mesh) { return spec.scroll && spec.scroll->mesh == mesh; }

}  // namespace

Rgb model_light(const ModelLightSources& s, const Rgb& terrain_light) {
  Rgb base = terrain_light;
  if (s.ground_light) base = *s.ground_light;
  else if (s.look_light) base = *s.look_light;
  else if (s.hero) base = {1.0f, 1.0f, 1.0f};
  // The products are not capped here: a light of 0.6 with a tint of 2 leaves as 1.2 and is cut to
  // 1 only when a colour is made from it.
  if (s.tint) base = mul(base, *s.tint);
  if (s.ability) base = mul(base, *s.ability);
  return base;
}

// Truncation makes tile 0 wider than the others: every x between -100 and 100, both excluded,
// lands on it.
std::pair<std::int32_t, std::int32_t> hero_tile(float x, float y) {
  return {saturating_trunc(x / 100.0f), saturating_trunc(y / 100.0f)};
}

std::string hero_light_line(const Rgb& l, std::pair<std::int32_t, std::int32_t> tile, float ground_red) {
  return fmt::format("assets: hero light {:.2f} {:.2f} {:.2f} at [{}, {}], ground {:.2f}", l[0], l[1], l[2],
                     tile.first, tile.second, ground_red);
}

float alpha_gate(float fade) { return fade >= 0.01f ? fade : 0.0f; }

void mesh_vertex_colours(const LookSpec& spec, std::size_t mesh, const MeshColourInputs& in,
                         std::span<const glm::vec3> normals, std::vector<glm::vec4>& out) {
  // Old contents of the buffer don't matter, since each path below writes every corner.
  out.resize(normals.size());
  const MeshLight* entry = mesh_entry(spec, mesh);
  // A colour set for this mesh replaces the model light entirely, tint and ability included.
  const Rgb c = entry ? entry->colour : in.model_light;
  const float a = in.fade < 0.01f ? 0.0f : in.fade * recipe_mesh_alpha(spec, mesh);
  // The recipe's tint goes into b and leaves c alone, because the glow branch below works from the
  // untinted c.
  Rgb b = c;
  if (spec.recipe) {
    switch (spec.recipe->tint.kind) {
      case RecipeTint::Kind::None: break;
      case RecipeTint::Kind::Factor: b = mul(c, spec.recipe->tint.factor); break;
      case RecipeTint::Kind::Colour: b = spec.recipe->tint.colour; break;
    }
  }
  const Rgb t = level_dimming(spec, in.t_ms);

  auto fill = [&](const Rgb& rgb, float alpha) {
    std::fill(out.begin(), out.end(), glm::vec4(rgb[0], rgb[1], rgb[2], alpha));
  };
  if (in.full_bright) return fill({1.0f, 1.0f, 1.0f}, a);
  // A glow mesh carries its fade in the colour and keeps alpha 1: strength 0.8 with a fade of 0.5
  // gives k = 0.5. With action_glow the strength is replaced by a ramp in actions 3 and 4, 0.5 at
  // frame 0.75 and full from frame 1.5, and the mesh is black in other actions.
  if (in.rule == TextureRule::Glow) {
    float k = std::min(shine_strength(spec, in.t_ms), a);
    if (spec.action_glow)
      k = (in.action == 3 || in.action == 4) ? std::min(a, std::min(in.frame / 1.5f, 1.0f)) : 0.0f;
    return fill(cap(mul(c, k)), 1.0f);
  }
  // These meshes ignore their normals. The cap comes after the dimming here but before it in the
  // loops below: 1.2 dimmed by 0.8 gives 0.96 here, while a lit corner can't exceed 0.8.
  if (in.part_linked || spec.flat || is_scroll_mesh(spec, mesh) || in.rule == TextureRule::Shiny)
    return fill(cap(mul(b, t)), a);
  // Every corner of every model, every frame: kept to plain float work the compiler can vectorise.
  const glm::vec3 base(b[0], b[1], b[2]), dim(t[0], t[1], t[2]);
  const glm::vec3* n = normals.data();
  glm::vec4* o = out.data();
  const std::size_t count = normals.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // Four corners at a time; min and max keep the scalar loop's order of operands, so a NaN
  // comes out as the scalar code would give it.
  {
    const __m128 k08 = _mm_set1_ps(0.8f), k13 = _mm_set1_ps(1.3f), k2 = _mm_set1_ps(2.0f);
    const __m128 k04 = _mm_set1_ps(0.4f), k02 = _mm_set1_ps(0.2f), one = _mm_set1_ps(1.0f);
    const __m128 br = _mm_set1_ps(base.x), bg = _mm_set1_ps(base.y), bb = _mm_set1_ps(base.z);
    const __m128 dr = _mm_set1_ps(dim.x), dg = _mm_set1_ps(dim.y), db = _mm_set1_ps(dim.z);
    // Handles whole groups of four and leaves i at the first corner not done; of 10 corners, 8 are
    // written here and 2 by the scalar loop. Both loops must keep the same formula, or the last
    // corners of a mesh would be shaded differently.
    for (; i + 4 <= count; i += 4) {
      const __m128 nx = _mm_setr_ps(n[i].x, n[i + 1].x, n[i + 2].x, n[i + 3].x);
      const __m128 nz = _mm_setr_ps(n[i].z, n[i + 1].z, n[i + 2].z, n[i + 3].z);
      __m128 l = _mm_add_ps(_mm_mul_ps(k08, _mm_add_ps(_mm_mul_ps(k13, nx), _mm_mul_ps(k2, nz))), k04);
      l = _mm_max_ps(k02, l);
      __m128 r = _mm_mul_ps(_mm_min_ps(one, _mm_mul_ps(br, l)), dr);
      __m128 g = _mm_mul_ps(_mm_min_ps(one, _mm_mul_ps(bg, l)), dg);
      __m128 bl = _mm_mul_ps(_mm_min_ps(one, _mm_mul_ps(bb, l)), db);
      __m128 al = _mm_set1_ps(a);
      // Turns four rows of one channel each into four rows of one corner each, so r now holds red,
      // green, blue and alpha of corner i.
      _MM_TRANSPOSE4_PS(r, g, bl, al);
      _mm_storeu_ps(&o[i].x, r);
      _mm_storeu_ps(&o[i + 1].x, g);
      _mm_storeu_ps(&o[i + 2].x, bl);
      _mm_storeu_ps(&o[i + 3].x, al);
    }
  }
#endif
  for (; i < count; ++i) {
    // A normal along +z gives 0.8 * 2 + 0.4 = 2, one along -z gives -1.2 and is raised to 0.2, so
    // no corner loses the light completely. The y component plays no part.
    const float l = std::max(0.8f * (1.3f * n[i].x + 2.0f * n[i].z) + 0.4f, 0.2f);
    const glm::vec3 lit = base * l;
    o[i] = glm::vec4(std::min(lit.x, 1.0f) * dim.x, std::min(lit.y, 1.0f) * dim.y, std::min(lit.z, 1.0f) * dim.z, a);
  }
}

glm::vec4 look_layer_colour(const UvMode& mode, const LookSpec& spec, const Rgb& model_light, float t_ms, float fade,
                            bool enhanced_looks) {
  Rgb rgb = cap(shine_params(mode, spec, model_light, t_ms));
  const bool styled = carries_style(mode.kind);
  const ShineStyle style = mode.layer.style;
  if (styled && style == ShineStyle::Gild && !enhanced_looks) rgb = {0.0f, 0.0f, 0.0f};
  const float g = alpha_gate(fade);
  // Opaque and Color layers fade through alpha, the others by darkening: colour 0.8 at fade 0.5
  // becomes 0.8 with alpha 0.5, or 0.4 with alpha 1.
  if (styled && (style == ShineStyle::Opaque || style == ShineStyle::Color)) return {rgb[0], rgb[1], rgb[2], g};
  return {rgb[0] * g, rgb[1] * g, rgb[2] * g, 1.0f};
}

bool gold_state_changed(std::optional<bool>& last_reported, bool enhanced_looks) {
  // An empty optional equals neither true nor false, so the first call reports a change whatever
  // the state.
  if (last_reported == enhanced_looks) return false;
  last_reported = enhanced_looks;
  return true;
}

std::string gold_state_line(bool enhanced_looks) {
  return fmt::format("assets: enhanced gold over the Kelvaroth {}", enhanced_looks ? "drawn" : "held back (vanilla)");
}

void add_part_glow(const PartGlow& glow, std::vector<glm::vec4>& colours) {
  // Written as a negated comparison so that a strength that is not a number also leaves the
  // colours alone.
  if (!glow.on || !(glow.strength > 0.0f)) return;
  glm::vec3 add(0.0f);
  for (const GlowLayer& layer : glow.layers) add += layer.colour * glow.strength;
  if (glow.colour) add += *glow.colour * glow.strength;
  // Layers are summed uncapped and the cap is applied once per corner, so their order doesn't
  // alter the cut; alpha is kept.
  for (glm::vec4& c : colours) c = glm::vec4(glm::min(glm::vec3(c) + add, glm::vec3(1.0f)), c.a);
}

}  // namespace orv::assets
