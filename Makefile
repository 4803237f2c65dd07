# The project's commands; CMake does the work, in build/.
BUILD ?= build
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
CMAKE_FLAGS ?=

.PHONY: all configure build run test

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/demo/popwin-demo

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

# Sanitizer runs: AddressSanitizer (with leak checks) and UBSan, stopping at
# the first report, once with g++ and once with clang++.
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: test-asan test-asan-clang fuzz fuzz-smoke

test-asan:
	cmake -S . -B build-asan $(GENERATOR) -DCMAKE_CXX_COMPILER=g++ -DPOPWIN_SANITIZE=ON
	cmake --build build-asan
	$(SANITIZER_ENV) ctest --test-dir build-asan --output-on-failure -j2

test-asan-clang:
	cmake -S . -B build-asan-clang $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DPOPWIN_SANITIZE=ON
	cmake --build build-asan-clang
	$(SANITIZER_ENV) ctest --test-dir build-asan-clang --output-on-failure -j2

# libFuzzer targets, built with clang in build-fuzz: `make fuzz` replays the
# corpus and fuzzes each target FUZZ_SECONDS in FUZZ_JOBS processes.
FUZZ_SECONDS ?= 300
FUZZ_JOBS ?= 1

fuzz:
	cmake -S . -B build-fuzz $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DPOPWIN_FUZZ=ON \
	  -DPOPWIN_BUILD_TESTS=OFF -DPOPWIN_BUILD_BENCH=OFF
	cmake --build build-fuzz
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=30 FUZZ_JOBS=1

# The README's picture: popwin-script draws docs/demo.svg from the demo's
# screen after one line; the test demo_picture_is_current fails until it is
# redrawn after a change to what the tool draws.
.PHONY: picture

picture: build
	$(BUILD)/tools/script/popwin-script --svg docs/demo.svg examples/demo-layout.pws >/dev/null

# The benchmarks in a Release build of their own, without the test build's
# guards: every figure beside its limit or goal, the headless demo's peak
# memory, and the figures as JSON for bench/plot.py.
BENCH_BUILD ?= build-release
BENCH_FLAGS ?=

.PHONY: bench

bench:
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPOPWIN_BUILD_TESTS=OFF
	cmake --build $(BENCH_BUILD) --target popwin_bench popwin-demo
	$(BENCH_BUILD)/bench/popwin_bench --benchmark_out=$(BENCH_BUILD)/bench/results.json \
	  --benchmark_out_format=json $(BENCH_FLAGS)
	bench/peak_memory.sh $(BENCH_BUILD)/demo/popwin-demo

# Formatting with the repository's .clang-format; format-check is what CI runs.
FORMAT_SOURCES = $(shell git ls-files '*.cpp' '*.hpp')

.PHONY: format format-check

format:
	clang-format -i $(FORMAT_SOURCES)

format-check:
	clang-format --dry-run -Werror $(FORMAT_SOURCES)
