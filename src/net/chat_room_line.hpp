#pragma once
// The chat-room connection: one per open room, with a connection thread (join, lines,
// keep-alive, leave) and a reader thread that hands ChatRoomEvent values to the friends module.
// The caller owns the connection thread and the connection thread owns the reader.
#include "net/chat_room.hpp"

#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"

#include <stop_token>
#include <string>

namespace orv::net {

struct ChatRoomStart {
  engine::Sender<ChatRoomEvent> events;  // the friends module's queue
  engine::Receiver<Packet> outgoing;     // lines the friends module builds; dropping its sender leaves
  std::string host;                      // the chat server, as the game server named it
  std::uint32_t ticket = 0;
  std::uint16_t room = 0;
  std::uint16_t world_offset = 0;        // added to the chat port
  std::string game_host;                 // the game server's own host (trusted for chat)
};

// Starts the connection thread. Dropping the returned Worker leaves the room (as dropping the
// outgoing sender does: the lines queued and the goodbye go out first, a write the server does not
// take gives up after 2 s) and joins the thread; keep it with the room's queue.
engine::Worker start_chat_room(ChatRoomStart start);

// The connection thread's body (blocking; tests call it on a thread of their own). A set `stop`
// leaves the room: what is queued, then the goodbye, then the line closes.
void chat_room_thread_main(ChatRoomStart start, std::stop_token stop = {});

}  // namespace orv::net
