/*
 * Fills a RemoteConfig from a URL and keeps the last accepted body on disk, so that a start
 * without a usable answer can still have values. Load reads the saved copy first, because its ETag
 * goes into the request, then fetches and sorts the answer by status and body. Failures of the
 * URL, the connection, the status or the body go through one lambda, fallBack, which loads the
 * saved copy or leaves no values. The saved copy is rewritten after a body has parsed as a JSON
 * object, so a bad answer leaves the earlier copy in place.
 */
#include "sdk/analytics/RemoteConfigFetch.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/core/FileBytes.h"
#include "engine/core/PathInside.h"
#include "engine/core/Log.h"

namespace sdk {

namespace {

using nlohmann::json;

// While `present` is false both texts are empty. A present copy may still have an empty etag; it
// then serves as a fallback but adds no If-None-Match.
struct CachedCopy {
    bool present = false;
    std::string etag;
    std::string values;  // the JSON object's text
};

// An absent copy makes Load go on as on a first start: no If-None-Match and nothing to fall back
// on. A missing file and a copy made for another URL give no warning, as both are ordinary cases.
CachedCopy ReadCache(const std::filesystem::path& file, const std::string& url) {
    CachedCopy copy;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return copy;
    std::string text, why, real;
    // The file holds the url, the etag and indentation besides the values, so its limit is above
    // that of a response body: 8 MiB against 4 MiB.
    if (!engine::RealPathInside(file.parent_path().empty() ? "." : file.parent_path().string(), file.string(), real,
                                why) ||
        !engine::ReadFileText(real, text, why, RemoteConfig::MAX_FILE_BYTES * 2)) {
        engine::Log::Warning(fmt::format(
            "Cannot read the remote configuration cache {} ({}); it is not used.", file.string(), why));
        return copy;
    }
    std::string tooDeep;
    if (!engine::CheckJsonDepth(text, tooDeep)) return copy;
    const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // is_object() must come first: contains() is false on other types, but value() throws on them.
    if (!parsed.is_object() || !parsed.contains("values") || !parsed["values"].is_object() ||
        parsed.value("url", "") != url) {
        if (parsed.is_object() && parsed.value("url", "") != url) return copy;  // another URL's copy
        engine::Log::Warning(
            fmt::format("The remote configuration cache {} is damaged; it is not used.", file.string()));
        return copy;
    }
    copy.present = true;
    copy.etag = parsed.value("etag", "");
    // Back to text, because RemoteConfig takes its values through LoadText.
    copy.values = parsed["values"].dump();
    return copy;
}

// Writes the copy whole: a new file, flushed, renamed over the old one.
bool WriteCache(const std::filesystem::path& file, const std::string& url, const std::string& etag,
                const json& values) {
    json doc = {{"url", url}, {"etag", etag}, {"values", values}};
    const std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace);
    const std::filesystem::path temp = file.string() + ".new";
    std::FILE* out = std::fopen(temp.string().c_str(), "wb");
    if (!out) return false;
    // The order matters: fflush hands the C library's buffer to the system, and fsync then puts it
    // on the disk. Renaming before that could leave a short file under the final name after a
    // power cut.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                         std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    std::fclose(out);
    std::error_code ec;
    if (written) std::filesystem::rename(temp, file, ec);
    // The old copy is untouched on this path. `ec` is reused for the removal, whose own failure
    // changes nothing in the result.
    if (!written || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

bool RemoteConfigFetch::IsUrl(const std::string& source) {
    auto starts = [&](std::string_view prefix) {
        if (source.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(source[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

RemoteConfigSource RemoteConfigFetch::Load(RemoteConfig& remote, const std::string& url,
                                           const std::string& dataFolder, double timeoutSeconds,
                                           Fetcher fetch) {
    // Cleared before anything can fail, so values of an earlier load cannot survive into the
    // Defaults result.
    remote.Clear();
    const std::filesystem::path cacheFile = std::filesystem::path(dataFolder) / CACHE_FILE_NAME;
    const CachedCopy cached = ReadCache(cacheFile, url);
    const std::string origin = UrlOrigin(url);

    // Falls back on the cached copy (or on no values) with one warning saying why.
    auto fallBack = [&](const std::string& why) {
        if (cached.present && remote.LoadText(cached.values, "cached remote configuration")) {
            engine::Log::Warning(fmt::format(
                "The remote configuration from {} could not be fetched ({}); using the last good copy.",
                origin, why));
            return RemoteConfigSource::Cache;
        }
        engine::Log::Warning(fmt::format(
            "The remote configuration from {} could not be fetched ({}) and there is no saved copy; every "
            "remote value takes its default.",
            origin, why));
        return RemoteConfigSource::Defaults;
    };

    if (std::string why = CheckHttpUrl(url); !why.empty()) return fallBack(why);
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.maxResponseBytes = RemoteConfig::MAX_FILE_BYTES;
    request.headers.emplace_back("Accept", "application/json");
    // Sent only with a copy in hand, since a 304 carries no body and means that the copy is to be
    // used.
    if (cached.present && !cached.etag.empty()) request.headers.emplace_back("If-None-Match", cached.etag);
    const HttpResponse response = fetch ? fetch(request) : FetchAndWait(request);

    // Tested ahead of Ok(), as 304 is not a success status yet is a good outcome here. If the copy
    // does not load, fallBack ends in the defaults.
    if (response.status == 304) {
        if (cached.present && remote.LoadText(cached.values, "cached remote configuration")) {
            engine::Log::Info(
                fmt::format("The remote configuration from {} is unchanged; using the saved copy.", origin));
            return RemoteConfigSource::NotModified;
        }
        return fallBack("the server answered 304 Not Modified, but no saved copy matches");
    }
    if (response.status == 0) return fallBack(response.error);
    if (!response.Ok()) return fallBack(fmt::format("HTTP status {}", response.status));

    std::string problem;
    json parsed;
    if (engine::CheckJsonDepth(response.body, problem)) {
        parsed = json::parse(response.body, nullptr, /*allow_exceptions=*/false);
        if (parsed.is_discarded())
            problem = "its body is not JSON";
        else if (!parsed.is_object())
            problem = fmt::format("its body is a JSON {}, not an object", parsed.type_name());
    }
    // Past this point `parsed` is an object, which is what ReadCache demands of "values" at the
    // next start.
    if (!problem.empty()) return fallBack(problem);
    remote.LoadText(response.body, "remote configuration from " + origin);
    // A failed save costs only the copy: the fetched values stay in use and the result is still
    // Fetched.
    if (!WriteCache(cacheFile, url, response.etag, parsed))
        engine::Log::Warning(
            fmt::format("Cannot save the remote configuration copy {}; the next start without a "
                        "connection uses the defaults.",
                        cacheFile.string()));
    engine::Log::Info(
        fmt::format("The remote configuration from {} was fetched ({} values).", origin, remote.Size()));
    return RemoteConfigSource::Fetched;
}

}  // namespace sdk
