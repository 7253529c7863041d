/*
 * Declares the browser's page adapter, whose methods look elements up afresh on every call and
 * ignore an id that matches nothing.
 */
#pragma once
#include "base/ports/page.h"

namespace glintara::web {

// The document: elements by id, the game canvas and the page's address.
class WebPage : public Page {
public:
    // Installs the focus helpers that html and modal need.
    WebPage();
    void html(std::string_view id, std::string_view markup) override;
    // Replaces the whole class list, unlike addClass.
    void setClass(std::string_view id, std::string_view classes) override;
    void addClass(std::string_view id, std::string_view name) override;
    void remove(std::string_view id) override;
    void styleVar(std::string_view selector, std::string_view name, std::string_view value) override;
    void attribute(std::string_view id, std::string_view name, std::string_view value) override;
    void focus(std::string_view selector) override;
    void modal(bool open) override;
    // Top and bottom edges in viewport pixels, or nullopt when nothing matching has a size.
    std::optional<std::array<double, 2>> extent(std::string_view selector) override;
    bool fontsLoading() override;
    // Buffer size in pixels, then the size on the page in CSS pixels.
    void sizeCanvas(int width, int height, double W, double H) override;
    std::string base() override;
    std::string protocol() override;
    std::string host() override;
    std::string query() override;
    bool offlineWorkers() override;
    void registerWorker(std::string_view script) override;
    void reload() override;
};

} // namespace glintara::web
