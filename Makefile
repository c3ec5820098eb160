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

# The core, the renderer and their tests as a Qt-free build (Qt may not even be looked for), with
# the portable scalar paths in place of the SSE2 ones, so that both are tested.
test-noqt: deps
	@cmake -S . -B $(NOQT_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WITH_VIEWER=OFF \
	  -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
	  -DQUORVEL_SCALAR=ON \
	  $(CMAKE_ARGS) >/dev/null
	@cmake --build $(NOQT_BUILD) -j $(JOBS)
	@cd $(NOQT_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package of the build: $(BUILD)/quorvel_VERSION_ARCH.deb.
package: build
	@cd $(BUILD) && { cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }; } && \
	  sed -n 's/^CPack: - package: \(.*\) generated\./wrote \1/p' cpack.log

# The libFuzzer target in its own clang tree. `make fuzz` runs it for FUZZ_SECONDS (default five
# minutes), keeping what it finds in $(FUZZ_BUILD)/corpus; the seeds in tests/fuzz/corpus are only
# read. A crashing input is written to $(FUZZ_BUILD)/ as crash-*.
fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DQUORVEL_FUZZ=ON -DQUORVEL_WITH_VIEWER=OFF -DQUORVEL_BUILD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) --target quorvel-fuzz -j $(JOBS)

FUZZ_RUN = LSAN_OPTIONS=suppressions=tests/fuzz/lsan.supp:print_suppressions=0 \
	$(FUZZ_BUILD)/tests/fuzz/quorvel-fuzz -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
	-artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1

fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/corpus
	@$(FUZZ_RUN) -max_total_time=$(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus tests/fuzz/corpus

# Sixty seconds from the seed corpus alone, so every run starts from the same inputs.
test-fuzz: fuzz-build
	@rm -rf $(FUZZ_BUILD)/test-corpus && mkdir -p $(FUZZ_BUILD)/test-corpus
	@$(FUZZ_RUN) -max_total_time=60 $(FUZZ_BUILD)/test-corpus tests/fuzz/corpus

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
