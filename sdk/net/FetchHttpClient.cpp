// The browser's HttpClient: Emscripten's fetch (asynchronous; its callbacks run on the main
// thread between frames). Link with -sFETCH.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "sdk/net/HttpClient.h"

namespace sdk {

namespace {

// Shared with the fetch's callbacks, which may come after the client is gone.
struct FetchState {
    bool busy = false;
    bool done = false;
    bool orphaned = false;  // the client was destroyed: the callback only frees
    size_t maxBytes = 0;
    HttpResponse response;
};

std::string HeaderValue(emscripten_fetch_t* fetch, const char* name) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return {};
    std::string raw(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
    char** headers = emscripten_fetch_unpack_response_headers(raw.c_str());
    std::string value;
    for (int i = 0; headers && headers[i]; i += 2)
        if (strcasecmp(headers[i], name) == 0 && headers[i + 1]) value = headers[i + 1];
    emscripten_fetch_free_unpacked_response_headers(headers);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.pop_back();
    return value;
}

void Finish(emscripten_fetch_t* fetch, bool succeeded) {
    auto* state = static_cast<std::shared_ptr<FetchState>*>(fetch->userData);
    FetchState& s = **state;
    if (!s.orphaned) {
        s.response.status = fetch->status;
        if (fetch->numBytes > s.maxBytes) {
            s.response.status = 0;
            s.response.error = "the response is too large";
        } else if (succeeded || fetch->status != 0) {
            s.response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            s.response.etag = HeaderValue(fetch, "etag");
        } else {
            s.response.error = fetch->statusText[0] ? fetch->statusText : "the request failed";
        }
        s.done = true;
    }
    delete state;
    emscripten_fetch_close(fetch);
}

class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient() : state_(std::make_shared<FetchState>()) {}
    ~FetchHttpClient() override { state_->orphaned = true; }

    bool Start(HttpRequest request) override {
        if (state_->busy) return false;
        state_ = std::make_shared<FetchState>();
        state_->busy = true;
        state_->maxBytes = request.maxResponseBytes;
        if (std::string why = CheckHttpUrl(request.url); !why.empty()) {
            state_->response.error = why;
            state_->done = true;
            return true;
        }
        request_ = std::move(request);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, request_.method.c_str(), sizeof(attr.requestMethod) - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(request_.timeoutSeconds * 1000.0);
        headerText_.clear();
        for (const auto& [name, value] : request_.headers) {
            headerText_.push_back(name);
            headerText_.push_back(value);
        }
        headerPointers_.clear();
        for (const std::string& text : headerText_) headerPointers_.push_back(text.c_str());
        headerPointers_.push_back(nullptr);
        attr.requestHeaders = headerPointers_.data();
        if (request_.method == "POST") {
            attr.requestData = request_.body.data();
            attr.requestDataSize = request_.body.size();
        }
        attr.userData = new std::shared_ptr<FetchState>(state_);
        attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, true); };
        attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
        emscripten_fetch(&attr, request_.url.c_str());
        return true;
    }

    std::optional<HttpResponse> Poll() override {
        if (!state_->done) return std::nullopt;
        state_->done = false;
        state_->busy = false;
        return std::move(state_->response);
    }

    bool Busy() const override { return state_->busy; }

private:
    std::shared_ptr<FetchState> state_;
    HttpRequest request_;  // kept alive while the fetch reads it
    std::vector<std::string> headerText_;
    std::vector<const char*> headerPointers_;
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::Create() {
    return std::make_unique<FetchHttpClient>();
}

HttpResponse FetchAndWait(const HttpRequest&) {
    HttpResponse response;
    response.error = "the browser cannot wait for a response at start-up";
    return response;
}

}  // namespace sdk
#endif
