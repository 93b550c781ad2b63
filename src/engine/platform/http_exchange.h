#pragma once
// HttpExchange: one HTTP request, answered once, later, on the main thread. The game's two
// callers (the advert configuration fetch and the analytics upload) keep their own rules
// on top of it; this only carries the bytes. A runtime service:
// runtime.service<HttpExchange>().
//
// The desktop sends each request with cpp-httplib on a worker thread of its own
// (http_exchange_desktop.cpp); the browser sends it with its fetch, asynchronously on the
// main thread, with no thread at all (http_exchange_web.cpp). Either way the answer goes
// through the main-thread queue, so it is taken in at the start of a frame.
//
// Both enforce the request's rules the same way: the time-out bounds the whole exchange,
// from the connection to the last byte; a success's body longer than `maxAnswerBytes` is
// cut off as soon as it passes the cap, announced or not; redirects are not followed. An
// answer that is not a success (not 2xx) is reported by its status alone: its body is not
// read, so neither its size nor its speed turns it into another failure.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/background_work.h"

namespace kerbside {

class MainThreadQueue;
class Runtime;

struct HttpRequest {
    std::string method = "GET";
    std::string origin;  // "https://host[:port]", as HttpEndpoint and ConfigAddress give it
    std::string path;    // "/..." with any query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::milliseconds timeout{5000};
    std::size_t maxAnswerBytes = 64 * 1024;
};

enum class HttpFailure {
    None,      // the server answered: see the status
    Timeout,   // no complete answer within the time-out
    TooLarge,  // a success longer than the cap, announced or as it arrived
    Refused,   // no connection: nothing listens, the name is unknown, TLS or the browser refused it
    NoAnswer,  // connected, but the exchange broke off before a whole answer
};

struct HttpAnswer {
    HttpFailure failure = HttpFailure::None;
    int status = 0;     // when the server answered
    std::string body;   // a success's body; empty otherwise
    std::string error;  // what went wrong, for the log, when it failed
};

class HttpExchange {
  public:
    explicit HttpExchange(Runtime& runtime);
    // Answers go into `answers`; a program without a runtime (a test page) gives its own.
    explicit HttpExchange(MainThreadQueue& answers);
    // Cuts short every exchange under way; their answers never come.
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // Sends `request`; `answer` runs once on the main thread when the main-thread queue is
    // next drained after the exchange ended. `waitedFor`, when given, is finished only once
    // the answer is in the queue, so that a headless run that waits for it takes the answer
    // in at the next frame.
    void send(HttpRequest request, std::function<void(HttpAnswer)> answer,
              BackgroundWork::Ticket waitedFor = {});

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The texts both implementations give a failure, so that a log line reads the same on
// every platform.
inline std::string timeoutText(std::chrono::milliseconds timeout) {
    return "no complete answer within " + std::to_string(timeout.count()) + " ms";
}
inline std::string announcedTooLargeText(const std::string& announced, std::size_t cap) {
    return "the server announced " + announced + " bytes, more than the " + std::to_string(cap) + " allowed";
}
inline std::string arrivedTooLargeText(std::size_t cap) {
    return "the answer is longer than the " + std::to_string(cap) + " bytes allowed";
}

}  // namespace kerbside
