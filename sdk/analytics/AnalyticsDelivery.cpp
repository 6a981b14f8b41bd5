#include "sdk/analytics/AnalyticsDelivery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsOutbox.h"

namespace sdk {

AnalyticsDelivery::AnalyticsDelivery(Settings settings, std::unique_ptr<HttpClient> client, uint32_t seed)
    : settings_(std::move(settings)), client_(std::move(client)), rng_(seed) {
    settings_.batchSize = std::max(1, settings_.batchSize);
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
        out += line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        out += '\n';
    }
    return out;
}

double AnalyticsDelivery::Backoff(int failures, double first, double max, double random01) {
    const double ceiling = std::min(max, first * std::ldexp(1.0, std::clamp(failures, 1, 30) - 1));
    return ceiling * (0.5 + 0.5 * std::clamp(random01, 0.0, 1.0));
}

void AnalyticsDelivery::Pump(AnalyticsOutbox& outbox, double nowSeconds) {
    if (inFlight_) {
        std::optional<HttpResponse> response = client_->Poll();
        if (!response) return;
        inFlight_ = false;
        const bool abandoned = abandoned_;
        abandoned_ = false;
        if (response->Ok()) {
            if (!abandoned && outbox.DeleteThrough(batchLastSeq_)) delivered_ += batchCount_;
            if (failures_ > 0)
                engine::Log::Info(fmt::format("Analytics reports reach the collector at {} again.",
                                              UrlOrigin(settings_.url)));
            failures_ = 0;
            nextAttempt_ = nowSeconds;  // the next batch at once
        } else {
            ++failures_;
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            const double wait =
                Backoff(failures_, settings_.firstBackoffSeconds, settings_.maxBackoffSeconds, unit(rng_));
            nextAttempt_ = nowSeconds + wait;
            if (failures_ == 1) {
                const std::string why =
                    response->status != 0 ? fmt::format("HTTP status {}", response->status) : response->error;
                engine::Log::Warning(fmt::format(
                    "Analytics reports cannot be delivered to {} ({}); they stay in the outbox and are sent "
                    "when the collector answers (next try in {:.1f} s).",
                    UrlOrigin(settings_.url), why, wait));
            }
        }
        return;
    }
    if (nowSeconds < nextAttempt_ || outbox.Count() == 0) return;
    const std::vector<AnalyticsRecord> batch = outbox.RecordsAfter(0, settings_.batchSize);
    if (batch.empty()) return;
    HttpRequest request;
    request.method = "POST";
    request.url = settings_.url;
    request.body = JsonLines(batch, settings_.installId, settings_.gameVersion);
    request.headers.emplace_back("Content-Type", "application/x-ndjson");
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.maxResponseBytes = 64u << 10;
    batchLastSeq_ = batch.back().seq;
    batchCount_ = static_cast<int64_t>(batch.size());
    inFlight_ = client_->Start(std::move(request));
}

}  // namespace sdk
