#pragma once
// AnalyticsDelivery: sends the reports of an analytics outbox to a collector over HTTP.
//
// Each batch is up to `batchSize` of the oldest reports as JSON lines (one object a line):
//
//   {"install":"3f0c...","seq":12,"kind":"custom","name":"store_opened","level":3,
//    "param_keys":[],"param_values":[],"version":"0.1.0","time":1767500000.25}
//
// ("name" is the custom event's name, or the kind for the level reports; the parameters are two
// arrays of the same length, keys sorted.) The batch is POSTed to the collector URL; a 2xx answer
// acknowledges it, and only then are its reports deleted from the outbox. Anything else (no
// answer, a timeout, a non-2xx status) leaves them in the outbox and waits before the next
// attempt: 1 s, doubling with each failure up to 60 s, each wait drawn between half and all of
// that (jitter, so many devices do not retry in step). Delivery is at least once: a batch whose
// answer was lost is sent again, and the collector folds the copies by (install, seq).
//
// Pump() does the work in small steps on the main thread (reading a batch, deleting an
// acknowledged one); the transfer itself runs in the HttpClient, off the frame. One failure is
// logged when delivery stops working and one line when it works again; the URL's path and query
// are never logged.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsRecord.h"
#include "sdk/net/HttpClient.h"

namespace sdk {

class AnalyticsOutbox;

class AnalyticsDelivery {
public:
    struct Settings {
        std::string url;          // the collector; checked with CheckHttpUrl
        std::string installId;    // the outbox's install id
        std::string gameVersion;  // sent with every report
        int batchSize = 200;
        double firstBackoffSeconds = 1.0;
        double maxBackoffSeconds = 60.0;
        double timeoutSeconds = 10.0;
    };

    AnalyticsDelivery(Settings settings, std::unique_ptr<HttpClient> client,
                      uint32_t seed = std::random_device{}());

    // One step: takes a finished transfer's answer (deleting an acknowledged batch from
    // `outbox`), or starts the next batch when one is due. `nowSeconds` is a steady clock.
    void Pump(AnalyticsOutbox& outbox, double nowSeconds);
    // Forgets the batch in flight (its answer, when it comes, deletes nothing): the outbox was
    // emptied under it.
    void Abandon() { _abandoned = _inFlight; }
    // Ends the wait after a failure: the next Pump() tries at once (the last try at exit).
    void RetryNow() { _nextAttempt = 0.0; }

    bool InFlight() const { return _inFlight; }
    // Failures in a row since the last acknowledged batch.
    int Failures() const { return _failures; }
    // Reports acknowledged by the collector in this run.
    int64_t Delivered() const { return _delivered; }
    const Settings& GetSettings() const { return _settings; }

    // The JSON lines of `records` as sent.
    static std::string JsonLines(const std::vector<AnalyticsRecord>& records, const std::string& installId,
                                 const std::string& gameVersion);
    // The wait before the next attempt after `failures` (>= 1) failures in a row, for a `random01`
    // drawn from [0, 1): between half and all of min(max, first x 2^(failures-1)).
    static double Backoff(int failures, double first, double max, double random01);

private:
    Settings _settings;
    std::unique_ptr<HttpClient> _client;
    std::mt19937 _rng;
    bool _inFlight = false;
    bool _abandoned = false;
    int64_t _batchLastSeq = 0;
    int64_t _batchCount = 0;
    int _failures = 0;
    double _nextAttempt = 0.0;
    int64_t _delivered = 0;
};

}  // namespace sdk
