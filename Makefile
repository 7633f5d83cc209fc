# Isleforge: the two everyday commands are `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= dev
BUILD := build/$(PRESET)

.PHONY: deps configure build run test bench asan asan-ci fuzz soak web serve-web web-test clean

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

# Each program interleaves the repetitions of its benchmarks at random, so the two sides of a
# pair see the same machine; the report prints the pairs' ratios and the boot figure.
bench:
	@$(MAKE) --no-print-directory PRESET=release build
	@mkdir -p build/release/bench/results
	@for b in build/release/bench/bench_*; do echo "== $$b"; \
	  $$b --benchmark_enable_random_interleaving=true --benchmark_out_format=json \
	    --benchmark_out=build/release/bench/results/$$(basename $$b).json $(BENCH_ARGS) || echo "   ($$b failed)"; done
	@scripts/bench-report build/release/bench/results build/release/app/isleforge

# Every test under AddressSanitizer and UBSan; any report fails the test that caused it.
asan:
	@$(MAKE) --no-print-directory PRESET=asan test

# What CI runs under the sanitizers, to stay within its time on two cores: the engine tests
# (content readers, save store, the fuzz targets' kept crash inputs). `make asan` runs them all.
ASAN_CI_TARGETS := tests_engine replay_scene_reader replay_asset_reader replay_store_open
asan-ci:
	@$(MAKE) --no-print-directory PRESET=asan configure
	@cmake --build build/asan -j $(JOBS) --target $(ASAN_CI_TARGETS)
	@ctest --test-dir build/asan --output-on-failure -j $(JOBS) -L engine

# The libFuzzer targets (clang), each run FUZZ_SECONDS over a corpus seeded with the content.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@scripts/fuzz-run $(FUZZ_SECONDS)

# The kill test with many kills of a headless autoplay (a few minutes of real time).
SOAK_KILLS ?= 200
soak: build
	@ISLEFORGE_KILL_CYCLES=$(SOAK_KILLS) $(BUILD)/tests/tests_e2e --gtest_filter='KillTest.*'

# The browser build: its toolchain and libraries are installed once (scripts/install-web-deps,
# cached under ~/.cache/isleforge-web) and build/web/site is a folder any static web server can
# serve. Nothing else here needs any of it.
WEB_PORT ?= 8080
WEB_ENV := . scripts/web-env &&
web:
	@scripts/install-web-deps
	@$(WEB_ENV) cmake --preset web >/dev/null
	@$(WEB_ENV) cmake --build build/web -j $(JOBS) --target isleforge_web

serve-web: web
	@echo "serving build/web/site (Ctrl-C stops)"
	@python3 web/serve.py build/web/site --port $(WEB_PORT)

# Builds the page, serves it on localhost and plays it in headless Chromium as on a phone.
web-test: web
	@$(WEB_ENV) ctest --test-dir build/web --output-on-failure -L web

clean:
	rm -rf build
