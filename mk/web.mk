# The page: engine and front-end compiled to WebAssembly with Debian's emscripten
# ($(BUILD)/wasm), packaged into $(BUILD)/dist/ (index.html, assets/index-<hash>.js/.wasm).
.PHONY: web bench-web bench-shell bench-start bench-phone

web: configure
	@cmake --build $(BUILD) --target glintara_page -j$(JOBS)

# Frame time and transfer size of the page in headless Chromium.
bench-web: build
	@node bench/web/frame_bench.mjs $(BUILD)

# Map frame while flinging and one play-HUD rebuild in headless Chromium.
bench-shell: build
	@node bench/web/shell_bench.mjs $(BUILD)

# Navigation to the first map frame, the longest start task, the desktop program's first frame
# and a profile of the start, beside the baseline build folder BASE when given.
BASE ?=
bench-start: build
	@node bench/web/start_bench.mjs $(BUILD) $(BASE)

# Lighthouse's mobile profile and desktop preset against the page as the service serves it on
# 127.0.0.1: medians of three first visits, beside the build folder BASE when given.
bench-phone: build
	@node bench/phone/phone_bench.mjs $(BUILD) $(BASE)
