/*
 * Runs the Python server script as a child process and reads back the traffic it records. start()
 * spawns it with ports left open, waits for the line on its standard output that names the ports
 * it got, and hands out a server only once the connect port is known. From then on the object owns
 * both the process and the record file, and its destruction ends the one before it deletes the
 * other.
 */
#pragma once
// The Python test server as a child process on free loopback ports.
#include "net_test_support.hpp"

#include "engine/os/process.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace orv::net::testing {

struct TestServer {
  engine::os::Child child;
  std::uint16_t connect_port = 0;
  std::uint16_t chat_port = 0;
  std::uint16_t front_port = 0;  // with --front-port
  std::string record;

  TestServer() = default;
  TestServer(TestServer&&) = default;
  ~TestServer() {
    // A server whose spawn failed is destroyed too, so only a real pid is killed and then reaped.
    if (child.pid() > 0) {
      (void)child.kill();
      (void)child.wait();
    }
    if (!record.empty()) std::remove(record.c_str());
  }

  // Starts tools/test-server/server.py on free ports; nothing when it does not come up.
  static std::unique_ptr<TestServer> start(std::vector<std::string> extra = {}, const std::string& script = "") {
    static int counter = 0;
    auto server = std::make_unique<TestServer>();
    // The pid keeps test processes running at the same time apart, the counter the servers within
    // one process.
    std::string base = ::testing::TempDir() + "/net_session_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    server->record = base + ".rec";
    std::vector<std::string> argv{python(), source_dir() + "/tools/test-server/server.py",
                                  "--connect-port", "0", "--game-port", "0", "--timeout", "60",
                                  "--record", server->record};
    if (!script.empty()) {
      // The temporary stream closes at the end of this statement, so the script is complete on
      // disk before the spawn.
      std::ofstream(base + ".script") << script;
      argv.push_back("--script");
      argv.push_back(base + ".script");
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    engine::os::SpawnOptions options;
    options.out = engine::os::Stdio::pipe;
    auto child = engine::os::spawn(argv, options);
    if (!child) return nullptr;
    server->child = std::move(*child);
    std::string line;
    pollfd fd{server->child.stdout_fd(), POLLIN, 0};
    // The 15 seconds start anew with each chunk; a timeout leaves the line without its ports.
    while (line.find('\n') == std::string::npos && poll(&fd, 1, 15000) > 0) {
      char buffer[256];
      ssize_t n = read(fd.fd, buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    auto port_after = [&](const char* key) {
      auto at = line.find(key);
      // atoi stops at the first non-digit, so "chat=4002 front=4003" gives 4002 for "chat=".
      return at == std::string::npos ? 0 : static_cast<std::uint16_t>(std::atoi(line.c_str() + at + std::strlen(key)));
    };
    server->connect_port = port_after("connect=");
    server->chat_port = port_after("chat=");
    server->front_port = port_after("front=");
    if (server->connect_port == 0) return nullptr;
    return server;
  }

  std::string address() const { return "127.0.0.1:" + std::to_string(connect_port); }

  std::vector<std::string> recorded(const std::string& kind) const {
    std::vector<std::string> lines;
    std::ifstream in(record);
    for (std::string l; std::getline(in, l);) {
      if (l.rfind(kind + " ", 0) == 0) lines.push_back(l.substr(kind.size() + 1));
    }
    return lines;
  }

  // The recorded lines once there are at least `count` of them (the server writes its record
  // after the client's bytes arrive, so a test may ask before the last line is in).
  std::vector<std::string> recorded_at_least(const std::string& kind, std::size_t count) const {
    auto lines = recorded(kind);
    // Gives up after 200 waits of 50 ms, about 10 seconds, and may then return fewer lines than
    // asked.
    for (int tries = 0; lines.size() < count && tries < 200; ++tries) {
      poll(nullptr, 0, 50);
      lines = recorded(kind);
    }
    return lines;
  }
};

}  // namespace orv::net::testing
