# `make lint`: Debian's clang-tidy (.clang-tidy) over the project's own sources, with the compile
# commands of a build folder of its own that is only configured, never built.
LINT_BUILD ?= build-lint
LINT_DIRS  := (base|engine|bot|game|meta|native|cli|src|service)
.PHONY: lint

lint: setup
	@cmake -S . -B $(LINT_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@run-clang-tidy-14 -p $(LINT_BUILD) -quiet -j$(JOBS) \
	  -header-filter='^$(CURDIR)/$(LINT_DIRS)/' \
	  '^$(CURDIR)/$(LINT_DIRS)/.*\.cpp$$'
