# A thin front for the CMake presets.

JOBS ?= $(shell nproc)
SOURCES = $(shell find src starter tests bench -name '*.h' -o -name '*.cpp')

# $(call build,PRESET,TARGETS)
build = cmake --preset $(1) --log-level=WARNING >/dev/null && cmake --build --preset $(1) --parallel $(JOBS) --target $(2)

# $(call long_round,PROGRAM): each test in a process of its own, as under CTest, and the jobs side by side.
# A process remembers the pointer, the zoom, window sizes and saved games from one test to the next, and a random
# player who meets them plays differently: a seed must give one world, whatever ran before it.
long_round = KERVALINE_LONG_ROUND=1 build/sanitize/tests/$(1) --gtest_list_tests | \
	awk '/^[^ ]/ { suite = $$1 } /^  / { print suite $$1 }' | \
	KERVALINE_LONG_ROUND=1 xargs -P $(JOBS) -I % build/sanitize/tests/$(1) --gtest_brief=1 --gtest_filter=%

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
