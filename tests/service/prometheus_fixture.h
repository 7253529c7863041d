// A /metrics text parsed by Prometheus' own Python parser (tests/service/prometheus_samples.py).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace glintara::service {

struct Scrape {
    std::string raw;
    // By sample, written `name{label=value,...}` with the labels in name order, unquoted.
    std::map<std::string, double> values;
    std::map<std::string, std::string> types; // sample name → its family's type
    std::size_t count(const std::string &prefix) const;
};

// Nothing, and a test failure with the parser's complaint, when the parser refuses the text.
std::optional<Scrape> parseScrape(const std::string &text);

} // namespace glintara::service
