# `make fuzz`: every libFuzzer target of fuzz/ for FUZZ_SECONDS each, built in the sanitized
# folder of `make test-sanitize` (mk/sanitize.mk; after it only the targets themselves are
# compiled); prints executions per second, coverage and corpus size per target.
FUZZ_SECONDS ?= 60
.PHONY: fuzz

fuzz: sanitize-configure
	@cmake --build $(SANITIZE_BUILD) --target fuzz_targets -j$(JOBS)
	@fuzz/run.sh $(SANITIZE_BUILD) $(FUZZ_SECONDS)
