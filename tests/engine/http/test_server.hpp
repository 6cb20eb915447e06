/*
 * Takes connections on an acceptor thread and gives each one its own thread, which reads a
 * request, calls the handler, writes the reply's bytes and loops for the next request. The handler
 * runs on those connection threads, so with several connections open it can be called concurrently
 * and must guard whatever state it shares. One atomic stop flag ends the accepting, reading and
 * stalling loops, whose waits are cut into slices of 10 or 20 ms so that they notice it soon.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the client's tests: one thread per connection,
// keep-alive, answers made by the test's handler.
#include "engine/net/socket.hpp"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct SeenRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
  std::string body;

  // The comparison is exact, so the caller passes the name in lower case. The first match wins,
  // and a missing header reads the same as an empty one.
  std::string header(const std::string& lower_name) const {
    for (const auto& [n, v] : headers)
      if (n == lower_name) return v;
    return {};
  }
};

struct Reply {
  std::string raw;     // bytes to send as they are
  bool stall = false;  // send nothing and hold the connection until the server stops
  bool close_after = false;
};

// Each extra header must bring its own "\r\n", because the blank line that ends the head follows
// directly: "X-A: 1\r\n" is a complete value for the argument.
inline Reply http_reply(int status, const std::string& body, const std::string& extra_headers = {}) {
  return {"HTTP/1.1 " + std::to_string(status) + " Whatever\r\nContent-Length: " + std::to_string(body.size()) +
          "\r\n" + extra_headers + "\r\n" + body};
}

class TestServer {
 public:
  using Handler = std::function<Reply(const SeenRequest&)>;

  explicit TestServer(Handler handler) : handler_(std::move(handler)) {
    auto l = engine::net::listen_loopback();
    listener_ = std::move(*l);
    // Started only once listener_ holds the listening socket, because the new thread uses it at
    // once.
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  // On a listening socket the test made (another loopback address, a fixed port).
  TestServer(Handler handler, engine::net::Listener listener) : handler_(std::move(handler)), listener_(std::move(listener)) {
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~TestServer() {
    stop_ = true;
    // The acceptor goes first: after this join nobody appends to connections_ while it is walked.
    // Connection threads do not take the mutex, so joining them under the lock cannot deadlock.
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (auto& t : connections_) t.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(listener_.port) + path;
  }
  // Counts connections, not requests: two requests over one kept-alive connection leave it at 1,
  // so a test can tell reuse from reconnecting.
  int connections() const { return connection_count_; }

 private:
  void accept_loop() {
    while (!stop_) {
      auto s = engine::net::accept(listener_, std::chrono::milliseconds(20));
      if (!s.ok()) continue;
      ++connection_count_;
      std::lock_guard lock(mutex_);
      // The closure owns the socket, which keeps it alive for as long as its thread serves it.
      connections_.emplace_back([this, socket = std::make_shared<engine::net::Socket>(std::move(*s))] {
        serve(*socket);
      });
    }
  }

  // Reads one byte, waking regularly to notice a stop. False when the line or the server ends.
  bool read_byte(const engine::net::Socket& socket, char& c) {
    std::uint8_t b;
    while (!stop_) {
      auto r = engine::net::read_exact(socket, std::span(&b, 1), std::chrono::milliseconds(20));
      if (r.ok()) {
        c = static_cast<char>(b);
        return true;
      }
      if (r.status != engine::net::ReadStatus::timed_out) return false;
    }
    return false;
  }

  void serve(const engine::net::Socket& socket) {
    for (;;) {
      std::string head;
      char c;
      // Reading single bytes stops exactly after the blank line, so the start of a body is never
      // swallowed into the head.
      while (head.find("\r\n\r\n") == std::string::npos) {
        if (!read_byte(socket, c)) return;
        head += c;
      }
      SeenRequest req;
      std::size_t line_end = head.find("\r\n");
      std::string first = head.substr(0, line_end);
      req.method = first.substr(0, first.find(' '));
      req.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
      std::size_t pos = line_end + 2;
      // The last two bytes are the empty line. For "GET / HTTP/1.1\r\nA: b\r\n\r\n" (24 bytes) the
      // header starts at 16, and the next position, 22, ends the loop.
      while (pos < head.size() - 2) {
        std::size_t end = head.find("\r\n", pos);
        std::string line = head.substr(pos, end - pos);
        std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        req.headers.emplace_back(name, value);
        pos = end + 2;
      }
      // Without a Content-Length the request is taken to have no body.
      std::size_t length = req.header("content-length").empty() ? 0 : std::stoul(req.header("content-length"));
      while (req.body.size() < length) {
        if (!read_byte(socket, c)) return;
        req.body += c;
      }
      Reply reply = handler_(req);
      if (reply.stall) {
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
      }
      auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(reply.raw.data()), reply.raw.size());
      if (!engine::net::write_all(socket, bytes).ok() || reply.close_after) return;
    }
  }

  Handler handler_;
  engine::net::Listener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connection_count_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
};
