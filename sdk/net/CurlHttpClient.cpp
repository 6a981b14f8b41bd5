// The desktop HttpClient: libcurl's easy interface on one worker thread per client.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sdk/net/HttpClient.h"

namespace sdk {

namespace {

// Initialises libcurl's global state through a function-local static, which the language
// initialises once even when several threads arrive together. Each client has its own worker and
// FetchAndWait runs on the caller's thread, so first calls can overlap.
void GlobalInit() {
    static const bool once = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)once;
}

// What the libcurl callbacks need for one transfer. It only points at objects owned by Perform and
// its caller, so it must not outlive the curl_easy_perform call.
struct Transfer {
    const HttpRequest* request = nullptr;
    HttpResponse* response = nullptr;
    const std::atomic<bool>* stop = nullptr;
    bool tooLarge = false;
};

// libcurl calls this for each piece of the body. The limit is tested before appending, so a body
// of exactly maxResponseBytes is kept, and one more byte ends the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->response->body.size() + bytes > t->request->maxResponseBytes) {
        // Returning 0 shows up in Perform only as a general write error. This flag lets it report
        // the size limit instead.
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->response->body.append(data, bytes);
    return bytes;
}

// Receives one header line at a time, not null-terminated and with its line ending. The name is
// compared without regard to case, so `ETag: "a1"` followed by CR LF stores `"a1"`, quotes
// included.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    constexpr std::string_view NAME = "etag:";
    if (line.size() > NAME.size()) {
        bool match = true;
        for (size_t i = 0; i < NAME.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(line[i])) == NAME[i];
        if (match) {
            std::string_view value = line.substr(NAME.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
                value.remove_suffix(1);
            t->response->etag = std::string(value);
        }
    }
    // Any other count would make libcurl fail the transfer, so lines that are not an ETag are also
    // reported as consumed.
    return bytes;
}

// libcurl calls this regularly during a transfer, even when no data moves, so destroying a client
// does not have to wait out the full timeout. The stop pointer is null for FetchAndWait.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->stop && t->stop->load() ? 1 : 0;  // non-zero aborts
}

// Runs one transfer on the calling thread and blocks until it ends. Failures come back as status 0
// with the error text set; nothing is left for the caller to free.
HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* stop) {
    HttpResponse response;
    if (std::string why = CheckHttpUrl(request.url); !why.empty()) {
        response.error = why;
        return response;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "libcurl could not start a transfer";
        return response;
    }
    Transfer t{&request, &response, stop};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (request.method == "POST") headers = curl_slist_append(headers, "Expect:");  // no 100-continue wait
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which is unsafe in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    // Connecting gets at most 5 seconds of the total: a timeout of 10 gives 5000 ms here and 10000
    // ms overall, while a timeout of 2 gives 2000 ms for both.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(request.timeoutSeconds, 5.0) * 1000.0));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the request's body must stay unchanged
        // until the transfer ends. The explicit size below lets the body hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    // An HTTP error status still counts as a completed transfer: a 404 arrives here with its
    // status and body, and the error stays empty.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.status = 0;
        // Drops whatever part had arrived, so a failed request never hands over a truncated body.
        response.body.clear();
        response.error =
            t.tooLarge ? "the response is larger than " + std::to_string(request.maxResponseBytes) + " bytes"
                       : curl_easy_strerror(code);
    }
    // The handle refers to this list without owning it, so it is freed only after the transfer is
    // over.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

// Hands one request at a time to the worker and one response back. The mutex guards the pending
// request, the response and the flags; a request goes from _hasPending to _done, with _busy set
// throughout.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient() : _worker([this] { Work(); }) {}
    ~CurlHttpClient() override {
        {
            std::lock_guard lock(_mutex);
            // Set under the mutex so that the worker cannot test its wait condition, miss the
            // change and then sleep through the notification, which would hang the join.
            _stop = true;
        }
        _wake.notify_all();
        _worker.join();
    }

    bool Start(HttpRequest request) override {
        std::lock_guard lock(_mutex);
        // Still true when a response is ready but not collected, so a new transfer cannot
        // overwrite it.
        if (_busy) return false;
        _busy = true;
        _pending = std::move(request);
        _hasPending = true;
        _wake.notify_all();
        return true;
    }

    std::optional<HttpResponse> Poll() override {
        std::lock_guard lock(_mutex);
        if (!_done) return std::nullopt;
        _done = false;
        _busy = false;
        return std::move(_response);
    }

    bool Busy() const override {
        std::lock_guard lock(_mutex);
        return _busy;
    }

private:
    void Work() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop.load() || _hasPending; });
            // Stop is tested before the pending request is taken, so a request not yet begun at
            // destruction is dropped.
            if (_stop) return;
            HttpRequest request = std::move(_pending);
            _hasPending = false;
            // The transfer runs unlocked, so Start, Poll and Busy do not block the caller's thread
            // meanwhile.
            lock.unlock();
            HttpResponse response = Perform(request, &_stop);
            lock.lock();
            _response = std::move(response);
            _done = true;
        }
    }

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    // Atomic because OnProgress reads it during a transfer without holding the mutex.
    std::atomic<bool> _stop{false};
    bool _busy = false, _hasPending = false, _done = false;
    HttpRequest _pending;
    HttpResponse _response;
    std::thread _worker;  // last: starts once the members above exist
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::Create() {
    return std::make_unique<CurlHttpClient>();
}

// Passes no stop flag, so the caller blocks until the transfer completes, fails or times out.
HttpResponse FetchAndWait(const HttpRequest& request) {
    return Perform(request, nullptr);
}

}  // namespace sdk
#endif
