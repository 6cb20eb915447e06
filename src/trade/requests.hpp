#pragma once
// The asking side of trade, store browsing and duels: the social actions aimed at a player turned
// into requests, and the answers of the trade module's question boxes.
#include "engine/core/world.hpp"

namespace orv::trade {

// Entry 2 of the trade chain: Social Trade, Buy, OpenStore, StoreTitles, DuelStart, DuelStop.
void trade_commands(engine::World& world);
// Entry 3: the "trade", "store buy", "store open" and "store cheap" boxes.
void trade_ask_answers(engine::World& world);

// Opens our store window with the store box and its prices; fills an empty title field.
void open_store_window(engine::World& world);

}  // namespace orv::trade
