#pragma once
// The step of every effect kind, one function per kind, and the table the animator dispatches by.
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"

#include <cstdint>

namespace orv::effects {

// What a step reads of its pass: the animator's draw as a unit value, (draw mod 10000) / 10000,
// and the pass's life (after this pass's decrement) and the effect's age as numbers.
inline float draw_unit(std::uint32_t draw) { return static_cast<float>(draw % 10000u) / 10000.0f; }
inline float pass_unit(const FxPass& pass) { return draw_unit(pass.draw); }
inline float pass_life(const FxStep& step) { return static_cast<float>(step.pass.life); }
inline float fx_age(const FxStep& step) { return static_cast<float>(step.fx.age); }

// Orbs, particles and smoking debris (kinds_orbs.cpp).
void step_thunder_orb(FxFrame& frame, FxStep& step);
void step_fire_orb(FxFrame& frame, FxStep& step);
void step_particle(FxFrame& frame, FxStep& step);
void step_smoke_scorch(FxFrame& frame, FxStep& step);
void step_smoking_debris(FxFrame& frame, FxStep& step);

// Smoke bolts, meteors, falling rocks and sky fireballs (kinds_bolts.cpp).
void step_smoke_bolt(FxFrame& frame, FxStep& step);
void step_slant_meteor(FxFrame& frame, FxStep& step);
void step_falling_rock(FxFrame& frame, FxStep& step);
void step_sky_fireball(FxFrame& frame, FxStep& step);

// Storms, quakes, lightning fields and spark columns (kinds_storms.cpp).
void step_storm_sweep(FxFrame& frame, FxStep& step);
void step_quake_field(FxFrame& frame, FxStep& step);
void step_energy_gather(FxFrame& frame, FxStep& step);
void step_lightning_field(FxFrame& frame, FxStep& step);
void step_spark_column(FxFrame& frame, FxStep& step);

// Ground marks, rings and fading models (kinds_marks.cpp).
void step_fading_model(FxFrame& frame, FxStep& step);
void step_flare_scorch(FxFrame& frame, FxStep& step);
void step_flame_patch(FxFrame& frame, FxStep& step);
void step_glow_model(FxFrame& frame, FxStep& step);
void step_pulsing_model(FxFrame& frame, FxStep& step);
void step_shockwave(FxFrame& frame, FxStep& step);
void step_crater(FxFrame& frame, FxStep& step);
void step_magic_circle(FxFrame& frame, FxStep& step);

// The click-to-move marker kinds (kinds_markers.cpp).
void step_marker_model(FxFrame& frame, FxStep& step);
void step_marker_ring(FxFrame& frame, FxStep& step);
void step_marker_pin(FxFrame& frame, FxStep& step);
void step_marker_impact(FxFrame& frame, FxStep& step);

// The twisting slash (kinds_slash.cpp).
void step_twisting_slash(FxFrame& frame, FxStep& step);

// The rage blow (kinds_rage.cpp).
void step_rage_blow(FxFrame& frame, FxStep& step);

// Falling blast balls (kinds_blasts.cpp).
void step_meteor_blast(FxFrame& frame, FxStep& step);
void step_poison_blast(FxFrame& frame, FxStep& step);
void step_frost_blast(FxFrame& frame, FxStep& step);
void step_frost_mist(FxFrame& frame, FxStep& step);

// The homing fire trail (kinds_fire_trail.cpp).
void step_fire_burst_trail(FxFrame& frame, FxStep& step);

// Quake cracks, snowballs, falling and flying rocks (kinds_rocks.cpp).
void step_quake_crack(FxFrame& frame, FxStep& step);
void step_falling_snowball(FxFrame& frame, FxStep& step);
void step_falling_staff(FxFrame& frame, FxStep& step);
void step_piercing_shot(FxFrame& frame, FxStep& step);
void step_bouncing_fire_rock(FxFrame& frame, FxStep& step);

// Ribbon screams, spirit rings and fireworks (kinds_screams.cpp).
void step_fire_scream(FxFrame& frame, FxStep& step);
void step_scream_strike(FxFrame& frame, FxStep& step);
void step_spirit_ring(FxFrame& frame, FxStep& step);
void step_firework_launcher(FxFrame& frame, FxStep& step);
void step_firework_rocket(FxFrame& frame, FxStep& step);
void step_firework_burst(FxFrame& frame, FxStep& step);

// Ground glows, light lines, wave rings, creeping flames and flashes (kinds_glows.cpp).
void step_glow_circle(FxFrame& frame, FxStep& step);
void step_light_line(FxFrame& frame, FxStep& step);
void step_wave_emitter(FxFrame& frame, FxStep& step);
void step_wave_ring(FxFrame& frame, FxStep& step);
void step_creeping_flame(FxFrame& frame, FxStep& step);
void step_flash_model(FxFrame& frame, FxStep& step);
void step_lightning_mark(FxFrame& frame, FxStep& step);

// Monster attack effects (monsters/monster_attack_step.cpp).
void step_monster_attack(FxFrame& frame, FxStep& step);

// Model-driving kinds (kinds_models.cpp).
void step_side_grow_model(FxFrame& frame, FxStep& step);
void step_follow_fade_model(FxFrame& frame, FxStep& step);
void step_swelling_glow_model(FxFrame& frame, FxStep& step);
void step_puff_model(FxFrame& frame, FxStep& step);
void step_pose_table_model(FxFrame& frame, FxStep& step);
void step_steady_grow_model(FxFrame& frame, FxStep& step);
void step_drift_grow_model(FxFrame& frame, FxStep& step);
void step_drop_model(FxFrame& frame, FxStep& step);
void step_lance_flight(FxFrame& frame, FxStep& step);
void step_buff_aura(FxFrame& frame, FxStep& step);
void step_fade_out_model(FxFrame& frame, FxStep& step);
void step_fade_in_out_model(FxFrame& frame, FxStep& step);
void step_rising_spin_model(FxFrame& frame, FxStep& step);
void step_swell_fade_model(FxFrame& frame, FxStep& step);
void step_spinning_fall(FxFrame& frame, FxStep& step);
void step_xelvorn(FxFrame& frame, FxStep& step);

// Sprite, light and ground-mark kinds (kinds_sprites.cpp).
void step_firecracker_flash(FxFrame& frame, FxStep& step);
void step_fire_bolt(FxFrame& frame, FxStep& step);
void step_explosion_barrage(FxFrame& frame, FxStep& step);
void step_smoke_shell(FxFrame& frame, FxStep& step);
void step_glow_smoke(FxFrame& frame, FxStep& step);
void step_shockwave_ring(FxFrame& frame, FxStep& step);
void step_firefly(FxFrame& frame, FxStep& step);
void step_water_jet(FxFrame& frame, FxStep& step);
void step_flame_ring(FxFrame& frame, FxStep& step);
void step_fire_jet(FxFrame& frame, FxStep& step);
void step_homing_flame(FxFrame& frame, FxStep& step);

// Ribbon effect kinds (kinds_ribbon_effects.cpp).
void step_hand_thunder(FxFrame& frame, FxStep& step);
void step_lance_volley(FxFrame& frame, FxStep& step);
void step_spark_sphere(FxFrame& frame, FxStep& step);
void step_pierce_bolt(FxFrame& frame, FxStep& step);
void step_hand_bone_effect(FxFrame& frame, FxStep& step);
void step_thunder_storm(FxFrame& frame, FxStep& step);
void step_sky_bolt(FxFrame& frame, FxStep& step);

// The step of a kind (every tag 0..85 has one; an unknown tag has none).
KindStep kind_step(std::uint8_t tag);

}  // namespace orv::effects
