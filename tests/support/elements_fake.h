/*
 * Stands in for the page in both directions: what the code under test writes is kept for
 * inspection, while the test fills values and keyShowing to decide what the code reads back.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ports/elements.h"

namespace glintara {

// What was added to the page, its attributes, the inputs' texts and the selection.
class FakeElements : public Elements {
public:
    struct Added {
        std::string parent, markup;
    };
    std::vector<Added> appended;
    std::map<std::string, std::string, std::less<>> attributes; // "id name" -> value
    std::map<std::string, std::string, std::less<>> values;     // input id -> text
    bool keyShowing = false;
    std::vector<std::string> selected;

    void append(std::string_view id, std::string_view markup) override {
        appended.push_back({std::string(id), std::string(markup)});
    }
    void attribute(std::string_view id, std::string_view name, std::string_view value) override {
        // A second write to the same pair replaces the first, so just the latest value remains.
        attributes[std::string(id) + " " + std::string(name)] = value;
    }
    std::optional<std::string> value(std::string_view id) override {
        auto found = values.find(id);
        // An unknown id gives nullopt, which differs from an input whose text is empty.
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    bool selectText(std::string_view id) override {
        // The flag decides for any id, and a refused selection is not recorded.
        if (!keyShowing) return false;
        selected.emplace_back(id);
        return true;
    }
};

} // namespace glintara
