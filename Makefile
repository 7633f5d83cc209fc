# Isleforge: the two everyday commands are `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= dev
BUILD := build/$(PRESET)

.PHONY: deps configure build run test bench asan clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/app/isleforge $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench:
	@$(MAKE) --no-print-directory PRESET=release build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b $(BENCH_ARGS); done

asan:
	@$(MAKE) --no-print-directory PRESET=asan test

clean:
	rm -rf build
