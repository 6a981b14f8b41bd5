/*
 * Decides whether a URL may be fetched, and cuts URLs down for messages, working on the text alone
 * without any network access. Both public functions rely on one splitter, which finds the parts
 * but does not judge them. The check then tests those parts in turn and returns the first reason
 * for refusal, or an empty string. The parts are views into the caller's text, so they are valid
 * only as long as that text.
 */
#include "sdk/net/HttpClient.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

namespace sdk {

namespace {

struct UrlParts {
    std::string_view scheme, host, port, rest;
    bool hasPort = false;
    bool userInfo = false;  // user name or password before the host
};

// Splits "scheme://authority/rest"; false when there is no "://".
bool Split(std::string_view url, UrlParts& parts) {
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    parts.scheme = url.substr(0, colon);
    std::string_view after = url.substr(colon + 3);
    const size_t end = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, end);
    // The last @ counts, so in `u@v@h` the host is `h`.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        parts.userInfo = true;
        authority.remove_prefix(at + 1);
    }
    parts.rest = end == std::string_view::npos ? std::string_view() : after.substr(end);
    if (!authority.empty() && authority.front() == '[') {  // [IPv6]:port
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        // The brackets stay in the host; CheckHttpUrl recognises an IPv6 address by them.
        // `[::1]:80` gives host `[::1]` and port `80`.
        parts.host = authority.substr(0, close + 1);
        authority.remove_prefix(close + 1);
        if (!authority.empty() && authority.front() != ':') return false;
        parts.hasPort = !authority.empty();
        parts.port = authority.empty() ? std::string_view() : authority.substr(1);
        return true;
    }
    const size_t portColon = authority.rfind(':');
    parts.host = authority.substr(0, portColon);
    parts.hasPort = portColon != std::string_view::npos;
    parts.port = portColon == std::string_view::npos ? std::string_view() : authority.substr(portColon + 1);
    return true;
}

}  // namespace

std::string CheckHttpUrl(std::string_view url) {
    if (url.empty()) return "the URL is empty";
    if (url.size() > 2048) return "the URL is longer than 2048 characters";
    for (const char c : url) {
        // Plain char may be signed, which would make bytes from 0x80 upwards negative and defeat
        // the range test.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return "the URL holds a space, a control character or a non-ASCII character";
    }
    UrlParts parts;
    if (!Split(url, parts)) return "the URL does not start with http:// or https://";
    std::string scheme(parts.scheme);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return "the URL does not start with http:// or https://";
    if (parts.userInfo) return "the URL holds a user name or password (give credentials another way)";
    if (parts.host.empty()) return "the URL has no host";
    if (parts.host.front() != '[') {
        for (const char c : parts.host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
                return fmt::format("the URL's host '{}' is not a host name or address", parts.host);
    }
    if (parts.hasPort) {
        int port = 0;
        const char* end = parts.port.data() + parts.port.size();
        const auto [stop, ec] = std::from_chars(parts.port.data(), end, port);
        // from_chars stops at the first character that is not part of the number, so `80x` fails
        // on the stop position, and a number too large for int fails on the error code.
        if (parts.port.empty() || ec != std::errc() || stop != end || port < 1 || port > 65535)
            return fmt::format("the URL's port '{}' is not a number from 1 to 65535", parts.port);
    }
    return {};
}

std::string UrlOrigin(std::string_view url) {
    UrlParts parts;
    if (!Split(url, parts)) return "(not a URL)";
    std::string origin = fmt::format("{}://{}", parts.scheme, parts.host);
    if (!parts.port.empty()) origin += fmt::format(":{}", parts.port);
    return origin;
}

}  // namespace sdk
