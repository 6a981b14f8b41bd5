#pragma once
// HttpClient: the seam through which the SDK talks HTTP to outside services (the analytics
// collector, the remote configuration), one request at a time, never on the frame's time.
//
//     auto client = sdk::HttpClient::Create();     // libcurl on a worker thread; fetch in a browser
//     client->Start(request);                       // returns at once
//     ... each frame: if (auto response = client->Poll()) { ... }
//
// Start() hands the request over and returns; the transfer runs elsewhere (a worker thread on
// the desktop, the browser's asynchronous fetch on the web) and Poll() gives its response once,
// on the calling thread. Only http:// and https:// URLs are fetched (CheckHttpUrl), redirects are
// not followed, and a response body larger than the request's limit fails the request.
// The caller's thread only (main thread); the client's own thread never calls back into the
// caller.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

struct HttpRequest {
    std::string method = "GET";                                // "GET" or "POST"
    std::string url;                                           // checked with CheckHttpUrl
    std::string body;                                          // sent with POST
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    double timeoutSeconds = 10.0;                              // whole transfer, connecting included
    size_t maxResponseBytes = 4u << 20;
};

struct HttpResponse {
    int status = 0;     // HTTP status; 0 when no response came (see error)
    std::string body;   // the response body
    std::string etag;   // the ETag header, when given
    std::string error;  // why no response came (connection refused, timeout, bad URL...)
    bool Ok() const { return status >= 200 && status < 300; }
};

// Why `url` cannot be fetched (empty when it can): only http:// and https:// with a host name or
// address, an optional port from 1 to 65535, no user name or password in it, and only printable
// ASCII without spaces.
std::string CheckHttpUrl(std::string_view url);
// `url` cut down to scheme, host and port, for messages: the path and query (which may carry a
// token) are never logged.
std::string UrlOrigin(std::string_view url);

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts `request`; false when a request is still in flight (nothing started). A URL that
    // CheckHttpUrl refuses is not fetched: the next Poll() gives a response with the reason.
    virtual bool Start(HttpRequest request) = 0;
    // The response of the started request once it is complete (given once), else nothing.
    virtual std::optional<HttpResponse> Poll() = 0;
    // True between Start() and the Poll() that gives its response.
    virtual bool Busy() const = 0;

    // The platform's client: libcurl on a worker thread on the desktop, the browser's fetch on
    // the web.
    static std::unique_ptr<HttpClient> Create();
};

// Runs `request` and waits for its response, at most its timeout (start-up fetches only; the
// browser cannot wait, so there it gives an error response at once).
HttpResponse FetchAndWait(const HttpRequest& request);

}  // namespace sdk
