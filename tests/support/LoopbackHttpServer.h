#pragma once
// LoopbackHttpServer: a tiny HTTP/1.1 server on 127.0.0.1 (a free port) for tests of the HTTP
// clients. Each request is answered by the handler on the server's own thread, one connection at a
// time, and closed after the answer.
//
//     nestwork_test::LoopbackHttpServer server([](const auto& request) {
//         return nestwork_test::HttpReply{200, R"({"a": 1})", {{"ETag", "\"v1\""}}};
//     });
//     fetch(server.Url("/config"));
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nestwork_test {

struct HttpSeen {
    std::string method, target, body;
    std::map<std::string, std::string> headers;  // names in lower case
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpSeen&)>;
    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path) const;
    // Every request seen so far.
    std::vector<HttpSeen> Seen() const;

private:
    void Serve();

    Handler _handler;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::vector<HttpSeen> _seen;
    std::thread _thread;
};

}  // namespace nestwork_test
