#include "assets/model_update.hpp"

#include "assets/animated.hpp"
#include "assets/item_looks.hpp"
#include "assets/log_target.hpp"
#include "assets/model_inputs.hpp"
#include "assets/model_lighting.hpp"
#include "assets/model_mesh.hpp"
#include "assets/shadow.hpp"
#include "assets/uv_modes.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"
#include "menu/menu_options.hpp"
#include "orv/posing.hpp"
#include "orv/skinning.hpp"
#include "orv/terrain.hpp"
#include "player/hero_control.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace orv::assets {
namespace {

// Memory of the system between runs.
struct UpdateMemory {
  std::pair<std::int32_t, std::int32_t> hero_tile{0, 0};
  std::optional<bool> gold_reported;
};

const std::optional<float>& shadow_off_at() {
  static const std::optional<float> value = parse_shadow_off_at(std::getenv("ORV_SHADOW_OFF_AT"));
  return value;
}

void log_shadows_off_once(float elapsed) {
  static std::atomic<bool> logged{false};
  if (logged.exchange(true)) return;
  ORV_LOG(info, kLog, "assets: shadows off at {:.3f} s (ORV_SHADOW_OFF_AT)", elapsed);
}

// Projects the shadow corners of one model: the world placement and its inverse are fixed per
// model, the hanging point and the bones per part. The arithmetic is terrain::shadow_vertex's
// (and grid_height_triangle's), written out here because it runs for every shadow corner of every
// model in every frame: each distinct vertex is placed and projected once, then the corners
// gather them, as the posing does.
struct ShadowProjector {
  glm::mat4 place{1.0f};
  glm::mat4 inverse{1.0f};
  float reach = 1.0f;
  std::optional<float> ground;
  std::span<const float> heights;
  glm::vec3 anchor{0.0f};              // the part's link offset placed in the world
  std::vector<glm::mat4> world_bones;  // place x each bone of the part
  std::vector<glm::vec3> projected;    // per distinct vertex of the mesh at hand

  void set_part(glm::vec3 offset, std::span<const glm::mat4> bones) {
    anchor = glm::vec3(place * glm::vec4(offset, 1.0f));
    world_bones.resize(bones.size());
    for (std::size_t k = 0; k < bones.size(); ++k) world_bones[k] = place * bones[k];
  }

  glm::vec3 project_point(glm::vec3 b) const {
    const glm::vec3 d = b - anchor;
    // The projection has a pole at a rise of 4000: rises within one unit of it use 3999.
    const float rise = std::fabs(d.z - 4000.0f) < 1.0f ? 3999.0f : d.z;
    const float px = anchor.x + reach * (d.x + (2000.0f + d.x) * rise / (rise - 4000.0f));
    const float py = anchor.y + reach * d.y;
    float h = ground.value_or(0.0f);
    if (!ground && heights.size() >= terrain::kCells) {
      auto cell = [](float world) {
        float f = world / terrain::kCellUnits;
        f = f > 0.0f ? f : 0.0f;  // NaN counts as 0
        return f < 254.0f ? f : 254.0f;
      };
      constexpr std::size_t kRow = terrain::kGridSize;
      const float fx = cell(px), fy = cell(py);
      const int col = static_cast<int>(fx), row = static_cast<int>(fy);  // 0..254
      const float tx = fx - static_cast<float>(col), ty = fy - static_cast<float>(row);
      const float* g = heights.data() + static_cast<std::size_t>(row) * kRow + static_cast<std::size_t>(col);
      // Both triangles, then a select: which one a corner falls in is a coin toss for the branch
      // predictor.
      const float upper = g[0] + (g[1] - g[0]) * tx + (g[kRow + 1] - g[1]) * ty;
      const float lower = g[0] + (g[kRow] - g[0]) * ty + (g[kRow + 1] - g[kRow]) * tx;
      h = tx >= ty ? upper : lower;
    }
    return glm::vec3(inverse[0]) * px + glm::vec3(inverse[1]) * py + glm::vec3(inverse[2]) * (h + 5.0f) +
           glm::vec3(inverse[3]);
  }

  // The corners of a mesh posed with the part's bones, projected, written to `out` from `used` on
  // (which then counts them too). The list only grows: a model writes the same number of corners
  // each frame, so its list is not filled with zeros first every time.
  void project_mesh(const bmd::BmdMesh& mesh, std::vector<glm::vec3>& out, std::size_t& used) {
    const std::size_t nv = mesh.vertices.size();
    projected.resize(nv);
    for (std::size_t v = 0; v < nv; ++v) {
      const bmd::BmdVertex& vertex = mesh.vertices[v];
      const bool own = (vertex.bone & 0x8000u) == 0 && vertex.bone < world_bones.size();
      const glm::mat4& m = own ? world_bones[vertex.bone] : place;
      const glm::vec3 p = vertex.position;
      projected[v] = project_point(glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z +
                                   glm::vec3(m[3]));
    }
    // A corner whose vertex is out of range stands at bone 0's origin, as posing puts it.
    const glm::vec3 stray = project_point(glm::vec3((world_bones.empty() ? place : world_bones[0])[3]));
    const std::size_t start = used;
    used += mesh.corners.size();
    if (out.size() < used) out.resize(used);
    glm::vec3* o = out.data() + start;
    for (const bmd::MeshCorner& c : mesh.corners) *o++ = c.vertex < nv ? projected[c.vertex] : stray;
  }
};

// Buffers reused from run to run, so a steady frame allocates nothing.
struct Scratch {
  std::vector<glm::mat4> bones, part, grown;
  bmd::PosedMesh posed;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec3> shared;                // projected corners of the shared shadow mesh
  std::vector<std::vector<glm::vec3>> pieces;   // ... of each textured piece
  std::vector<std::vector<glm::vec2>> piece_uvs;
  std::vector<std::uint8_t> piece_hit;          // the piece received corners this run
  ShadowProjector projector;
};

// Where a part hangs from for its shadow: a linked part with its own skeleton hangs from its
// offset turned by its bone; every other part from the model's origin.
glm::vec3 link_offset(const ModelPart& part, std::span<const glm::mat4> bones) {
  if (!part.link || !part.own_skeleton) return glm::vec3(0.0f);
  if (part.link->bone >= bones.size()) return glm::vec3(0.0f);
  return glm::mat3(bones[part.link->bone]) * glm::vec3(part.link->offset[3]);
}

bool casts_no_shadow(const ModelPart& part) {
  if (part.link && part.link->bone == 47 && !part.own_skeleton) return true;
  const auto& item = part.look.item;
  if (item && item->group == 13 && item->index == 1) return true;
  return false;
}

bool small_item_shadowless(const LookSpec& look) { return look.item && look.item->group == 4 && look.item->index < 33; }

bool is_shell(const UvMode& mode) { return carries_style(mode.kind) && mode.layer.style == ShineStyle::Shell; }
bool is_gild(const UvMode& mode) { return carries_style(mode.kind) && mode.layer.style == ShineStyle::Gild; }

void set_visibility(engine::World& world, engine::Entity e, engine::Visibility v) {
  if (world.alive(e) && world.has<engine::Visibility>(e)) world.set_if_neq(e, v);
}

}  // namespace

std::optional<float> parse_shadow_off_at(const char* value) {
  if (!value || !*value) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(value, &end);
  if (end == value || *end != '\0' || std::isnan(v)) return std::nullopt;
  return v;
}

bool shadows_on(std::uint16_t map, bool ground_hidden, std::optional<float> off_at, float elapsed_secs) {
  if (shadowless_map(map) || ground_hidden) return false;
  return !(off_at && elapsed_secs >= *off_at);
}

void animate_models(engine::World& world) {
  std::optional<ModelGround> ground = read_model_ground(world);
  if (!ground) return;
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  if (!meshes) return;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float delta = time ? time->delta_secs : 0.0f;
  const float elapsed = time ? time->elapsed_secs : 0.0f;
  const float t_ms = elapsed * 1000.0f;
  const PartFrames* frames = world.get_resource<PartFrames>();
  const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>();
  const bool enhanced = options && options->enhanced_looks;

  bool on = shadows_on(ground->map, ground->ground_hidden, std::nullopt, elapsed);
  if (on && shadow_off_at() && elapsed >= *shadow_off_at()) {
    log_shadows_off_once(elapsed);
    on = false;
  }

  UpdateMemory& memory = world.local<UpdateMemory>();
  Scratch& s = world.local<Scratch>();
  engine::Commands commands = world.commands();

  for (auto [entity, model, place, fade, shadow, full_bright, ground_light, tint, ability, head, hero] :
       world.query<Animated, const engine::Transform, engine::Maybe<Fade>, engine::Maybe<const Shadow>,
                   engine::Maybe<const FullBright>, engine::Maybe<const GroundLight>, engine::Maybe<const Tint>,
                   engine::Maybe<const AbilityLight>, engine::Maybe<const HeadTurn>,
                   engine::Maybe<const player::Player>>()) {
    // Fade.
    float alpha = 1.0f;
    if (fade) {
      if (world.is_added<Fade>(entity)) {
        ORV_LOG(info, kLog, "assets: fade of {} from {:.2f} to {}", entity, fade->current, fade->target);
      }
      const FadeStep step = step_fade(*fade, delta);
      if (step.reached) {
        ORV_LOG(info, kLog, "assets: fade of {} reached {}", entity, fade->target);
        if (step.remove) commands.entity(entity).remove<Fade>();
      }
      alpha = fade->current;
    }

    // Shadow and light.
    const bool drawn = shadow && (shadow->ground || on) && shadow->enabled && alpha >= shadow->min_alpha &&
                       alpha >= 0.01f;
    const glm::vec3 at = place.translation;
    const glm::vec3 ground_rgb = ground->light ? ground->light(at.x, at.y) : glm::vec3(1.0f);
    ModelLightSources sources;
    if (ground_light) sources.ground_light = ground_light->colour;
    if (!model.parts.empty()) sources.look_light = model.parts.front().look.light;
    sources.hero = hero != nullptr;
    if (tint) sources.tint = tint->colour;
    if (ability) sources.ability = ability->colour;
    const Rgb light = model_light(sources, Rgb{ground_rgb.x, ground_rgb.y, ground_rgb.z});
    if (hero) {
      const auto tile = hero_tile(at.x, at.y);
      if (tile != memory.hero_tile) {
        memory.hero_tile = tile;
        ORV_LOG(info, kLog, "{}", hero_light_line(light, tile, ground_rgb.x));
      }
    }

    // Animation and bones.
    advance_animation(model, delta);
    s.bones.clear();
    if (model.model) {
      bmd::PoseTurn turn;
      if (head) turn = bmd::PoseTurn{true, head->bone, head->angle_x, head->angle_z};
      bmd::bone_matrices_into(s.bones, *model.model, model.action, model.frame, pose_blend(model), turn,
                              model.bone_adjustments);
    }
    apply_root(model.root, s.bones);

    ShadowProjector& project = s.projector;
    const bool gather = drawn && shadow->shared_mesh;
    // The shared mesh's corners go straight into its position list (scratch when it is gone).
    engine::Mesh* shared_mesh = gather ? meshes->get_mut(*shadow->shared_mesh) : nullptr;
    std::vector<glm::vec3>& shared = shared_mesh ? shared_mesh->positions : s.shared;
    if (gather) {
      project.place = place.matrix();
      project.inverse = glm::inverse(project.place);
      project.reach = shadow->reach;
      project.ground = shadow->ground;
      project.heights = ground->heights;
      s.pieces.resize(shadow->pieces.size());
      s.piece_uvs.resize(shadow->pieces.size());
      for (auto& v : s.pieces) v.clear();
      for (auto& v : s.piece_uvs) v.clear();
    }
    std::size_t shared_used = 0;
    std::vector<std::uint8_t>& piece_hit = s.piece_hit;
    piece_hit.assign(gather ? shadow->pieces.size() : 0, 0);

    for (std::size_t p = 0; p < model.parts.size(); ++p) {
      const ModelPart& part = model.parts[p];
      if (!part.model) continue;
      const PartFrame pf = part_frame(frames, part, model, elapsed);
      const std::span<const glm::mat4> bones = part_bones(part, s.bones, pf.action, pf.frame, s.part);
      const LookSpec& look = part.look;
      MeshColourInputs colour_in;
      colour_in.model_light = light;
      colour_in.fade = alpha;
      colour_in.full_bright = full_bright != nullptr;
      colour_in.part_linked = part.link.has_value();
      colour_in.action = model.action;
      colour_in.frame = model.frame;
      colour_in.t_ms = t_ms;
      const bool part_casts = gather && !casts_no_shadow(part) && !small_item_shadowless(look);
      if (part_casts) project.set_part(link_offset(part, s.bones), bones);
      const std::vector<std::optional<ImageHandle>>* keys =
          p < model.texture_keys.size() ? &model.texture_keys[p] : nullptr;

      const std::size_t count = std::min(part.model->meshes.size(), part.display.size());
      for (std::size_t m = 0; m < count; ++m) {
        const bmd::BmdMesh& bmd_mesh = part.model->meshes[m];
        engine::Mesh* base = part.display[m] ? meshes->get_mut(*part.display[m]) : nullptr;
        // Pose straight into the mesh's own lists when it has them; the coordinates go to scratch.
        if (base) {
          std::swap(s.posed.positions, base->positions);
          std::swap(s.posed.normals, base->normals);
        }
        bmd::pose_mesh_vertices_into(s.posed, bmd_mesh, bones);
        const std::vector<glm::vec3>& positions = s.posed.positions;
        const std::vector<glm::vec3>& normals = s.posed.normals;
        const std::vector<glm::vec2>& uvs = s.posed.uvs;

        for (const LookLayer& layer : model.look_layers) {
          if (layer.part != p || layer.mesh_index != m) continue;
          engine::Mesh* over = meshes->get_mut(layer.mesh);
          if (!over) continue;
          glm::vec4 colour = look_layer_colour(layer.mode, look, light, t_ms, alpha, enhanced);
          if (is_gild(layer.mode) && gold_state_changed(memory.gold_reported, enhanced)) {
            ORV_LOG(info, kLog, "{}", gold_state_line(enhanced));
          }
          over->colors.assign(positions.size(), colour);
          if (layer.keep_own_coordinates) {
            over->uv0.assign(uvs.begin(), uvs.end());
          } else {
            over->uv0.resize(uvs.size());
            for (std::size_t i = 0; i < uvs.size(); ++i) over->uv0[i] = animated_uv(layer.mode, normals[i], uvs[i], t_ms);
          }
          if (is_shell(layer.mode)) {
            s.grown.assign(bones.begin(), bones.end());
            for (glm::mat4& g : s.grown) {
              g[0] *= layer.mode.layer.scale;
              g[1] *= layer.mode.layer.scale;
              g[2] *= layer.mode.layer.scale;
            }
            bmd::PosedMesh shell;
            std::swap(shell.positions, over->positions);
            std::swap(shell.normals, over->normals);
            std::swap(shell.uvs, s.uvs);
            bmd::pose_mesh_vertices_into(shell, bmd_mesh, s.grown);
            std::swap(shell.positions, over->positions);
            std::swap(shell.normals, over->normals);
            std::swap(shell.uvs, s.uvs);
          } else {
            over->positions.assign(positions.begin(), positions.end());
            over->normals.assign(normals.begin(), normals.end());
          }
        }

        if (part.display[m]) {
          const TextureRule rule = item_texture_rule(look, m, bmd_mesh.texture_name);
          // Shadow corners, whether or not the mesh is still in the store.
          if (part_casts && rule != TextureRule::Glow) {
            std::size_t piece = shadow->pieces.size();
            if (keys && m < keys->size() && (*keys)[m]) {
              for (std::size_t k = 0; k < shadow->pieces.size(); ++k) {
                if (shadow->pieces[k].texture && *shadow->pieces[k].texture == *(*keys)[m]) {
                  piece = k;
                  break;
                }
              }
            }
            if (piece < shadow->pieces.size()) {
              std::size_t used = s.pieces[piece].size();
              project.project_mesh(bmd_mesh, s.pieces[piece], used);
              s.piece_uvs[piece].insert(s.piece_uvs[piece].end(), uvs.begin(), uvs.end());
              piece_hit[piece] = 1;
            } else {
              project.project_mesh(bmd_mesh, shared, shared_used);
            }
          }
          if (base) {
            colour_in.rule = rule;
            mesh_vertex_colours(look, m, colour_in, normals, base->colors);
            // Texture coordinates, only where they move.
            if (rule == TextureRule::Shiny) {
              const UvMode shiny = fixed_pass(UvKind::Plus9);
              base->uv0.resize(uvs.size());
              for (std::size_t i = 0; i < uvs.size(); ++i) base->uv0[i] = animated_uv(shiny, normals[i], uvs[i], t_ms);
            } else if (look.scroll && look.scroll->mesh == m && (look.scroll->u != 0.0f || look.scroll->v != 0.0f)) {
              const float t = -std::fmod(t_ms, 10000.0f);
              const glm::vec2 shift(t * look.scroll->u, t * look.scroll->v);
              base->uv0.resize(uvs.size());
              for (std::size_t i = 0; i < uvs.size(); ++i) base->uv0[i] = uvs[i] + shift;
            } else if (rule == TextureRule::Glow && look.glow_offset != 0.0f) {
              base->uv0.resize(uvs.size());
              for (std::size_t i = 0; i < uvs.size(); ++i) base->uv0[i] = uvs[i] + glm::vec2(look.glow_offset, 0.0f);
            }
          }
        }
        if (base) {
          std::swap(s.posed.positions, base->positions);
          std::swap(s.posed.normals, base->normals);
        }
      }
    }

    if (gather) shared.resize(shared_used);

    // The shadow's entities and meshes.
    if (!shadow || !shadow->shared_mesh) continue;
    for (std::size_t k = 0; k < shadow->pieces.size(); ++k) {
      const bool show = drawn && k < piece_hit.size() && piece_hit[k];
      set_visibility(world, shadow->pieces[k].entity, show ? engine::Visibility::Inherited : engine::Visibility::Hidden);
    }
    if (!drawn) {
      set_visibility(world, shadow->shadow_root, engine::Visibility::Hidden);
      continue;
    }
    set_visibility(world, shadow->shadow_root,
                   shared.empty() ? engine::Visibility::Hidden : engine::Visibility::Inherited);
    const float h = shadow->ground ? *shadow->ground : terrain::grid_height_bilinear(ground->heights, at.x, at.y);
    const float strength = shadow_strength(h, at.z, alpha);
    // An empty list leaves a hidden mesh; its other lists follow so it stays a valid mesh.
    if (shared_mesh) finish_shadow_mesh(*shared_mesh, {}, strength * shadow->darkness * shadow->reach);
    for (std::size_t k = 0; k < shadow->pieces.size(); ++k) {
      if (k >= piece_hit.size() || !piece_hit[k]) continue;
      write_shadow_mesh(*meshes, shadow->pieces[k].mesh, s.pieces[k], s.piece_uvs[k], strength, shadow->darkness,
                        shadow->reach);
    }
  }
}

}  // namespace orv::assets
