// SPDX-License-Identifier: GPL-3.0-or-later
// An HTTP server on 127.0.0.1 with a thread of its own, for the client's tests.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zarnet::testing {

class LoopbackHttp {
 public:
  // Routes go on `server` before Start().
  httplib::Server server;

  LoopbackHttp() = default;
  ~LoopbackHttp() { Stop(); }
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;

  // Listens on a free port and returns once requests are served.
  void Start();
  // Ends serving; later requests find nobody listening.
  void Stop();
  // Takes every request and answers none until Stop(): a client without a
  // read time-out would wait for ever.
  void AnswerNothing();

  int Port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return Base() + path; }

 private:
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
};

}  // namespace zarnet::testing
