# `make test-sanitize`: the tests of `make test` against a build under AddressSanitizer and
# UndefinedBehaviorSanitizer in $(SANITIZE_BUILD), the page included (its own dist/ there).
# The folder is clang's and carries the fuzzer's coverage hooks too, so `make fuzz` (mk/fuzz.mk)
# reuses its libraries instead of compiling everything again. -O1 as the sanitizers advise: it
# compiles much faster than -O3 and keeps stacks readable.
#
# Left out ($(SANITIZE_SKIP)), because they test the machine's setup rather than our memory use
# and each costs a program or a server of its own:
# - WindowTest, SyncWindow, UpdateWindow: WebKitGTK's windows under xvfb; the library and GTK
#   are not built with the sanitizers, and the bridge, assets and update code they drive are
#   covered by host_tests' unit tests here and by the fuzz targets.
# - nginx_edge, systemd_unit, setup, install: Debian's nginx, systemd-analyze, the setup script
#   and the packages' install and apt repository, none of which runs our compiled code beyond
#   starting the service.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_SKIP  ?= ^((WindowTest|SyncWindow|UpdateWindow)\..*|nginx_edge|systemd_unit|setup|install)$$
# `make test-sanitize-core`, the part a CI run has time for: the layers' own test programs, which
# need neither the page nor the desktop program, on the libraries `make fuzz` compiled there.
SANITIZE_CORE  := engine_tests bot_tests base_tests game_tests meta_tests native_tests service_tests
sanitize_blank :=
sanitize_core_labels := $(subst $(sanitize_blank) ,|,$(SANITIZE_CORE))
.PHONY: test-sanitize test-sanitize-core sanitize-configure

sanitize-configure: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE='-O1 -DNDEBUG' -DGLINTARA_SANITIZE=ON -DGLINTARA_FUZZ=ON \
	  -DGLINTARA_VERSION=$(VERSION) >/dev/null

test-sanitize: sanitize-configure
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	@ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS) -E '$(SANITIZE_SKIP)'

test-sanitize-core: sanitize-configure
	@cmake --build $(SANITIZE_BUILD) --target $(SANITIZE_CORE) -j$(JOBS)
	@ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS) -L '^($(sanitize_core_labels))$$'
