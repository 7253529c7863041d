#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/ports/storage.h"

namespace glintara {

// A stored record is ours, but a full disk, a crash mid-write, an older build or a hand edit can leave
// anything under its key. These limits hold before anything recursive touches the text, since the
// page's stack is small.
constexpr int kMaxRecordDepth = 32;                  // arrays and objects one inside another, the record included
constexpr std::size_t kMaxRecordBytes = 1024 * 1024; // past this only the known fields are read

// The deepest nesting of arrays and objects in a JSON text, by one pass that keeps no stack
// (brackets inside strings do not count; a text cut off counts the depth it reached).
int jsonDepth(std::string_view text);

struct StoredRecord {
    nlohmann::json value = nlohmann::json::object(); // always an object
    bool whole = true;                               // false when some of the text could not be used
};

// The object a stored text describes. A text that parses whole within the limits is used as it is.
// Otherwise every member of its top-level object that still parses on its own is kept: members nested
// past the limits are dropped (a known object keeps its own members that fit), and past kMaxRecordBytes
// only the members named in `known` are read.
StoredRecord parseStoredRecord(std::string_view text, std::span<const std::string_view> known);

// The record under `key` (an empty object when there is none or storage cannot be read). A text that
// cannot be used whole is first kept under "<key>.bad", so the next write of the record never loses it.
StoredRecord loadStoredRecord(Storage &storage, std::string_view key, std::span<const std::string_view> known);

// Keeps `text` under "<key>.bad" (one copy, the newest); an empty text holds nothing worth keeping.
void keepBadCopy(Storage &storage, std::string_view key, std::string_view text);

} // namespace glintara
