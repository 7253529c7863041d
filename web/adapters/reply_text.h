#pragma once
#include <string>

namespace glintara::web {

// Texts that finished promises hand back: page script parks one under its request id
// (Module.replyText[id]) and calls into C++ with its UTF-8 length; C++ takes it from there.
std::string takeReplyText(int id, int length);

} // namespace glintara::web
