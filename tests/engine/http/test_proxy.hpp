#pragma once
// A forwarding proxy on 127.0.0.1 for the client's tests, as a proxy on this computer behaves: it
// takes plain HTTP requests in absolute form, CONNECT tunnels and SOCKS5 (on a second port), looks
// a name up on a resolver of its own (the test's, which may answer it otherwise than it answered
// the client) and dials what that gives. Every other computer is one loopback server standing for
// them all (`elsewhere`); 127.0.0.1 is this computer, dialled on the port asked for. It notes what
// it was handed and where it dialled: "GET http://198.51.100.7:80/x -> elsewhere".
#include "engine/net/socket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TestProxy {
 public:
  // The proxy's own look-up of a name: an address, or nothing when it fails.
  using Resolver = std::function<std::optional<std::string>(const std::string& name)>;

  TestProxy(Resolver resolver, std::uint16_t elsewhere_port) : resolver_(std::move(resolver)), elsewhere_(elsewhere_port) {
    http_ = std::move(*engine::net::listen_loopback());
    socks_ = std::move(*engine::net::listen_loopback());
    threads_.emplace_back([this] { accept_loop(http_, false); });
    threads_.emplace_back([this] { accept_loop(socks_, true); });
  }
  ~TestProxy() {
    stop_ = true;
    for (auto& t : threads_) t.join();
    std::lock_guard lock(mutex_);
    for (auto& t : connections_) t.join();
  }

  std::string http_url() const { return "http://127.0.0.1:" + std::to_string(http_.port); }
  std::string socks_url() const { return "socks5h://127.0.0.1:" + std::to_string(socks_.port); }
  std::vector<std::string> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }

 private:
  void note(std::string line) {
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(line));
  }

  void accept_loop(const engine::net::Listener& listener, bool socks) {
    while (!stop_) {
      auto s = engine::net::accept(listener, std::chrono::milliseconds(20));
      if (!s.ok()) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, socks, socket = std::make_shared<engine::net::Socket>(std::move(*s))] {
        engine::net::set_read_timeout(*socket, std::chrono::milliseconds(2000));
        if (socks) serve_socks(*socket);
        else serve_http(*socket);
      });
    }
  }

  // Where the proxy connects for `host` (a name it looks up, or an address) on `port`.
  std::optional<engine::net::Socket> dial(std::string host, std::uint16_t port, std::string& where) {
    if (host.size() >= 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) != 1 && inet_pton(AF_INET6, host.c_str(), &v6) != 1) {
      const std::optional<std::string> answer = resolver_(host);
      if (!answer) {
        where = "no such name";
        return std::nullopt;
      }
      host = *answer;
    }
    const bool here = host == "127.0.0.1";
    where = here ? "here" : "elsewhere";
    auto address = engine::net::resolve("127.0.0.1", here ? port : elsewhere_);
    if (!address || address->empty()) return std::nullopt;
    auto socket = engine::net::connect_address(address->front(), std::chrono::milliseconds(2000));
    if (!socket) return std::nullopt;
    return std::move(*socket);
  }

  static bool write_text(const engine::net::Socket& s, std::string_view text) {
    return engine::net::write_all(s, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())).ok();
  }

  static bool read_bytes(const engine::net::Socket& s, std::uint8_t* out, std::size_t n) {
    return engine::net::read_exact(s, std::span(out, n)).ok();
  }

  // Both ways until either side ends.
  static void relay(const engine::net::Socket& a, const engine::net::Socket& b) {
    std::uint8_t buffer[4096];
    for (;;) {
      pollfd fds[2] = {{a.fd, POLLIN, 0}, {b.fd, POLLIN, 0}};
      if (::poll(fds, 2, 2000) <= 0) return;
      for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const engine::net::Socket& from = i == 0 ? a : b;
        const engine::net::Socket& to = i == 0 ? b : a;
        const ssize_t n = ::recv(from.fd, buffer, sizeof buffer, 0);
        if (n <= 0 || !engine::net::write_all(to, std::span(buffer, static_cast<std::size_t>(n))).ok()) return;
      }
    }
  }

  void serve_http(const engine::net::Socket& client) {
    std::string head;
    std::uint8_t c;
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (!read_bytes(client, &c, 1)) return;
      head += static_cast<char>(c);
    }
    const std::string first = head.substr(0, head.find("\r\n"));
    const std::string method = first.substr(0, first.find(' '));
    const std::string target = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
    std::string where;
    if (method == "CONNECT") {
      const std::size_t colon = target.rfind(':');
      auto upstream = dial(target.substr(0, colon), static_cast<std::uint16_t>(std::stoi(target.substr(colon + 1))), where);
      if (!upstream) {
        note("CONNECT " + target + " -> " + where);
        write_text(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        return;
      }
      write_text(client, "HTTP/1.1 200 Connection established\r\n\r\n");
      // The client's first flight: a TLS hello names its server in plain text.
      std::uint8_t hello[2048];
      const ssize_t n = ::recv(client.fd, hello, sizeof hello, 0);
      const std::string bytes(reinterpret_cast<const char*>(hello), n > 0 ? static_cast<std::size_t>(n) : 0);
      note("CONNECT " + target + " -> " + where + " hello=" + tls_server_name(bytes));
      return;
    }
    // "http://HOST[:PORT]/path": the request goes on in origin form.
    const std::size_t host_at = target.find("://") + 3;
    const std::size_t path_at = target.find('/', host_at);
    const std::string authority = target.substr(host_at, path_at - host_at);
    const std::size_t colon = authority.rfind(':');
    const bool has_port = colon != std::string::npos && authority.find(']', colon) == std::string::npos;
    auto upstream = dial(has_port ? authority.substr(0, colon) : authority,
                         has_port ? static_cast<std::uint16_t>(std::stoi(authority.substr(colon + 1))) : 80, where);
    note(method + " " + target + " -> " + where);
    if (!upstream) {
      write_text(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    write_text(*upstream, method + " " + target.substr(path_at) + head.substr(first.size()));
    relay(client, *upstream);
  }

  void serve_socks(const engine::net::Socket& client) {
    std::uint8_t greeting[2];
    if (!read_bytes(client, greeting, 2) || greeting[0] != 5) return;
    std::vector<std::uint8_t> methods(greeting[1]);
    if (!methods.empty() && !read_bytes(client, methods.data(), methods.size())) return;
    write_text(client, std::string("\x05\x00", 2));
    std::uint8_t request[4];
    if (!read_bytes(client, request, 4)) return;
    std::string host;
    if (request[3] == 1) {
      in_addr a{};
      if (!read_bytes(client, reinterpret_cast<std::uint8_t*>(&a), 4)) return;
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &a, text, sizeof text);
      host = text;
    } else if (request[3] == 4) {
      in6_addr a{};
      if (!read_bytes(client, reinterpret_cast<std::uint8_t*>(&a), 16)) return;
      char text[INET6_ADDRSTRLEN] = {};
      inet_ntop(AF_INET6, &a, text, sizeof text);
      host = text;
    } else {
      std::uint8_t length;
      if (!read_bytes(client, &length, 1)) return;
      host.resize(length);
      if (!read_bytes(client, reinterpret_cast<std::uint8_t*>(host.data()), length)) return;
    }
    std::uint8_t port_bytes[2];
    if (!read_bytes(client, port_bytes, 2)) return;
    const auto port = static_cast<std::uint16_t>(port_bytes[0] << 8 | port_bytes[1]);
    std::string where;
    auto upstream = dial(host, port, where);
    note("SOCKS " + host + ":" + std::to_string(port) + " -> " + where);
    if (!upstream) {
      write_text(client, std::string("\x05\x04\x00\x01\0\0\0\0\0\0", 10));
      return;
    }
    write_text(client, std::string("\x05\x00\x00\x01\x7f\0\0\x01\0\0", 10));
    relay(client, *upstream);
  }

  // The server name a TLS client hello carries (its server_name extension), empty when none.
  static std::string tls_server_name(const std::string& hello) {
    // Record (5), handshake head (4), version (2), random (32), then the variable parts.
    std::size_t at = 5 + 4 + 2 + 32;
    const auto byte = [&](std::size_t i) { return i < hello.size() ? static_cast<std::uint8_t>(hello[i]) : 0u; };
    const auto two = [&](std::size_t i) { return static_cast<std::size_t>(byte(i) << 8 | byte(i + 1)); };
    at += 1 + byte(at);    // session id
    at += 2 + two(at);     // cipher suites
    at += 1 + byte(at);    // compression methods
    const std::size_t end = at + 2 + two(at);
    for (at += 2; at + 4 <= end && at + 4 <= hello.size(); at += 4 + two(at + 2)) {
      if (two(at) != 0) continue;  // not server_name
      const std::size_t length = two(at + 4 + 3);
      return hello.substr(std::min(hello.size(), at + 4 + 5), length);
    }
    return {};
  }

  Resolver resolver_;
  std::uint16_t elsewhere_;
  engine::net::Listener http_, socks_;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::vector<std::string> seen_;
};
