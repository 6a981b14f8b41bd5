#pragma once
// Remote configuration from an http(s) URL, with a cached last good copy in the data folder.
//
// At start-up the URL is fetched once with a short timeout. The last good copy lives in
// `remote_config_cache.json` in the data folder ({"url": ..., "etag": ..., "values": {...}}),
// written whole (a new file renamed over the old one) only after a fetched body proved to be a
// JSON object; a copy made for another URL is not used. The request carries the copy's ETag in
// If-None-Match, so an unchanged configuration is answered 304 and the copy is used as it is.
//
//   answer                               values used                      message
//   200 with a JSON object               the new values (cached)          info
//   304 Not Modified                     the cached copy                  info
//   200 with a broken body, any other    the cached copy, else no values  one warning
//   status, no answer, bad URL           (every lookup its default)
//
// The values then go through the same typed, range-checked lookups as a file's.
#include <functional>
#include <string>

#include "sdk/analytics/RemoteConfig.h"
#include "sdk/net/HttpClient.h"

namespace sdk {

enum class RemoteConfigSource { Fetched, NotModified, Cache, Defaults };

class RemoteConfigFetch {
public:
    static constexpr const char* CACHE_FILE_NAME = "remote_config_cache.json";
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 2.0;
    using Fetcher = std::function<HttpResponse(const HttpRequest&)>;

    // True when `source` names an http:// or https:// URL rather than a file.
    static bool IsUrl(const std::string& source);
    // Fills `remote` from `url` as described above, caching in `dataFolder`. `fetch` null:
    // FetchAndWait.
    static RemoteConfigSource Load(RemoteConfig& remote, const std::string& url,
                                   const std::string& dataFolder,
                                   double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS, Fetcher fetch = nullptr);
};

}  // namespace sdk
