# Pictures and fonts: drawn in web/art/, rendered into $(BUILD)/dist/ (docs/architecture.md, "Art").
.PHONY: art contact-sheet clean-art

art: configure
	@cmake --build $(BUILD) --target glintara_art

# One PNG of every picture on its own background, for looking at the art as a whole.
contact-sheet: art
	@DIST=$(BUILD)/dist ART_WORK=$(BUILD)/art node web/art/contact-sheet.mjs

clean-art:
	rm -rf $(BUILD)/art $(BUILD)/dist/art
