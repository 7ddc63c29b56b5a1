// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/loopback_http.h"

#include <chrono>

namespace zarnet::testing {

// Binds a free loopback port before listening so Port() is known at once, runs the listen loop on
// its own thread, then polls every 5 ms until the server reports running.
void LoopbackHttp::Start() {
  port_ = server.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void LoopbackHttp::Stop() {
  {
    // The flag is set under the same mutex the held handlers wait on, so none of them can check it
    // and then miss the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();  // held requests first, or the server's workers never end
  server.stop();
  if (thread_.joinable()) thread_.join();
}

void LoopbackHttp::AnswerNothing() {
  // Each request parks its worker here until Stop() sets stopping_; no response is written.
  auto hold = [this](const httplib::Request&, httplib::Response&) {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return stopping_; });
  };
  server.Get(".*", hold);
  server.Post(".*", hold);
}

}  // namespace zarnet::testing
