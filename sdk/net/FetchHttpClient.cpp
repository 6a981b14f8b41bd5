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

// Looks up a header without regard to case. It gives an empty string when the header is missing,
// and the last value when it is repeated.
std::string HeaderValue(emscripten_fetch_t* fetch, const char* name) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return {};
    // One byte more than the reported length, for the terminating null.
    std::string raw(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
    char** headers = emscripten_fetch_unpack_response_headers(raw.c_str());
    std::string value;
    // The unpacked array alternates names and values and ends with a null pointer, hence the step
    // of 2.
    for (int i = 0; headers && headers[i]; i += 2)
        if (strcasecmp(headers[i], name) == 0 && headers[i + 1]) value = headers[i + 1];
    // Releases the strings the array points to; the value was copied out above.
    emscripten_fetch_free_unpacked_response_headers(headers);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.pop_back();
    return value;
}

// Both callbacks end here. It fills the shared state for Poll to collect, then releases this
// fetch's reference to the state and the fetch itself.
void Finish(emscripten_fetch_t* fetch, bool succeeded) {
    auto* state = static_cast<std::shared_ptr<FetchState>*>(fetch->userData);
    FetchState& s = **state;
    if (!s.orphaned) {
        s.response.status = fetch->status;
        // The size is checked once the body has been loaded. With the default limit of 4194304
        // bytes, a body of 5000000 is reported as status 0 with an error and is not copied.
        if (fetch->numBytes > s.maxBytes) {
            s.response.status = 0;
            s.response.error = "the response is too large";
        } else if (succeeded || fetch->status != 0) {
            // The error callback also fires for statuses such as 404. A non-zero status means the
            // server answered, so its body and ETag are kept as for a success.
            s.response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            s.response.etag = HeaderValue(fetch, "etag");
        } else {
            s.response.error = fetch->statusText[0] ? fetch->statusText : "the request failed";
        }
        s.done = true;
    }
    // Frees the heap-held shared pointer made in Start. If the client is gone this was the last
    // reference, so the state must not be touched afterwards.
    delete state;
    emscripten_fetch_close(fetch);
}

class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient() : _state(std::make_shared<FetchState>()) {}
    // Does not cancel a running fetch. The callback's own reference keeps the state alive until
    // Finish sees this flag.
    ~FetchHttpClient() override { _state->orphaned = true; }

    bool Start(HttpRequest request) override {
        if (_state->busy) return false;
        // A fresh state for each request, so no status, body or error from the previous one can
        // remain.
        _state = std::make_shared<FetchState>();
        _state->busy = true;
        _state->maxBytes = request.maxResponseBytes;
        if (std::string why = CheckHttpUrl(request.url); !why.empty()) {
            // A refused URL counts as started and is complete at once: Start returns true, and
            // Busy stays true until Poll hands over the reason.
            _state->response.error = why;
            _state->done = true;
            return true;
        }
        // Stored in the member before any pointer is taken from it, because the fetch reads the
        // body after Start has returned.
        _request = std::move(request);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        // Copies at most one byte less than the field holds; the last byte stays zero from
        // attr_init and terminates the text.
        std::strncpy(attr.requestMethod, _request.method.c_str(), sizeof(attr.requestMethod) - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(_request.timeoutSeconds * 1000.0);
        _headerText.clear();
        for (const auto& [name, value] : _request.headers) {
            _headerText.push_back(name);
            _headerText.push_back(value);
        }
        _headerPointers.clear();
        // A separate pass after all the strings are stored: growing the vector can move them and
        // leave earlier c_str pointers dangling. One header A with value 1 becomes A, 1, null.
        for (const std::string& text : _headerText) _headerPointers.push_back(text.c_str());
        _headerPointers.push_back(nullptr);
        attr.requestHeaders = _headerPointers.data();
        if (_request.method == "POST") {
            attr.requestData = _request.body.data();
            attr.requestDataSize = _request.body.size();
        }
        // Gives the callback its own reference, on the heap because userData is a plain pointer.
        // Finish deletes it.
        attr.userData = new std::shared_ptr<FetchState>(_state);
        attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, true); };
        attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
        emscripten_fetch(&attr, _request.url.c_str());
        return true;
    }

    std::optional<HttpResponse> Poll() override {
        if (!_state->done) return std::nullopt;
        // Clearing both flags makes the response available once and lets the next Start through.
        _state->done = false;
        _state->busy = false;
        return std::move(_state->response);
    }

    bool Busy() const override { return _state->busy; }

private:
    std::shared_ptr<FetchState> _state;
    HttpRequest _request;  // kept alive while the fetch reads it
    std::vector<std::string> _headerText;
    std::vector<const char*> _headerPointers;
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
