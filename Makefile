# Quorvel: the commands of the README. Everything builds through CMake; tests run through CTest.
BUILD      ?= build
ASAN_BUILD ?= build/asan
NOQT_BUILD ?= build/noqt
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build test test-release test-asan demo run bench format clean
.PHONY: test-noqt package test-fuzz fuzz fuzz-build

all: build

deps:
	@scripts/setup-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Every test of the release build (the Debian package included), then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the core and the renderer without Qt, then
# a minute of fuzzing from the seed corpus.
test: test-release test-asan test-noqt test-fuzz

test-release: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
	  -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

NOQT_BUILD ?= build/noqt
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build test test-release test-asan demo run bench format clean
.PHONY: test-noqt package test-fuzz fuzz fuzz-build

demo: build
	@$(BUILD)/tools/render/quorvel-render examples/engine-bench.csv -o $(BUILD)/demo.png
	@echo "wrote $(BUILD)/demo.png"

run: build
	@$(BUILD)/app/quorvel

bench: build
	@$(BUILD)/bench/quorvel-bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)
