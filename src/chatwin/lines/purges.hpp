#pragma once
// Purges of lines the service takes back: while a character is in the world the web front's purge
// list is fetched every 60 s on a thread of its own (over verified HTTPS, or plain HTTP to this
// computer only); the newest list is applied to the window's lines, to the chat log's lines the
// window has not taken in, and once per purge to every history file on this device. The purges
// applied to the files are kept in chat/purged.txt.
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chatwin {

inline constexpr float kPurgePeriodSecs = 60.0f;

struct PurgeRecord {
  std::string id;
  std::uint64_t from = 0, to = 0;
  std::string scope;               // lower case: "all", or a channel's name without its "#"
  std::vector<std::string> names;  // lower case; empty: any sender
  std::string text;                // lower case; empty: any text
  friend bool operator==(const PurgeRecord&, const PurgeRecord&) = default;
};

using PurgeList = std::vector<PurgeRecord>;

struct Purges {
  Purges();
  engine::Sender<PurgeList> sender;
  std::unique_ptr<std::mutex> receiver_lock;
  engine::Receiver<PurgeList> receiver;
  std::uint32_t requested = 0;
  float requested_at = 0.0f;
  std::optional<std::set<std::string>> applied;  // read from purged.txt when first needed
  bool applied_unreadable = false;               // purged.txt could not be read: not written over
  engine::WorkerSet jobs;                        // the fetches running, joined when the resource goes
};

// One answer line: id, from, to, scope, then optional names and text; TAB-separated, each field
// trimmed and (but the id) lower-cased. Nothing for a line that breaks the format.
std::optional<PurgeRecord> parse_purge_line(std::string_view line);
PurgeList parse_purge_list(std::string_view answer);
bool purge_matches(const PurgeRecord& record, const chat::ChatLine& line);

// The thread's work: one GET of /chat-purge, the list (even an empty one) into the channel.
void purge_list_job(engine::Sender<PurgeList> out, std::stop_token stop);

void start_purge_fetch(engine::World& world);
void apply_purges(engine::World& world);

}  // namespace orv::chatwin
