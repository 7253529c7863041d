#pragma once
#include <memory>
#include <string_view>

#include "base/ports/image.h"

namespace glintara {

// Starts loading a picture from a path relative to the page.
class Images {
public:
    virtual ~Images() = default;
    virtual std::shared_ptr<Image> load(std::string_view path) = 0;
};

} // namespace glintara
