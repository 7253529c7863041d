# The page: engine and front-end compiled to WebAssembly with Debian's
# emscripten, packaged into dist/ (index.html, assets/index-<hash>.js/.wasm).
WEB_BUILD = $(BUILD)/wasm
EMSDK_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: web bench-web

web: setup art
	@test -f $(WEB_BUILD)/CMakeCache.txt || \
	  $(EMSDK_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(EMSDK_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
	@web/package.sh $(WEB_BUILD) dist

build: web

# Frame time and transfer size of the page in headless Chromium.
bench-web: build
	@node tests/web/frame_bench.mjs $(BUILD)

# Map frame while flinging and one play-HUD rebuild in headless Chromium.
.PHONY: bench-shell
bench-shell: build
	@node tests/web/shell_bench.mjs $(BUILD)
