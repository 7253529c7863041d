-- The line the load run reads back: requests per second, median and 99th percentile latency,
-- and every failed request (connection errors, timeouts and answers other than 2xx).
function done(summary, latency, requests)
  local errors = summary.errors
  local failed = errors.connect + errors.read + errors.write + errors.timeout + errors.status
  io.write(string.format("result %.0f/s p50 %.2f ms p99 %.2f ms failed %d (%d timed out, %d not 2xx) of %d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, failed, errors.timeout, errors.status, summary.requests))
end
