#pragma once
// The wiki sync: once per hero and stay in the world, POST /wiki-sync tells the web front which
// character of which account plays (and, with ORV_WIKISYNC, switches its sharing on or off); a
// shared character's wiki links then carry the sync token.
#include "web/front_request.hpp"

#include "engine/core/app.hpp"
#include "engine/os/channel.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::wikisync {

struct WikiSyncResult {
  std::string name;  // the hero the request was made for
  std::string mode;  // "status", "on" or "off"
  web::FrontOutcome reply;
};

enum class Share : std::uint8_t { No = 0, Yes = 1, Unknown = 2 };

struct WikiSync {
  engine::Sender<WikiSyncResult> sender;
  engine::Receiver<WikiSyncResult> receiver;
  std::optional<std::string> last_name;
  Share share = Share::Unknown;
  bool pending = false;
};
WikiSync make_wiki_sync();

// ORV_WIKISYNC: exactly "on" or "off", else "status".
std::string sync_mode(std::optional<std::string_view> value);

void start_wiki_sync(engine::World& world);
void drain_wiki_sync(engine::World& world);
void forget_wiki_sync(engine::World& world);

struct WikiSyncPlugin {
  void build(engine::App& app);
};

}  // namespace orv::wikisync
