// Update endpoint addresses: their variables and the https rule.
#pragma once

#include <string>
#include <string_view>

#include "src/update/build_facts.h"

namespace glintara::update {

// Replaces {{current_version}}, {{target}}, {{arch}} and {{bundle_type}}, also
// percent-encoded ("%7B%7Btarget%7D%7D", either case of the hex digits).
std::string fillEndpoint(std::string_view endpoint, const BuildFacts &facts);

// "https://" and a host: the only transport the updater uses.
bool isHttpsUrl(std::string_view url);

} // namespace glintara::update
