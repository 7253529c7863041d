# The desktop host: `make package` builds the Debian package into $(BUILD).
.PHONY: package

package: build
	@cmake --build $(BUILD) --target glintara-deb

# First frame, memory and size of the program beside headless Chromium.
.PHONY: bench-host
bench-host: build
	@node bench/host/host_bench.mjs $(BUILD)
