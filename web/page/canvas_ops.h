#pragma once

namespace glintara::web {

// Draws one scene that uses every drawing op twice, through the recorder's replay onto the
// page's new canvas #canvas-ops-recorded and straight through the browser's canvas onto
// #canvas-ops-immediate: the two match unless the replay reads an op as another.
void drawCanvasOps();

} // namespace glintara::web
