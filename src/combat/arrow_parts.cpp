#include "audio_core/sfx.hpp"
#include "combat/arrows.hpp"
#include "combat/plugin_parts.hpp"
#include "effects_core/bomb.hpp"
#include "engine/core/app.hpp"

namespace orv::combat {

// A nock loosed in a frame starts flying in the next one.
void add_arrow_systems(engine::App& app) {
  app.init_resource<Landed>();
  app.add_message<audio::SfxAt>();
  app.add_message<effects::Bomb>();
  app.add_systems(engine::Update, {loose_nocked_arrows, fly_arrows}).chain();
}

}  // namespace orv::combat
