// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/service_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/loopback_http.h"

namespace zarnet {
namespace {

using testing::LoopbackHttp;

// PostForm sends the body bytes unchanged, including one above 0x7F, and labels them as a
// URL-encoded form. The handler copies what arrived, so the checks run after the reply has come
// back.
TEST(ServiceClient, PostsTheBodyBytesWithTheUserAgent) {
  LoopbackHttp s;
  std::string body, agent, type;
  s.server.Post("/accounts", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    agent = req.get_header_value("User-Agent");
    type = req.get_header_value("Content-Type");
    res.set_content("$ ok #", "text/plain");
  });
  s.Start();
  ServiceClient client;
  client.SetUserAgent("KuvSpecAccess");
  const HttpReply r = client.PostForm(s.Url("/accounts"), "nick=\xC8&pw=1");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.body, "$ ok #");
  EXPECT_EQ(body, "nick=\xC8&pw=1");
  EXPECT_EQ(agent, "KuvSpecAccess");
  EXPECT_EQ(type, "application/x-www-form-urlencoded");
}

// A 404 reply counts as a failure just like a refused connection. The port is read before Stop, so
// the second request goes to the same port after it has closed.
TEST(ServiceClient, ErrorStatusAndNoServerAreFailures) {
  LoopbackHttp s;
  s.server.Get("/missing",
               [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  s.Start();
  EXPECT_FALSE(HttpGet(s.Url("/missing")).ok);
  const int port = s.Port();
  s.Stop();
  EXPECT_FALSE(HttpGet("http://127.0.0.1:" + std::to_string(port) + "/").ok);
}

TEST(ServiceClient, SilentServerHitsTheReadTimeOut) {
  LoopbackHttp s;
  s.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    res.set_content("late", "text/plain");
  });
  s.Start();
  ServiceClient client;
  // One second is well under the handler's 2.5 s sleep, so the request must fail early. The 2.4 s
  // bound shows it did not wait for the late answer.
  client.SetReadTimeoutMs(1000);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Get(s.Url("/slow")).ok);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2400));
  EXPECT_EQ(client.ReadTimeoutMs(), 1000);  // stays on the shared client
}

}  // namespace
}  // namespace zarnet
