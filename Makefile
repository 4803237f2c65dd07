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
