// The desktop's HTTP: cpp-httplib, one worker thread per exchange, and beside it a
// watchdog that cuts the connection at the deadline of the whole exchange or when the
// exchange is cancelled.

#include <httplib.h>

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "engine/core/dispatch.h"
#include "engine/platform/http_exchange.h"

namespace kerbside {

namespace {

using Clock = std::chrono::steady_clock;

// Shared by an exchange's worker, its watchdog and the exchange's owner.
struct Flight {
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
    bool returned = false;  // the client has given its result
    bool done = false;      // the worker has nothing left to do: it may be joined
};

bool success(int status) {
    return status >= 200 && status <= 299;
}

// The client's own time-outs bound each wait for data, so a server that sends its headers
// a byte a second would never trip them. This cuts the connection at the deadline of the
// whole exchange, whatever is being read then, or as soon as the exchange is cancelled.
// The client takes a stop only once its request is in flight, so one asked for just
// before that is asked for again.
class Watchdog {
  public:
    Watchdog(httplib::Client& client, Flight& flight, Clock::time_point deadline)
        : flight_(flight), thread_([&client, &flight, deadline] {
              std::unique_lock lock(flight.mutex);
              const auto over = [&flight] { return flight.returned || flight.cancelled; };
              flight.changed.wait_until(lock, deadline, over);
              while (!flight.returned) {
                  lock.unlock();
                  client.stop();
                  lock.lock();
                  flight.changed.wait_for(lock, std::chrono::milliseconds(20),
                                          [&flight] { return flight.returned; });
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(flight_.mutex);
            flight_.returned = true;
        }
        flight_.changed.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    Flight& flight_;
    std::thread thread_;
};

HttpFailure failureOf(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
        case httplib::Error::BindIPAddress:
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLLoadingCerts:
        case httplib::Error::SSLServerVerification:
        case httplib::Error::ConnectionTimeout:
            return HttpFailure::Refused;
        default:
            return HttpFailure::NoAnswer;
    }
}

HttpAnswer exchange(httplib::Client& client, Flight& flight, const HttpRequest& request) {
    HttpAnswer answer;
    const auto deadline = Clock::now() + request.timeout;
    const std::size_t cap = request.maxAnswerBytes;
    httplib::Request sent;
    sent.method = request.method;
    sent.path = request.path;
    for (const auto& [name, value] : request.headers) sent.headers.emplace(name, value);
    sent.body = request.body;
    int status = 0;
    sent.response_handler = [&](const httplib::Response& response) {
        status = response.status;
        if (!success(status)) return false;  // reported by its status alone
        if (response.has_header("Content-Length")) {
            const std::string length = response.get_header_value("Content-Length");
            const bool digits =
                !length.empty() && length.find_first_not_of("0123456789") == std::string::npos;
            if (digits && (length.size() > 19 || std::stoull(length) > cap)) {
                answer.failure = HttpFailure::TooLarge;
                answer.error = announcedTooLargeText(length, cap);
                return false;
            }
        }
        return true;
    };
    sent.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        if (answer.body.size() + length > cap) {
            answer.failure = HttpFailure::TooLarge;
            answer.error = arrivedTooLargeText(cap);
            return false;
        }
        if (Clock::now() > deadline) {
            answer.failure = HttpFailure::Timeout;
            answer.error = timeoutText(request.timeout);
            return false;
        }
        answer.body.append(data, length);
        return true;
    };

    const Watchdog watchdog(client, flight, deadline);
    const httplib::Result result = client.send(sent);
    if (answer.failure != HttpFailure::None) {
        answer.body.clear();
        return answer;
    }
    if (status != 0 && !success(status)) {
        answer.status = status;
        answer.body.clear();
        return answer;
    }
    if (!result) {
        const bool late = Clock::now() >= deadline;
        answer.failure = late ? HttpFailure::Timeout : failureOf(result.error());
        answer.error = late ? timeoutText(request.timeout) : httplib::to_string(result.error());
        answer.body.clear();
        return answer;
    }
    answer.status = result->status;
    return answer;
}

}  // namespace

struct HttpExchange::Impl {
    explicit Impl(MainThreadQueue& queue) : answers(queue) {}

    struct Worker {
        std::shared_ptr<Flight> flight;
        std::thread thread;
    };

    // Joins the workers that have finished, so that a long run does not pile them up.
    void joinFinishedLocked() {
        workers.remove_if([](Worker& worker) {
            {
                std::lock_guard lock(worker.flight->mutex);
                if (!worker.flight->done) return false;
            }
            worker.thread.join();
            return true;
        });
    }

    MainThreadQueue& answers;
    std::mutex mutex;
    std::list<Worker> workers;
};

namespace {

void run(Flight& flight, MainThreadQueue& answers, HttpRequest request,
         std::function<void(HttpAnswer)> answer, BackgroundWork::Ticket waitedFor) {
    HttpAnswer got;
    bool cancelled = false;
    {
        httplib::Client client(request.origin);
        client.set_connection_timeout(request.timeout);
        client.set_read_timeout(request.timeout);
        client.set_write_timeout(request.timeout);
        client.set_follow_location(false);  // a redirect could lead anywhere
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        client.enable_server_certificate_verification(true);
#endif
        got = exchange(client, flight, request);
        std::lock_guard lock(flight.mutex);
        cancelled = flight.cancelled;
    }
    if (!cancelled) {
        answers.post(
            [answer = std::move(answer), got = std::move(got)]() mutable { answer(std::move(got)); });
    }
    waitedFor.finish();  // only now: the answer is in the queue for the next frame
    std::lock_guard lock(flight.mutex);
    flight.done = true;
}

}  // namespace

HttpExchange::HttpExchange(MainThreadQueue& answers) : impl_(std::make_unique<Impl>(answers)) {}

HttpExchange::~HttpExchange() {
    std::list<Impl::Worker> workers;
    {
        std::lock_guard lock(impl_->mutex);
        workers.swap(impl_->workers);
    }
    for (Impl::Worker& worker : workers) {
        {
            std::lock_guard lock(worker.flight->mutex);
            worker.flight->cancelled = true;
        }
        worker.flight->changed.notify_all();
    }
    for (Impl::Worker& worker : workers) worker.thread.join();
}

void HttpExchange::send(HttpRequest request, std::function<void(HttpAnswer)> answer,
                        BackgroundWork::Ticket waitedFor) {
    std::lock_guard lock(impl_->mutex);
    impl_->joinFinishedLocked();
    auto flight = std::make_shared<Flight>();
    std::thread thread(run, std::ref(*flight), std::ref(impl_->answers), std::move(request),
                       std::move(answer), std::move(waitedFor));
    impl_->workers.push_back({std::move(flight), std::move(thread)});
}

}  // namespace kerbside
