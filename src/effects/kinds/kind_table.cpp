/*
 * Turns an effect's kind tag into the function that advances it. A tag is used directly as an
 * array position, so the order of the entries is the dispatch itself, and the caller gets either a
 * step to run or null.
 */
#include "effects/kinds/kind_steps.hpp"

#include <array>

namespace orv::effects {

KindStep kind_step(std::uint8_t tag) {
  // Inserting or removing an entry in the middle moves every later tag onto another step, so the
  // order must match the kind tags. Too many entries fail to compile, but too few compile and
  // leave null pointers at the end. Tags 38, 39 and 40 have separate functions that run one shared
  // falling step, which tells them apart by the effect's kind.
  static constexpr std::array<KindStep, kFxKindCount> steps{
      &step_thunder_orb,  // 0
      &step_fire_orb,  // 1
      &step_particle,  // 2
      &step_smoke_scorch,  // 3
      &step_smoking_debris,  // 4
      &step_storm_sweep,  // 5
      &step_fading_model,  // 6
      &step_quake_field,  // 7
      &step_flare_scorch,  // 8
      &step_energy_gather,  // 9
      &step_flame_patch,  // 10
      &step_glow_model,  // 11
      &step_smoke_bolt,  // 12
      &step_slant_meteor,  // 13
      &step_falling_rock,  // 14
      &step_lightning_field,  // 15
      &step_pulsing_model,  // 16
      &step_sky_fireball,  // 17
      &step_shockwave,  // 18
      &step_crater,  // 19
      &step_spark_column,  // 20
      &step_magic_circle,  // 21
      &step_marker_model,  // 22
      &step_marker_ring,  // 23
      &step_marker_pin,  // 24
      &step_marker_impact,  // 25
      &step_twisting_slash,  // 26
      &step_rage_blow,  // 27
      &step_quake_crack,  // 28
      &step_fire_scream,  // 29
      &step_scream_strike,  // 30
      &step_glow_circle,  // 31
      &step_light_line,  // 32
      &step_falling_snowball,  // 33
      &step_monster_attack,  // 34
      &step_falling_staff,  // 35
      &step_piercing_shot,  // 36
      &step_bouncing_fire_rock,  // 37
      &step_meteor_blast,  // 38
      &step_poison_blast,  // 39
      &step_frost_blast,  // 40
      &step_frost_mist,  // 41
      &step_spirit_ring,  // 42
      &step_wave_emitter,  // 43
      &step_wave_ring,  // 44
      &step_fire_burst_trail,  // 45
      &step_creeping_flame,  // 46
      &step_flash_model,  // 47
      &step_lightning_mark,  // 48
      &step_firework_launcher,  // 49
      &step_firework_rocket,  // 50
      &step_firework_burst,  // 51
      &step_firecracker_flash,  // 52
      &step_side_grow_model,  // 53
      &step_hand_thunder,  // 54
      &step_follow_fade_model,  // 55
      &step_swelling_glow_model,  // 56
      &step_fire_bolt,  // 57
      &step_puff_model,  // 58
      &step_explosion_barrage,  // 59
      &step_pose_table_model,  // 60
      &step_steady_grow_model,  // 61
      &step_drift_grow_model,  // 62
      &step_drop_model,  // 63
      &step_lance_volley,  // 64
      &step_lance_flight,  // 65
      &step_smoke_shell,  // 66
      &step_buff_aura,  // 67
      &step_spark_sphere,  // 68
      &step_pierce_bolt,  // 69
      &step_hand_bone_effect,  // 70
      &step_glow_smoke,  // 71
      &step_shockwave_ring,  // 72
      &step_fade_out_model,  // 73
      &step_fade_in_out_model,  // 74
      &step_firefly,  // 75
      &step_thunder_storm,  // 76
      &step_sky_bolt,  // 77
      &step_water_jet,  // 78
      &step_rising_spin_model,  // 79
      &step_swell_fade_model,  // 80
      &step_flame_ring,  // 81
      &step_spinning_fall,  // 82
      &step_fire_jet,  // 83
      &step_homing_flame,  // 84
      &step_xelvorn,  // 85
  };
  // The tag is a byte and can hold values past the table, so the bound is checked before indexing.
  // Tag 85 gives step_xelvorn, while a tag equal to the table size or above gives null, which a
  // caller has to test before calling.
  return tag < steps.size() ? steps[tag] : nullptr;
}

}  // namespace orv::effects
