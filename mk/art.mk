# Pictures and fonts: drawn in web/art/, rendered into dist/ (docs/architecture.md, "Art").
.PHONY: art contact-sheet clean-art

build: art
clean: clean-art
# The page's style sheet names the font files this step copies.
web: art

art: setup
	@node web/art/build.mjs

# One PNG of every picture on its own background, for looking at the art as a whole.
contact-sheet: art
	@node web/art/contact-sheet.mjs

clean-art:
	rm -rf build-art
