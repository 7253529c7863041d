// Starts the module as soon as the page loads it.
glintara();
