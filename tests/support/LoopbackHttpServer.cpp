/*
 * Serves real HTTP requests on the loopback address, so that tests can drive a client over an
 * actual socket. The constructor binds and listens, then starts a thread that accepts a
 * connection, parses the request, records it, asks the handler for a reply, sends it and closes.
 * The record list is shared with the test's thread under a mutex, and an atomic flag ends the
 * loop. The destructor joins the thread, so whatever the handler captures must outlive the server.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace nestwork_test {

namespace {

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 304:
            return "Not Modified";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Returns true once the headers and Content-Length bytes of body are in. On false, seen may be
// partly filled, and Serve() drops it.
bool ReadRequest(int fd, HttpSeen& seen) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The two seconds apply to each wait, not the whole request. They keep a silent client
        // from blocking the only thread, and with it the destructor.
        if (::poll(&p, 1, 2000) <= 0) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
        if (headerEnd == std::string::npos) {
            // Searches all the data again, since the blank line may be split between two reads.
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            size_t lineEnd = data.find("\r\n");
            const std::string first = data.substr(0, lineEnd);
            // For "GET /config.json HTTP/1.1" the spaces are at 3 and 16, so the target is the 12
            // characters from 4.
            const size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
            seen.method = first.substr(0, sp1);
            seen.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
            size_t at = lineEnd + 2;
            while (at < headerEnd) {
                const size_t end = data.find("\r\n", at);
                const std::string line = data.substr(at, end - at);
                const size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string name = line.substr(0, colon);
                    // std::tolower is undefined for negative values, hence the unsigned char cast.
                    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    size_t v = colon + 1;
                    while (v < line.size() && line[v] == ' ') ++v;
                    // A repeated header overwrites the earlier one.
                    seen.headers[name] = line.substr(v);
                }
                at = end + 2;
            }
            if (auto it = seen.headers.find("content-length"); it != seen.headers.end())
                contentLength = std::stoul(it->second);
        }
        // The 4 skips the blank-line marker. Without Content-Length the request is complete at the
        // end of its headers.
        if (data.size() >= headerEnd + 4 + contentLength) {
            seen.body = data.substr(headerEnd + 4, contentLength);
            return true;
        }
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : _handler(std::move(handler)) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reports below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 16) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error(std::string("LoopbackHttpServer: ") + std::strerror(errno));
    _port = ntohs(address.sin_port);
    // Started last, because Serve() uses the listening socket at once.
    _thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    _stop = true;
    // Joined before the listener is closed, as the thread still polls that descriptor.
    _thread.join();
    ::close(_listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<HttpSeen> LoopbackHttpServer::Seen() const {
    std::lock_guard lock(_mutex);
    return _seen;
}

void LoopbackHttpServer::Serve() {
    while (!_stop) {
        pollfd p{_listener, POLLIN, 0};
        // The 50 ms limit lets the loop notice _stop when no client connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(_listener, nullptr, nullptr);
        if (fd < 0) continue;
        HttpSeen seen;
        if (ReadRequest(fd, seen)) {
            {
                // Recorded before the reply is sent, so a client that has its answer finds its
                // request in Seen(). The lock is released before the handler runs, so the handler
                // may call Seen() itself.
                std::lock_guard lock(_mutex);
                _seen.push_back(seen);
            }
            const HttpReply reply = _handler(seen);
            std::string out =
                "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
            for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
            // 304 and 204 replies carry no body, so both the length and the body are left out.
            if (reply.status != 304 && reply.status != 204)
                out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            out += "Connection: close\r\n\r\n";
            if (reply.status != 304 && reply.status != 204) out += reply.body;
            size_t sent = 0;
            while (sent < out.size()) {
                // send() may take only part of the data. MSG_NOSIGNAL turns a client that hung up
                // into an error instead of a SIGPIPE that would end the test program.
                const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
        }
        ::close(fd);
    }
}

}  // namespace nestwork_test
