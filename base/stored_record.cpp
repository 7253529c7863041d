#include "base/stored_record.h"

#include <algorithm>
#include <string>
#include <vector>

namespace glintara {
namespace {

using nlohmann::json;

// Follows a JSON text one character at a time and says which characters are structure,
// so brackets and commas inside strings are never taken for it.
struct TextScan {
    bool inString = false;
    bool escaped = false;

    bool structural(char c) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            return false;
        }
        if (c == '"') inString = true;
        return !inString;
    }
};

bool opens(char c) { return c == '[' || c == '{'; }
bool closes(char c) { return c == ']' || c == '}'; }

std::string_view trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// One member of an object (with its name) or one element of an array, and how deep it nests.
struct Part {
    std::string_view name, value;
    int depth = 0;
};

// `text` starting with a string: the string with its quotes, or nothing when it never ends.
std::string_view leadingString(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return text.substr(0, i + 1);
    }
    return {};
}

// Splits `part` into a member's name and value; false when it has no readable name.
bool splitMember(std::string_view part, Part &out) {
    part = trim(part);
    if (part.empty() || part.front() != '"') return false;
    out.name = leadingString(part);
    if (out.name.empty()) return false;
    std::string_view rest = trim(part.substr(out.name.size()));
    if (rest.empty() || rest.front() != ':') return false;
    out.value = trim(rest.substr(1));
    return true;
}

// The members or elements of the container `text` opens, split at the commas between them.
// A container cut off by the end of the text still lists what it has.
std::vector<Part> parts(std::string_view text) {
    const bool object = text.front() == '{';
    const char end = object ? '}' : ']';
    std::vector<Part> list;
    TextScan scan;
    int depth = 0, deepest = 0;
    std::size_t start = 1;
    auto close = [&](std::size_t at) {
        Part part;
        part.depth = deepest;
        std::string_view piece = text.substr(start, at - start);
        if (object) {
            if (splitMember(piece, part)) list.push_back(part);
        } else if (!trim(piece).empty()) {
            part.value = trim(piece);
            list.push_back(part);
        }
        start = at + 1;
        deepest = 0;
    };
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (!scan.structural(c)) continue;
        if (opens(c)) {
            deepest = std::max(deepest, ++depth);
        } else if (closes(c)) {
            if (depth > 0) {
                --depth;
            } else if (c == end) {
                close(i);
                return list;
            }
        } else if (c == ',' && depth == 0) {
            close(i);
        }
    }
    close(text.size());
    return list;
}

json discarded() { return json(json::value_t::discarded); }

json salvageContainer(std::string_view text, int levels, bool splitDeep);

// A value nesting `depth` deep where `levels` are allowed: parsed whole when it fits, else what its
// parts give. A container nested too deep is split only when `splitDeep` (a known field); otherwise
// it is dropped whole. A container that gives nothing is dropped as well.
json salvageValue(std::string_view text, int depth, int levels, bool splitDeep) {
    if (depth <= levels) {
        json value = json::parse(text, nullptr, false);
        if (!value.is_discarded()) return value;
    } else if (!splitDeep) {
        return discarded();
    }
    if (levels < 1 || text.empty() || !opens(text.front())) return discarded();
    json salvaged = salvageContainer(text, levels, splitDeep);
    return salvaged.empty() ? discarded() : salvaged;
}

json salvageContainer(std::string_view text, int levels, bool splitDeep) {
    const bool object = text.front() == '{';
    json container = object ? json::object() : json::array();
    for (const Part &part : parts(text)) {
        json value = salvageValue(part.value, part.depth, levels - 1, splitDeep);
        if (value.is_discarded()) continue;
        if (!object) {
            container.push_back(std::move(value));
            continue;
        }
        json name = json::parse(part.name, nullptr, false);
        if (name.is_string()) container[name.get_ref<const std::string &>()] = std::move(value);
    }
    return container;
}

bool isKnown(std::span<const std::string_view> known, std::string_view name) {
    return std::find(known.begin(), known.end(), name) != known.end();
}

} // namespace

int jsonDepth(std::string_view text) {
    TextScan scan;
    int depth = 0, deepest = 0;
    for (char c : text) {
        if (!scan.structural(c)) continue;
        if (opens(c)) deepest = std::max(deepest, ++depth);
        else if (closes(c) && depth > 0) --depth;
    }
    return deepest;
}

StoredRecord parseStoredRecord(std::string_view text, std::span<const std::string_view> known) {
    StoredRecord record;
    text = trim(text);
    if (text.empty()) return record;
    const bool huge = text.size() > kMaxRecordBytes;
    if (!huge && jsonDepth(text) <= kMaxRecordDepth) {
        json value = json::parse(text, nullptr, false);
        if (value.is_object()) {
            record.value = std::move(value);
            return record;
        }
    }
    record.whole = false;
    if (text.front() != '{') return record;
    for (const Part &part : parts(text)) {
        json name = json::parse(part.name, nullptr, false);
        if (!name.is_string()) continue;
        const std::string &key = name.get_ref<const std::string &>();
        const bool knownField = isKnown(known, key);
        if (huge && !knownField) continue;
        json value = salvageValue(part.value, part.depth, kMaxRecordDepth - 1, knownField);
        if (!value.is_discarded()) record.value[key] = std::move(value);
    }
    return record;
}

StoredRecord loadStoredRecord(Storage &storage, std::string_view key, std::span<const std::string_view> known) {
    std::optional<std::string> text = storage.read(key);
    if (!text) return {};
    StoredRecord record = parseStoredRecord(*text, known);
    if (!record.whole) keepBadCopy(storage, key, *text);
    return record;
}

void keepBadCopy(Storage &storage, std::string_view key, std::string_view text) {
    if (text.empty()) return;
    storage.write(std::string(key) + ".bad", text);
}

} // namespace glintara
