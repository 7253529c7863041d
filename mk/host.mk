# The desktop host: `make package` builds the Debian package into $(BUILD).
.PHONY: package

package: build
	@cmake --build $(BUILD) --target glintara-deb
