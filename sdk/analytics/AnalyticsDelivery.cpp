/*
 * Moves reports from an outbox to the collector one batch at a time, as a small state machine
 * driven by Pump(). While a transfer is in flight, Pump() only polls for its answer; otherwise it
 * starts a batch once the next attempt time has passed. A success deletes the batch from the
 * outbox and makes the next one due at once, while a failure sets a wait from Backoff(). The
 * caller must pass the same outbox and the same clock from step to step, since the batch's last
 * seq and the attempt time are kept between calls.
 */
#include "sdk/analytics/AnalyticsDelivery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsOutbox.h"

namespace sdk {

AnalyticsDelivery::AnalyticsDelivery(Settings settings, std::unique_ptr<HttpClient> client, uint32_t seed)
    : _settings(std::move(settings)), _client(std::move(client)), _rng(seed) {
    // The size is used as a row limit, so zero or less is raised to 1 to let each batch make
    // progress.
    _settings.batchSize = std::max(1, _settings.batchSize);
}

std::string AnalyticsDelivery::JsonLines(const std::vector<AnalyticsRecord>& records,
                                         const std::string& installId, const std::string& gameVersion) {
    std::string out;
    for (const AnalyticsRecord& r : records) {
        nlohmann::ordered_json line;
        line["install"] = installId;
        line["seq"] = r.seq;
        line["kind"] = r.kind;
        line["name"] = r.name.empty() ? r.kind : r.name;
        line["level"] = r.level;
        auto keys = nlohmann::ordered_json::array(), values = nlohmann::ordered_json::array();
        for (const auto& [key, value] : r.params) {
            keys.push_back(key);
            values.push_back(value);
        }
        line["param_keys"] = std::move(keys);
        line["param_values"] = std::move(values);
        line["version"] = gameVersion;
        line["time"] = r.time;
        // The replace handler turns invalid UTF-8 in a name or parameter into a replacement
        // character; the default handler would throw and the batch could not be built.
        out += line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        out += '\n';
    }
    return out;
}

double AnalyticsDelivery::Backoff(int failures, double first, double max, double random01) {
    // With first 1 and max 60, 4 failures give 1 x 2^3 = 8, so a wait of 4 to 8 s; 7 failures give
    // 64, capped to 60, so 30 to 60 s. The clamp to 30 keeps the power bounded however long the
    // collector is away.
    const double ceiling = std::min(max, first * std::ldexp(1.0, std::clamp(failures, 1, 30) - 1));
    return ceiling * (0.5 + 0.5 * std::clamp(random01, 0.0, 1.0));
}

void AnalyticsDelivery::Pump(AnalyticsOutbox& outbox, double nowSeconds) {
    if (_inFlight) {
        std::optional<HttpResponse> response = _client->Poll();
        if (!response) return;
        _inFlight = false;
        // Taken and cleared together, so the mark applies to this transfer and not to the next.
        const bool abandoned = _abandoned;
        _abandoned = false;
        if (response->Ok()) {
            // Reports count as delivered only once they are deleted; if the delete fails they stay
            // and are sent again. An abandoned batch still proves the collector answers, so the
            // failure count below is reset either way.
            if (!abandoned && outbox.DeleteThrough(_batchLastSeq)) _delivered += _batchCount;
            if (_failures > 0)
                engine::Log::Info(fmt::format("Analytics reports reach the collector at {} again.",
                                              UrlOrigin(_settings.url)));
            _failures = 0;
            _nextAttempt = nowSeconds;  // the next batch at once
        } else {
            ++_failures;
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            const double wait =
                Backoff(_failures, _settings.firstBackoffSeconds, _settings.maxBackoffSeconds, unit(_rng));
            _nextAttempt = nowSeconds + wait;
            if (_failures == 1) {
                const std::string why =
                    response->status != 0 ? fmt::format("HTTP status {}", response->status) : response->error;
                engine::Log::Warning(fmt::format(
                    "Analytics reports cannot be delivered to {} ({}); they stay in the outbox and are sent "
                    "when the collector answers (next try in {:.1f} s).",
                    UrlOrigin(_settings.url), why, wait));
            }
        }
        return;
    }
    if (nowSeconds < _nextAttempt || outbox.Count() == 0) return;
    // Reading from seq 0 yields the oldest reports still held, because acknowledged ones have been
    // deleted.
    const std::vector<AnalyticsRecord> batch = outbox.RecordsAfter(0, _settings.batchSize);
    if (batch.empty()) return;
    HttpRequest request;
    request.method = "POST";
    request.url = _settings.url;
    request.body = JsonLines(batch, _settings.installId, _settings.gameVersion);
    request.headers.emplace_back("Content-Type", "application/x-ndjson");
    request.timeoutSeconds = _settings.timeoutSeconds;
    request.maxResponseBytes = 64u << 10;
    // Reports added during the transfer get higher seqs, so deleting through this one leaves them
    // in place.
    _batchLastSeq = batch.back().seq;
    _batchCount = static_cast<int64_t>(batch.size());
    _inFlight = _client->Start(std::move(request));
}

}  // namespace sdk
