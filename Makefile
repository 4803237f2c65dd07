# The project's commands; CMake does the work, in build/. Each command first
# installs the packages it needs that are missing (scripts/setup.sh SET).
BUILD ?= build
CMAKE_FLAGS ?=
SETUP := scripts/setup.sh
# Ninja when it is there, looked for as the command runs: the set-up may just
# have installed it.
GENERATOR := $$(command -v ninja >/dev/null 2>&1 && echo -G Ninja)

# `make run` configures a fresh build/ for the programs alone, so that it
# needs neither GoogleTest nor Google Benchmark; `make test` turns the tests
# and benchmarks on in it. CMAKE_FLAGS given to either reach an existing
# build/ too.
PROGRAMS_ONLY := -DPOPWIN_BUILD_TESTS=OFF -DPOPWIN_BUILD_BENCH=OFF
EVERYTHING := -DPOPWIN_BUILD_TESTS=ON -DPOPWIN_BUILD_BENCH=ON

define configure_programs
	if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) $(GENERATOR) $(PROGRAMS_ONLY) $(CMAKE_FLAGS); \
	elif [ -n '$(strip $(CMAKE_FLAGS))' ]; then \
	  cmake -S . -B $(BUILD) $(CMAKE_FLAGS); \
	fi
endef

define configure_everything
	if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) $(GENERATOR) $(EVERYTHING) $(CMAKE_FLAGS); \
	elif [ -n '$(strip $(CMAKE_FLAGS))' ] || \
	     ! grep -qx 'POPWIN_BUILD_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	     ! grep -qx 'POPWIN_BUILD_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt; then \
	  cmake -S . -B $(BUILD) $(EVERYTHING) $(CMAKE_FLAGS); \
	fi
endef

.PHONY: all configure build run test

all: build

configure:
	$(SETUP) test
	$(configure_everything)

build: configure
	cmake --build $(BUILD)

# Only the demo and what it links: no test or benchmark target.
run:
	$(SETUP) run
	$(configure_programs)
	cmake --build $(BUILD) --target popwin-demo
	$(BUILD)/demo/popwin-demo

# The desk alone, built as `make run` builds the demo.
.PHONY: desk

desk:
	$(SETUP) run
	$(configure_programs)
	cmake --build $(BUILD) --target popwin-desk
	$(BUILD)/desk/popwin-desk

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

# The library, its public headers, the CMake package, popwin.pc and the
# programs into PREFIX, built as `make run` builds: no test or benchmark.
PREFIX ?= /usr/local

.PHONY: install

install:
	$(SETUP) run
	$(configure_programs)
	cmake --build $(BUILD) --target popwin-demo popwin-desk popwin-script
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package of what `make install` installs, under /usr, built as
# `make run` builds: $(BUILD)/popwin_VERSION_ARCH.deb.
.PHONY: deb

deb:
	$(SETUP) deb
	$(configure_programs)
	cmake --build $(BUILD) --target popwin-demo popwin-desk popwin-script
	cd $(BUILD) && cpack -G DEB

# Sanitizer runs: AddressSanitizer (with leak checks) and UBSan, stopping at
# the first report, once with g++ and once with clang++. tests/lsan.supp names
# the leaks of other libraries that are not popwin's to free. The benchmarks
# are left out: their speed means nothing there.
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: test-asan test-asan-clang fuzz fuzz-smoke

test-asan:
	$(SETUP) test
	cmake -S . -B build-asan $(GENERATOR) -DCMAKE_CXX_COMPILER=g++ -DPOPWIN_SANITIZE=ON \
	  -DPOPWIN_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan
	$(SANITIZER_ENV) ctest --test-dir build-asan --output-on-failure -j2

test-asan-clang:
	$(SETUP) ci
	cmake -S . -B build-asan-clang $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DPOPWIN_SANITIZE=ON \
	  -DPOPWIN_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan-clang
	$(SANITIZER_ENV) ctest --test-dir build-asan-clang --output-on-failure -j2

# libFuzzer targets, built with clang in build-fuzz: `make fuzz` replays the
# corpus and fuzzes each target FUZZ_SECONDS in FUZZ_JOBS processes.
FUZZ_SECONDS ?= 300
FUZZ_JOBS ?= 1

fuzz:
	$(SETUP) ci
	cmake -S . -B build-fuzz $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DPOPWIN_FUZZ=ON \
	  -DPOPWIN_BUILD_TESTS=OFF -DPOPWIN_BUILD_BENCH=OFF $(CMAKE_FLAGS)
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
	$(SETUP) bench
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPOPWIN_BUILD_TESTS=OFF
	cmake --build $(BENCH_BUILD) --target popwin_bench popwin-demo
	$(BENCH_BUILD)/bench/popwin_bench --benchmark_out=$(BENCH_BUILD)/bench/results.json \
	  --benchmark_out_format=json $(BENCH_FLAGS)
	bench/peak_memory.sh $(BENCH_BUILD)/demo/popwin-demo

# The page: the library, the demo and the interpreter compiled to WebAssembly
# by emscripten, with index.html and what it loads, in build-web/; `make
# serve` serves it on 127.0.0.1 (WEB_PORT), `make bench-web` measures it in
# headless Chromium.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000

.PHONY: web serve bench-web

web:
	$(SETUP) web
	web/build.sh $(WEB_BUILD)

serve: web
	@echo "popwin: the page is at http://127.0.0.1:$(WEB_PORT)/ (#demo, #playground); Ctrl-C stops"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD) $(WEB_PORT)

# On two cores, as a CI machine has them: the browser inherits the mask.
bench-web: web
	taskset -c 0,1 node bench/web/page_bench.mjs $(WEB_BUILD)

# The DOS programs in build-dos/ (POPDEMO.EXE, POPSCRPT.EXE and the test
# helpers), built by clang's real-mode and 32-bit protected-mode code for a
# PC with a 386 or later; `make dos-run` shows the demo in a DOSBox window at
# the CGA adapter's own pace.
DOS_BUILD ?= build-dos

.PHONY: dos dos-run

dos:
	$(SETUP) dos
	cmake -S . -B $(DOS_BUILD) $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/dos/toolchain.cmake
	cmake --build $(DOS_BUILD)

# DOS_PROGRAM=POPDEMO.COM or POPDESK.EXE shows another of them.
DOS_PROGRAM ?= POPDEMO.EXE

dos-run: dos
	dos/run.sh $(DOS_BUILD) $(DOS_PROGRAM)

# Formatting with the repository's .clang-format; format-check is what CI runs.
FORMAT_SOURCES = $(shell git ls-files '*.cpp' '*.hpp')

.PHONY: format format-check

format:
	$(SETUP) format
	clang-format -i $(FORMAT_SOURCES)

format-check:
	$(SETUP) format
	@echo "clang-format --dry-run -Werror: $(words $(FORMAT_SOURCES)) files"
	@clang-format --dry-run -Werror $(FORMAT_SOURCES)
