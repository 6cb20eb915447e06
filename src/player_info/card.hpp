#pragma once
// The player card: the one card of another player (name, class, guild, index), what that player
// made public on the web front (worn gear, class and level, showcase count), the commend menu's
// kudos, and the answer channel the web jobs send on. Opening a card replaces the last one.
#include "engine/core/world.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"
#include "items/item.hpp"
#include "web/front_request.hpp"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orv::player_info {

inline constexpr std::string_view kCardPane = "playercard";
inline constexpr std::string_view kGearPane = "playergear";
inline constexpr std::string_view kPickPane = "playerpick";

struct KudosView {
  std::vector<std::pair<std::string, std::uint32_t>> counts;  // in the answer's order
  std::vector<std::string> mine;  // the kinds the user gave this player
  bool loaded = false;
  bool asking = false;
  friend bool operator==(const KudosView&, const KudosView&) = default;
};

struct GearRow {
  items::Item item;
  std::uint8_t slot = 0;  // 0..11
  friend bool operator==(const GearRow&, const GearRow&) = default;
};

struct PublicProfile {
  std::vector<GearRow> gear;  // helm, armor, pants, gloves, boots, main, off, wings, pendant, rings, pet
  std::optional<std::string> class_text;
  std::optional<std::uint32_t> level;
  std::optional<std::uint32_t> stall_count;
  bool equipment = false;
  bool profile = false;
  bool stall = false;
  bool kudos_known = false;  // the answer has a "kudos" member (any value)
  friend bool operator==(const PublicProfile&, const PublicProfile&) = default;
};

struct Card {
  std::string name;
  std::string class_text;
  KudosView kudos;
  std::optional<std::string> guild;
  std::optional<PublicProfile> public_profile;
  std::int16_t index = 0;
  bool ours = false;
  bool ask = false;       // the public profile is still to be asked for
  bool answered = false;  // the front's answer for this card came
  std::uint8_t pick = 2;  // the open pick menu: 0 commend, 1 report, 2 none
  friend bool operator==(const Card&, const Card&) = default;
};

enum class PostKind : std::uint8_t { Commend, Report };
enum class KudosMode : std::uint8_t { Read, Give, Undo };

struct PublicAnswer {
  std::string name;
  std::optional<PublicProfile> profile;
};
struct PostedAnswer {
  web::FrontOutcome reply;
  std::string word;
  std::string name;
  PostKind kind = PostKind::Commend;
  KudosMode mode = KudosMode::Read;
};
using CardAnswer = std::variant<PublicAnswer, PostedAnswer>;

// The web front's request as the jobs make it: method, path, body. Tests put their own.
using FrontCall = std::function<web::FrontOutcome(std::string_view method, std::string_view path, std::string_view body,
                                                  std::stop_token stop)>;

// Both ends of the card's answer channel, the front call and the running jobs, which are stopped
// and joined when the resource goes (no job outlives what it sends on).
struct CardChannel {
  engine::Sender<CardAnswer> sender;
  std::mutex mutex;
  engine::Receiver<CardAnswer> receiver;
  FrontCall call;
  engine::WorkerSet jobs;
  CardChannel();
  CardChannel(CardChannel&&) noexcept;
  CardChannel& operator=(CardChannel&&) noexcept;
  ~CardChannel();
};

// The slot number of a slot word of the front ("helm" 2 ...), nothing for another word.
std::optional<std::uint8_t> slot_of_word(std::string_view word);

// The public profile in a /wiki-sync answer's body; nothing for anything unusable.
std::optional<PublicProfile> parse_public_profile(std::string_view body);
// The showcase's item count in a /stall answer's body ("items", else "forSale").
std::optional<std::uint32_t> parse_stall_count(std::string_view body);

// Runs `body` on a job thread of the card's, with the channel's sender and front call.
void start_card_job(engine::World& world, std::string name,
                    std::function<void(const engine::Sender<CardAnswer>&, const FrontCall&, std::stop_token)> body);

void open_player_card(engine::World& world, std::int16_t index, std::string name, std::string class_text,
                      std::optional<std::string> guild, bool ours);

void card_ask_front(engine::World& world);
void card_answers(engine::World& world);
void card_reset(engine::World& world);

}  // namespace orv::player_info
