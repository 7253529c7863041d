# The game service's load and attack runs and its long sync check.
.PHONY: bench-service soak-service

# wrk against glintara-service on a SQLite file, then on a PostgreSQL server of its own, then the
# attack run (slow and idle connections beside a normal client, and requests built to cost
# memory), all on 127.0.0.1; one table. DURATION=60s runs the load longer; BASE=<other build
# folder> runs that build's service too, in a column of its own. The attacks use the web build.
bench-service: web
	@cmake --build $(BUILD) --target glintara-service service_attack -j$(JOBS)
	@bench/service/run.sh $(BUILD) $(BASE)

# The cloud-sync property against the real service on both backends, many more rounds than in
# `make test`. SOAK_ROUNDS sets the rounds, GLINTARA_SYNC_SEED replays a failure's seed.
SOAK_ROUNDS ?= 20000
soak-service: configure
	@cmake --build $(BUILD) --target service_tests glintara-service -j$(JOBS)
	@GLINTARA_SYNC_ROUNDS=$(SOAK_ROUNDS) $(BUILD)/tests/service_tests --gtest_filter='*SyncProperty*'
