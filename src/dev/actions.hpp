#pragma once
// One-off game actions of a scripted run, each once per run:
//   ORV_SAY "TEXT"              one chat line, 5 s in, once the character is known
//   ORV_TALK "NAME[|NAME...]"   walk to (ORV_GOTO) and talk to an NPC; ORV_TALK_AT delays it; with
//                               "|" it talks again after each window closes, until an NPC of class
//                               205..209 answers
//   ORV_BUY "SLOT"              buys that shop slot once a shop window is open
//   ORV_HOLD "T KIND,SLOT"      puts that cell on the cursor at T seconds
//   ORV_OPEN "inv", "invext", "char"   in the first frame, the bag, its expansion and the character
//                                      window open or (unset, or not named) shut
//   ORV_CAST_SUMMON "T SKILL;..."      casts on the hero's own summon at those times
#include "engine/core/world.hpp"

namespace orv::dev {

void say_once(engine::World& world);
void talk_to_npc(engine::World& world);
void buy_once(engine::World& world);
void hold_cell(engine::World& world);
void open_windows(engine::World& world);
void cast_on_summon(engine::World& world);

}  // namespace orv::dev
