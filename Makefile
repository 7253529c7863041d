# Two entry points: `make test` and `make run`. Both set up the machine first.
# Everything is built into $(BUILD): the programs, the page ($(BUILD)/dist) and the art's work files ($(BUILD)/art).
BUILD   ?= build
JOBS    ?= $(shell nproc)
# Empty builds the version in CMakeLists.txt's project(); `make VERSION=0.3.4 build` builds another.
VERSION ?=

.PHONY: all setup configure build test run bench clean

all: build

setup:
	@tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DGLINTARA_VERSION=$(VERSION) >/dev/null

# The CMake build orders art and page before the host itself (cmake/page.cmake); they are named
# here so this file tells what a build is. Their recipes live in mk/art.mk and mk/web.mk.
build: configure art web
	@cmake --build $(BUILD) -j$(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	@$(BUILD)/bench/engine_bench
	@$(BUILD)/bench/meta_bench

run: build
	@tools/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# Recipes of the further steps (art, page, host package, benchmarks).
include $(wildcard mk/*.mk)
