// One request through the engine's web client in a process of its own, for the tests that change
// what the process loads (a stand-in for part of libcurl, preloaded): "orv_test_http_probe URL [PINS]"
// prints "status=N refused_landing=0|1 error=[...] body=[...]".
#include "engine/http/http.hpp"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orv_test_http_probe URL [PINS]\n");
    return 2;
  }
  engine::http::Request request{.url = argv[1]};
  if (argc > 2) request.connect_to = argv[2];
  const engine::http::Response r = engine::http::perform(request);
  std::printf("status=%u refused_landing=%d error=[%s] body=[%s]\n", static_cast<unsigned>(r.status),
              r.refused_landing ? 1 : 0, r.error.c_str(), r.body.c_str());
  return 0;
}
