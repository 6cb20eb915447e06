/*
 * Plain value types for the siege answers, and the functions that fill and describe them.
 * decode_siege_reply reads a packet's bytes and yields one alternative of the SiegeReply variant,
 * which reply_text then turns into a string. The tax notice stands apart: it is no alternative of
 * the variant and has its own decoder, so code that wants both must try both.
 */
#pragma once
// The castle siege answers of the server, decoded from the raw packets.
#include "siege/siege.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace orv::siege {

namespace reply {
struct Status { std::uint8_t result = 0; siege::Status status; };
struct Register { std::uint8_t result = 0; };
struct GiveUp { std::uint8_t result = 0; };
struct Registration { std::uint8_t result = 0; std::uint32_t marks = 0; bool giving_up = false; };
struct Mark { std::uint8_t result = 0; std::uint32_t marks = 0; };
struct Buy { std::uint8_t result = 0; std::uint32_t number = 0, index = 0; };
struct Repair { std::uint8_t result = 0; std::uint32_t number = 0; std::array<std::uint32_t, 3> more{}; };
struct Upgrade { std::uint8_t result = 0; std::uint32_t number = 0; std::array<std::uint32_t, 3> more{}; };
struct Taxes { std::uint8_t result = 0, rate1 = 0, rate2 = 0; std::uint64_t treasury = 0; };
struct TaxChange { std::uint8_t result = 0, kind = 0; std::uint32_t value = 0; };
struct Withdraw { std::uint8_t result = 0; std::uint64_t treasury = 0; };
struct HuntPublic { std::uint8_t result = 0; bool is_public = false; };
struct Npcs { std::uint8_t result = 0; std::vector<Npc> list; };
// Has no result byte, unlike most of its neighbours, so an empty list is all that tells of no
// guilds.
struct Registered { std::vector<RegisteredGuild> list; };
struct Sides { std::uint8_t result = 0; std::vector<SideGuild> list; };
struct Hunt { std::uint8_t role = 0; bool open = false; std::uint32_t price = 0, max = 0, unit = 0; };
struct HuntEnter { std::uint8_t result = 0; };
}  // namespace reply

using SiegeReply = std::variant<reply::Status, reply::Register, reply::GiveUp, reply::Registration, reply::Mark, reply::Buy,
                                reply::Repair, reply::Upgrade, reply::Taxes, reply::TaxChange, reply::Withdraw,
                                reply::HuntPublic, reply::Npcs, reply::Registered, reply::Sides, reply::Hunt, reply::HuntEnter>;

// The tax notice (B2 1A): its type and rate.
struct TaxNotice {
  std::uint8_t type = 0, rate = 0;
};

// An empty optional means the bytes gave no notice, which differs from a notice whose rate is 0.
std::optional<TaxNotice> decode_tax_notice(std::span<const std::uint8_t> b);
// The answer a packet carries; nothing for other packets or short ones.
std::optional<SiegeReply> decode_siege_reply(std::span<const std::uint8_t> b);
// Takes the whole variant, so a new alternative in SiegeReply needs its case here and in the
// decoder.
std::string reply_text(const SiegeReply& r);

}  // namespace orv::siege
