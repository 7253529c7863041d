# `make test-sanitize`: every test of `make test` against a build under AddressSanitizer and
# UndefinedBehaviorSanitizer in $(SANITIZE_BUILD), the page included (its own dist/ there).
# -O1 as the sanitizers advise: it compiles much faster than -O3 and keeps stacks readable.
SANITIZE_BUILD ?= build-sanitize
.PHONY: test-sanitize

test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE='-O1 -DNDEBUG' -DGLINTARA_SANITIZE=ON -DGLINTARA_VERSION=$(VERSION) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	@ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS)
