// The map's numbers are drawn in Fredoka 700, which no element asks for before the map
// HUD: asked for now, the first map frame finds it ready instead of a fallback face.
try { document.fonts.load('700 20px Fredoka'); } catch (e) {}
// Starts the module as soon as the page loads it.
glintara();
