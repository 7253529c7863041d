#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace glintara {

// The page around the canvas: the skeleton's elements by id, their markup and
// classes, style variables, the canvas's pixel size, and the page's address.
// Markup handed in is already escaped; the page's security policy forbids
// style attributes, so style variables go through `styleVar` once the markup is placed.
class Page {
public:
    virtual ~Page() = default;
    // Replaces the content of the element `id`.
    virtual void html(std::string_view id, std::string_view markup) = 0;
    // Sets the whole class list of the element `id`.
    virtual void setClass(std::string_view id, std::string_view classes) = 0;
    virtual void addClass(std::string_view id, std::string_view name) = 0;
    virtual void remove(std::string_view id) = 0;
    // Sets the style variable `name` on every element matching the CSS `selector`.
    virtual void styleVar(std::string_view selector, std::string_view name, std::string_view value) = 0;
    // Sets the attribute `name` of the element `id`.
    virtual void attribute(std::string_view id, std::string_view name, std::string_view value) = 0;
    // Moves the keyboard focus to the first element matching `selector`, if any.
    virtual void focus(std::string_view selector) = 0;
    // A dialog opens in, or leaves, the dialog host "ui": while one is open everything of the
    // game behind it is inert; when the last one closes, focus goes back to what opened it.
    virtual void modal(bool open) = 0;
    // The top and bottom edge, page pixels, of all shown elements matching `selector`; none when none shows.
    virtual std::optional<std::array<double, 2>> extent(std::string_view selector) = 0;
    // Whether web fonts are still arriving: text drawn meanwhile may show in a stand-in face.
    virtual bool fontsLoading() = 0;
    // The game canvas's drawing buffer in device pixels, shown at W by H page pixels.
    virtual void sizeCanvas(int width, int height, double W, double H) = 0;
    // The page's folder as an absolute address, ending in "/".
    virtual std::string base() = 0;
    // "https:", "localhost", "?debug".
    virtual std::string protocol() = 0;
    virtual std::string host() = 0;
    virtual std::string query() = 0;
    // Whether the platform offers offline workers.
    virtual bool offlineWorkers() = 0;
    // Registers the offline worker script once the page has loaded; failures are ignored.
    virtual void registerWorker(std::string_view script) = 0;
    virtual void reload() = 0;
};

} // namespace glintara
