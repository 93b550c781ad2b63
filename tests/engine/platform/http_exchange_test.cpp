// The desktop's HttpExchange against a local server, for what its callers' tests do not
// reach: the cap hangs up on a long answer instead of reading it to the end, a silent
// server is a time-out and a refused connection is not, a failure's status comes without
// its body, the answer waits for the main-thread queue, and an exchange cut short by the
// end of its owner never answers.

#include "engine/platform/http_exchange.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/dispatch.h"
#include "engine/platform/collector_server.h"

namespace kerbside {
namespace {

// Far more than any buffer between the two ends holds, so a client that read it all
// would make the server write it all.
constexpr std::size_t kLongAnswer = 64u << 20;
constexpr std::size_t kChunk = 16u << 10;

// /ok says hello; /announced and /stream send kLongAnswer bytes with and without a
// Content-Length, /fail sends them with status 500; /silent says nothing until the test
// ends. Each counts the bytes it got out before the client hung up.
class LongAnswerServer {
  public:
    LongAnswerServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server_.Get("/announced", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kLongAnswer, "application/octet-stream",
                                          [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                              return write("/announced", std::min(length, kChunk), sink);
                                          });
        });
        const auto chunked = [this](const std::string& path) {
            return [this, path](const httplib::Request&, httplib::Response& response) {
                if (path == "/fail") response.status = 500;
                response.set_chunked_content_provider(
                    "application/octet-stream", [this, path](std::size_t offset, httplib::DataSink& sink) {
                        if (offset >= kLongAnswer) {
                            sink.done();
                            return true;
                        }
                        return write(path, kChunk, sink);
                    });
            };
        };
        server_.Get("/stream", chunked("/stream"));
        server_.Get("/fail", chunked("/fail"));
        server_.Get("/silent", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            response.set_content("too late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LongAnswerServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::size_t sent(const std::string& path) {
        std::lock_guard lock(mutex_);
        return sent_[path];
    }

  private:
    bool write(const std::string& path, std::size_t length, httplib::DataSink& sink) {
        const std::string chunk(length, 'x');
        if (!sink.write(chunk.data(), chunk.size())) return false;
        std::lock_guard lock(mutex_);
        sent_[path] += chunk.size();
        return true;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::map<std::string, std::size_t> sent_;
};

class HttpExchangeTest : public ::testing::Test {
  protected:
    HttpRequest get(const std::string& path, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        HttpRequest request;
        request.origin = server.origin();
        request.path = path;
        request.timeout = timeout;
        request.maxAnswerBytes = 64u << 10;
        return request;
    }
    // Waits as a headless run does: for the exchange's ticket, then the queue's drain.
    HttpAnswer exchange(HttpRequest request) {
        std::optional<HttpAnswer> got;
        http.send(
            std::move(request), [&](HttpAnswer answer) { got = std::move(answer); }, work.begin("exchange"));
        EXPECT_TRUE(work.waitForAll(std::chrono::minutes(1)));
        EXPECT_FALSE(got) << "answered before the main-thread queue ran";
        EXPECT_EQ(queue.pending(), 1u) << "the ticket ended before the answer was queued";
        queue.drain([](const std::exception& e) { ADD_FAILURE() << e.what(); });
        EXPECT_TRUE(got);
        return got.value_or(HttpAnswer{});
    }

    LongAnswerServer server;
    MainThreadQueue queue;
    BackgroundWork work;
    HttpExchange http{queue};
};

TEST_F(HttpExchangeTest, AGoodAnswerComesThroughTheMainThreadQueue) {
    const HttpAnswer answer = exchange(get("/ok"));
    EXPECT_EQ(answer.failure, HttpFailure::None);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "hello");
}

TEST_F(HttpExchangeTest, TheCapHangsUpOnALongAnswerInsteadOfReadingItToTheEnd) {
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"/announced", "the server announced 67108864 bytes, more than the 65536 allowed"},
        {"/stream", "the answer is longer than the 65536 bytes allowed"},
    };
    for (const auto& c : cases) {
        const HttpAnswer answer = exchange(get(c.path));
        EXPECT_EQ(answer.failure, HttpFailure::TooLarge) << c.path;
        EXPECT_EQ(answer.error, c.error);
        EXPECT_TRUE(answer.body.empty()) << c.path;
        EXPECT_LT(server.sent(c.path), kLongAnswer / 2) << c.path << ": read on after the cap";
    }
}

TEST_F(HttpExchangeTest, AFailureStatusComesAloneAndItsBodyIsNotRead) {
    const HttpAnswer answer = exchange(get("/fail"));
    EXPECT_EQ(answer.failure, HttpFailure::None);
    EXPECT_EQ(answer.status, 500);
    EXPECT_TRUE(answer.body.empty());
    EXPECT_LT(server.sent("/fail"), kLongAnswer / 2);
}

TEST_F(HttpExchangeTest, ASilentServerIsATimeOutAndNoListenerIsARefusal) {
    const HttpAnswer silent = exchange(get("/silent", std::chrono::milliseconds(200)));
    EXPECT_EQ(silent.failure, HttpFailure::Timeout);
    EXPECT_EQ(silent.error, "no complete answer within 200 ms");

    HttpRequest nobody = get("/ok");
    nobody.origin = testing::deadAddress("");
    const HttpAnswer refused = exchange(nobody);
    EXPECT_EQ(refused.failure, HttpFailure::Refused) << refused.error;
    EXPECT_FALSE(refused.error.empty());
}

TEST_F(HttpExchangeTest, AnExchangeCutShortByItsOwnersEndNeverAnswers) {
    bool answered = false;
    {
        HttpExchange shortLived(queue);
        shortLived.send(
            get("/silent", std::chrono::minutes(5)), [&](HttpAnswer) { answered = true; },
            work.begin("cut short"));
    }  // does not wait out the five minutes
    EXPECT_TRUE(work.waitForAll(std::chrono::milliseconds(0))) << "the ticket outlived the exchange";
    queue.drain([](const std::exception& e) { ADD_FAILURE() << e.what(); });
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace kerbside
