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
