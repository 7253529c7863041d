# The Debian packages, and the checks that are too slow or too machine-changing for `make test`.
.PHONY: package test-package test-windows

# glintara and glintara-service by debhelper (debian/), built from scratch by the project's CMake
# build into obj-*/ (removed afterwards); the .deb files land in $(PACKAGES).
PACKAGES ?= $(BUILD)/packages
package: setup
	@dpkg-buildpackage -b -us -uc -tc -j$(JOBS)
	@mkdir -p $(PACKAGES)
	@mv ../glintara*_*.deb ../glintara_*.buildinfo ../glintara_*.changes $(PACKAGES)/
	@lintian --fail-on error,warning $(PACKAGES)/glintara_*.deb $(PACKAGES)/glintara-service_*.deb

# Installs both packages on this machine (as root, through sudo otherwise), opens the game under
# Xvfb, purges them and checks nothing was left behind.
test-package: package
	@src/packaging/test-package.sh $(PACKAGES)

# The updater's Windows install built by mingw-w64 and run under wine (tests/windows/).
WINE ?= $(shell dpkg -L wine64 2>/dev/null | grep '/wine64$$' | head -1)
test-windows: configure
	@cmake --build $(BUILD) --target glintara-update
	@tests/windows/build.sh $(BUILD)/windows
	@WINE=$(WINE) WINDOWS_BUILD=$(abspath $(BUILD))/windows GLINTARA_UPDATE=$(abspath $(BUILD))/cli/update/glintara-update \
	  node --test tests/windows/

# First frame, memory and size of the program beside headless Chromium.
.PHONY: bench-host
bench-host: build
	@node bench/host/host_bench.mjs $(BUILD)
