#pragma once
// The test web front (tools/test-web/web.py) as a child process on a free loopback port: HTTPS
// with a certificate it makes for 127.0.0.1, or plain HTTP as a recorder; each request it got
// is one JSON line in its record.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orv::e2e {

struct TestWeb {
  engine::os::Child child;
  std::uint16_t port = 0;
  std::filesystem::path cert, record, news, answers;

  ~TestWeb() {
    if (child.pid() > 0) {
      (void)child.kill();
      (void)child.wait();
    }
  }
  // The secure base the client is pointed at (ORV_FRONT_HTTPS).
  std::string secure_base() const { return "https://127.0.0.1:" + std::to_string(port) + "/front"; }
  // The recorded requests' lines.
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Requests whose line holds `needle`.
  std::size_t requests_with(const std::string& needle) const {
    std::size_t n = 0;
    for (const std::string& line : requests()) n += line.find(needle) != std::string::npos;
    return n;
  }

  // Starts the front with its files in `folder` (news.txt and answers.json, written by the test).
  static std::unique_ptr<TestWeb> start(const std::filesystem::path& folder, std::vector<std::string> extra = {}) {
    auto web = std::make_unique<TestWeb>();
    web->record = folder / "web-requests.txt";
    web->news = folder / "news.txt";
    web->answers = folder / "answers.json";
    std::vector<std::string> argv{net::testing::python(), net::testing::source_dir() + "/tools/test-web/web.py",
                                  "--folder", folder.string(), "--record", web->record.string(),
                                  "--news", web->news.string(), "--answers", web->answers.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    engine::os::SpawnOptions options;
    options.out = engine::os::Stdio::pipe;
    auto child = engine::os::spawn(argv, options);
    if (!child) return nullptr;
    web->child = std::move(*child);
    std::string line;
    pollfd fd{web->child.stdout_fd(), POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&fd, 1, 15000) > 0) {
      char buffer[256];
      ssize_t n = read(fd.fd, buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    auto at = line.find("web=");
    if (at == std::string::npos) return nullptr;
    web->port = static_cast<std::uint16_t>(std::atoi(line.c_str() + at + 4));
    auto cert = line.find("cert=");
    if (cert != std::string::npos) web->cert = line.substr(cert + 5, line.find('\n') - cert - 5);
    if (web->port == 0) return nullptr;
    return web;
  }
};

}  // namespace orv::e2e
