# Two entry points: `make test` and `make run`. Both set up the machine first.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all setup configure build test run bench clean

all: build

setup:
	@tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	@$(BUILD)/bench/engine_bench

run: build
	@tools/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) dist

# Further steps (art, web build, host) add their own fragments here.
include $(wildcard mk/*.mk)
