// The browser's HTTP: emscripten's fetch, started and answered on the main thread with no
// thread of our own, so it serves the threaded and the single-threaded builds alike.
//
// The browser calls back from its event loop, between frames; the answer is put in the
// main-thread queue there and taken in at the start of the next frame, as on the desktop.
// Nothing can wait for it: a headless run's wait for BackgroundWork has no counterpart in
// the page, whose main loop simply finds the answer in the queue some frames later.
//
// The size cap is enforced as the data arrives (onprogress gives the bytes so far and the
// announced length) and again on the whole answer, which catches a compressed answer
// that grows past it. Going over aborts the request at once: emscripten_fetch_close frees
// our side but leaves the browser's request running (and writing into what it freed), so
// the request is first aborted through http_exchange.web.js. Without that the download
// runs to its end and the page dies writing into freed memory.
//
// Link with -sFETCH=1 and --js-library http_exchange.web.js, and best with
// -sFETCH_SUPPORT_INDEXEDDB=0: nothing here uses IndexedDB, and with it the page opens a
// database of its own and holds main() back until it is open.

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "engine/core/dispatch.h"
#include "engine/platform/http_exchange.h"

// http_exchange.web.js: aborts the browser's request behind a fetch.
extern "C" void kerbside_fetch_abort(unsigned int fetchId);

namespace kerbside {

namespace {

bool success(int status) {
    return status >= 200 && status <= 299;
}

}  // namespace

struct HttpExchange::Impl {
    explicit Impl(MainThreadQueue& queue) : answers(queue) {}

    struct Pending {
        Impl* owner = nullptr;
        std::uint64_t serial = 0;
        HttpRequest request;  // the body stays here while the request is under way
        std::function<void(HttpAnswer)> answer;
        emscripten_fetch_t* fetch = nullptr;
        double startedMs = 0;
        bool connected = false;  // the status line and headers came
        bool closing = false;    // our own close: the error it raises is not an answer
    };

    static void closeFetch(Pending& pending, emscripten_fetch_t* fetch) {
        pending.closing = true;
        if (fetch->readyState != 4) kerbside_fetch_abort(fetch->id);
        emscripten_fetch_close(fetch);
    }

    // Ends `fetch` with `got`: the request is closed (aborted if still under way), the
    // answer queued for the main thread.
    void finish(Pending& pending, emscripten_fetch_t* fetch, HttpAnswer got) {
        closeFetch(pending, fetch);
        answers.post(
            [answer = std::move(pending.answer), got = std::move(got)]() mutable { answer(std::move(got)); });
        running.remove_if([&](const std::unique_ptr<Pending>& p) { return p.get() == &pending; });
    }

    static HttpAnswer failure(HttpFailure kind, std::string error) {
        HttpAnswer answer;
        answer.failure = kind;
        answer.error = std::move(error);
        return answer;
    }

    static Pending& of(emscripten_fetch_t* fetch) { return *static_cast<Pending*>(fetch->userData); }

    static void onProgress(emscripten_fetch_t* fetch) {
        Pending& pending = of(fetch);
        if (pending.closing) return;
        const std::size_t cap = pending.request.maxAnswerBytes;
        if (fetch->status != 0 && !success(fetch->status)) {
            HttpAnswer answer;  // reported by its status alone
            answer.status = fetch->status;
            pending.owner->finish(pending, fetch, std::move(answer));
        } else if (fetch->totalBytes > cap) {
            pending.owner->finish(pending, fetch,
                                  failure(HttpFailure::TooLarge,
                                          announcedTooLargeText(std::to_string(fetch->totalBytes), cap)));
        } else if (fetch->dataOffset + fetch->numBytes > cap) {
            pending.owner->finish(pending, fetch, failure(HttpFailure::TooLarge, arrivedTooLargeText(cap)));
        }
    }

    static void onReadyStateChange(emscripten_fetch_t* fetch) {
        Pending& pending = of(fetch);
        if (fetch->readyState == 2 || fetch->readyState == 3) pending.connected = true;
    }

    static void onSuccess(emscripten_fetch_t* fetch) {
        Pending& pending = of(fetch);
        if (pending.closing) return;
        const std::size_t cap = pending.request.maxAnswerBytes;
        if (fetch->numBytes > cap) {
            pending.owner->finish(pending, fetch, failure(HttpFailure::TooLarge, arrivedTooLargeText(cap)));
            return;
        }
        HttpAnswer answer;
        answer.status = fetch->status;
        answer.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        pending.owner->finish(pending, fetch, std::move(answer));
    }

    // A status that is not a success, a time-out, or no answer at all: the browser gives
    // status 0 for a refused connection, an unknown name, a request it blocked (another
    // origin that does not allow us, plain http from an https page) and a time-out alike,
    // so the time it took tells the time-out apart.
    static void onError(emscripten_fetch_t* fetch) {
        Pending& pending = of(fetch);
        if (pending.closing) return;
        if (fetch->status != 0) {
            HttpAnswer answer;
            answer.status = fetch->status;
            pending.owner->finish(pending, fetch, std::move(answer));
            return;
        }
        const double tookMs = emscripten_get_now() - pending.startedMs;
        const auto timeout = pending.request.timeout;
        if (tookMs + 1 >= static_cast<double>(timeout.count())) {
            pending.owner->finish(pending, fetch, failure(HttpFailure::Timeout, timeoutText(timeout)));
        } else if (pending.connected) {
            pending.owner->finish(
                pending, fetch,
                failure(HttpFailure::NoAnswer, "the connection broke off before the whole answer"));
        } else {
            pending.owner->finish(pending, fetch,
                                  failure(HttpFailure::Refused,
                                          "the browser could not connect (refused, an unknown name, or a "
                                          "request the browser does not allow)"));
        }
    }

    MainThreadQueue& answers;
    std::list<std::unique_ptr<Pending>> running;
    std::uint64_t nextSerial = 1;
};

HttpExchange::HttpExchange(MainThreadQueue& answers) : impl_(std::make_unique<Impl>(answers)) {}

HttpExchange::~HttpExchange() {
    for (const std::unique_ptr<Impl::Pending>& pending : impl_->running) {
        if (pending->fetch) Impl::closeFetch(*pending, pending->fetch);
    }
}

void HttpExchange::send(HttpRequest request, std::function<void(HttpAnswer)> answer,
                        BackgroundWork::Ticket waitedFor) {
    auto owned = std::make_unique<Impl::Pending>();
    Impl::Pending& pending = *owned;
    pending.owner = impl_.get();
    pending.serial = impl_->nextSerial++;
    pending.request = std::move(request);
    pending.answer = std::move(answer);
    // The browser answers only between the page's frames, never while the main thread
    // waits, so a run that waits for background work (a scenario script's frames, which
    // run inside one frame of the page) must not wait for this: the answer is taken in
    // on a later frame of the page instead.
    waitedFor.finish();
    impl_->running.push_back(std::move(owned));

    const HttpRequest& sent = pending.request;
    std::vector<const char*> headers;
    for (const auto& [name, value] : sent.headers) {
        headers.push_back(name.c_str());
        headers.push_back(value.c_str());
    }
    headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, sent.method.c_str(), sizeof attr.requestMethod - 1);
    // Into memory only, straight from the network: no copy kept in, or read from, IndexedDB.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max<long long>(sent.timeout.count(), 1));
    attr.requestHeaders = headers.data();
    if (!sent.body.empty()) {
        attr.requestData = sent.body.data();
        attr.requestDataSize = sent.body.size();
    }
    attr.userData = &pending;
    attr.onsuccess = &Impl::onSuccess;
    attr.onerror = &Impl::onError;
    attr.onprogress = &Impl::onProgress;
    attr.onreadystatechange = &Impl::onReadyStateChange;

    const std::uint64_t serial = pending.serial;
    pending.startedMs = emscripten_get_now();
    const std::string url = sent.origin + sent.path;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    // The browser may have refused it at once, and then it is answered (and forgotten) already.
    const auto still =
        std::find_if(impl_->running.begin(), impl_->running.end(),
                     [serial](const std::unique_ptr<Impl::Pending>& p) { return p->serial == serial; });
    if (still == impl_->running.end()) return;
    if (fetch) {
        (*still)->fetch = fetch;
        return;
    }
    HttpAnswer failed = Impl::failure(HttpFailure::NoAnswer, "the browser would not start the request");
    impl_->answers.post([answer = std::move((*still)->answer), failed = std::move(failed)]() mutable {
        answer(std::move(failed));
    });
    impl_->running.erase(still);  // its ticket ends with it
}

}  // namespace kerbside
