#pragma once
// A local analytics collector for the tests: cpp-httplib's server on 127.0.0.1 at a
// port of the system's choosing, keeping every upload it was sent.

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace kerbside::testing {

class CollectorServer {
  public:
    struct Upload {
        std::string key;
        nlohmann::ordered_json body;
    };

    CollectorServer() {
        server_.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            int status = 200;
            if (!statuses_.empty()) {
                status = statuses_.front();
                statuses_.pop_front();
            }
            if (status >= 200 && status < 300)
                uploads_.push_back({request.get_header_value("X-Analytics-Key"),
                                    nlohmann::ordered_json::parse(request.body, nullptr, false)});
            response.status = status;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would leave it listening for ever.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~CollectorServer() {
        server_.stop();
        thread_.join();
    }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    // The next uploads are answered with these statuses, then with 200 again.
    void answerWith(std::vector<int> statuses) {
        std::lock_guard lock(mutex_);
        statuses_.assign(statuses.begin(), statuses.end());
    }
    std::vector<Upload> uploads() const {
        std::lock_guard lock(mutex_);
        return uploads_;
    }
    // Every event accepted, in the order the collector took them.
    std::vector<nlohmann::ordered_json> events() const {
        std::vector<nlohmann::ordered_json> all;
        for (const Upload& upload : uploads())
            for (const auto& event : upload.body["events"]) all.push_back(event);
        return all;
    }

  private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Upload> uploads_;
    std::deque<int> statuses_;
};

// An address where nothing listens: a port the system gave out and took back, so that a
// connection is refused at once.
inline std::string deadAddress(const std::string& path = "/events") {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(sock);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

}  // namespace kerbside::testing
