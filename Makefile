# A thin front for the CMake presets.

JOBS ?= $(shell nproc)
SOURCES = $(shell find src starter tests bench -name '*.h' -o -name '*.cpp')

# $(call build,PRESET,TARGETS)
build = cmake --preset $(1) --log-level=WARNING >/dev/null && cmake --build --preset $(1) --parallel $(JOBS) --target $(2)

# $(call long_round,PROGRAM): its tests are shared out among the jobs.
long_round = seq 0 $$(($(JOBS) - 1)) | KERVALINE_LONG_ROUND=1 GTEST_TOTAL_SHARDS=$(JOBS) \
	xargs -P $(JOBS) -I % env GTEST_SHARD_INDEX=% build/sanitize/tests/$(1) --gtest_brief=1

.PHONY: all deps run test test-sanitize bench fuzz format check-format clean

all: deps
	$(call build,release,kervaline game_data starter_set starter_scenarios)

deps:
	@scripts/install-deps

run: all
	build/release/game/kervaline $(ARGS)

test: deps
	$(call build,release,all)
	ctest --preset release --parallel $(JOBS)

test-sanitize: deps
	$(call build,sanitize,all)
	ctest --preset sanitize --parallel $(JOBS)

bench: deps
	$(call build,release,kervaline_bench)
	build/release/kervaline_bench $(ARGS)

# Not through CTest, which remembers the seeds of the short round.
fuzz: deps
	$(call build,sanitize,broken_tests soak_tests)
	$(call long_round,broken_tests)
	$(call long_round,soak_tests)

format: deps
	@clang-format -i $(SOURCES)

check-format: deps
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
