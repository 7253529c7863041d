# The game service's load run and its long sync check.
.PHONY: bench-service soak-service

# wrk against glintara-service on a SQLite file, then on a PostgreSQL server of its own, all on
# 127.0.0.1: syncs per second with p50 and p99, then hellos per second. DURATION=60s runs longer.
bench-service: configure
	@cmake --build $(BUILD) --target glintara-service -j$(JOBS)
	@bench/service/run.sh $(BUILD)/service/glintara-service

# The cloud-sync property against the real service on both backends, many more rounds than in
# `make test`. SOAK_ROUNDS sets the rounds, GLINTARA_SYNC_SEED replays a failure's seed.
SOAK_ROUNDS ?= 20000
soak-service: configure
	@cmake --build $(BUILD) --target service_tests glintara-service -j$(JOBS)
	@GLINTARA_SYNC_ROUNDS=$(SOAK_ROUNDS) $(BUILD)/tests/service_tests --gtest_filter='*SyncProperty*'
