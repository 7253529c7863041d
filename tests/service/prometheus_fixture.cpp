/*
 * Turns metrics text into a Scrape by way of a Python script: the text goes into a temporary file,
 * the script prints one JSON array per sample, and each array becomes an entry in the maps of
 * values and types. Scrape::count then counts samples by prefix.
 */
#include "tests/service/prometheus_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/process_fixture.h"

namespace glintara::service {

namespace fs = std::filesystem;

std::size_t Scrape::count(const std::string &prefix) const {
    std::size_t found = 0;
    for (const auto &[sample, value] : values) found += sample.starts_with(prefix);
    return found;
}

std::optional<Scrape> parseScrape(const std::string &text) {
    std::string pattern = (fs::temp_directory_path() / "glintara-metrics-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) return std::nullopt;
    close(fd);
    // The unnamed stream closes at the end of this statement, so the text is on file before the
    // parser starts.
    std::ofstream(pattern, std::ios::binary) << text;
    // Debian's python3, where the distribution's parser is installed.
    const fs::path parser = fs::path(__FILE__).parent_path() / "prometheus_samples.py";
    ProcessResult parsed = runProcess({"/usr/bin/python3", parser.string(), pattern}, {}, 30);
    fs::remove(pattern);
    if (parsed.status != 0) {
        ADD_FAILURE() << "Prometheus' parser refused the text:\n" << text << "\n" << parsed.err;
        return std::nullopt;
    }
    Scrape scrape{text, {}, {}};
    std::istringstream lines(parsed.out);
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json sample = nlohmann::json::parse(line); // [family, type, name, labels, value]
        std::string key = sample[2].get<std::string>();
        if (!sample[3].empty()) {
            std::string labels;
            // nlohmann::json iterates an object in key order, which gives one spelling per sample:
            // labels b=2 and a=1 on sample x become x{a=1,b=2}.
            for (const auto &[name, value] : sample[3].items())
                labels += (labels.empty() ? "" : ",") + name + "=" + value.get<std::string>();
            key += "{" + labels + "}";
        }
        scrape.values[key] = sample[4].get<double>();
        scrape.types[sample[2].get<std::string>()] = sample[1].get<std::string>();
    }
    return scrape;
}

} // namespace glintara::service
