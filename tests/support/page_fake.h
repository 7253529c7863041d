/*
 * Keeps in memory what the game writes to the page, so tests can read it back by element id or
 * selector. Writes go into maps and lists, while questions about the page are answered from fields
 * the test presets. Nothing is parsed or laid out: markup stays a string, and an element exists
 * here only as a key someone wrote.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/ports/page.h"

namespace glintara {

// The page's elements as plain text: their markup, classes and style variables.
class FakePage : public Page {
public:
    std::map<std::string, std::string, std::less<>> markup;
    std::map<std::string, std::string, std::less<>> classes;
    // Selector and name are joined by one space: styleVar("#hud", "--x", "4px") is stored under
    // "#hud --x".
    std::map<std::string, std::string, std::less<>> vars; // "selector name" -> value
    std::vector<std::string> removed;
    std::string focused;
    std::map<std::string, std::string, std::less<>> attributes; // "id name" -> value
    bool modalOpen = false;
    std::map<std::string, std::array<double, 2>, std::less<>> extents; // selector -> top, bottom
    int canvasW = 0, canvasH = 0;
    bool fontsArriving = false;
    std::string protocolText = "http:", hostText = "127.0.0.1", queryText;
    bool workers = true;
    std::vector<std::string> registered;
    int reloads = 0;

    // Replaces the whole markup of the element, so only the latest write can be checked.
    void html(std::string_view id, std::string_view m) override { markup[std::string(id)] = m; }
    void setClass(std::string_view id, std::string_view c) override { classes[std::string(id)] = c; }
    void addClass(std::string_view id, std::string_view c) override {
        // Appends without looking for duplicates. An id with no classes yet starts from an empty
        // string, so adding "on" gives " on" with a leading space.
        classes[std::string(id)] += " " + std::string(c);
    }
    void remove(std::string_view id) override { removed.emplace_back(id); }
    void styleVar(std::string_view selector, std::string_view name, std::string_view value) override {
        vars[std::string(selector) + " " + std::string(name)] = value;
    }
    void attribute(std::string_view id, std::string_view name, std::string_view value) override {
        attributes[std::string(id) + " " + std::string(name)] = value;
    }
    void focus(std::string_view selector) override { focused = selector; }
    void modal(bool open) override { modalOpen = open; }
    std::optional<std::array<double, 2>> extent(std::string_view selector) override {
        auto found = extents.find(selector);
        // A selector the test gave no extent counts as an element that is not on the page.
        if (found == extents.end()) return std::nullopt;
        return found->second;
    }
    bool fontsLoading() override { return fontsArriving; }
    void sizeCanvas(int w, int h, double, double) override {
        canvasW = w;
        canvasH = h;
    }
    std::string base() override { return "http://127.0.0.1/"; }
    std::string protocol() override { return protocolText; }
    std::string host() override { return hostText; }
    std::string query() override { return queryText; }
    bool offlineWorkers() override { return workers; }
    void registerWorker(std::string_view script) override { registered.emplace_back(script); }
    void reload() override { ++reloads; }

    // Plain substring search in the latest markup; false as well for an id that was never written.
    bool has(std::string_view id, std::string_view text) const {
        auto found = markup.find(id);
        return found != markup.end() && found->second.find(text) != std::string::npos;
    }
};

} // namespace glintara
