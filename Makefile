# Quorvel: the commands of the README. Everything builds through CMake; tests run through CTest.
BUILD      ?= build
ASAN_BUILD ?= build/asan
NOQT_BUILD ?= build/noqt
TSAN_BUILD ?= build/tsan
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build test test-release test-asan demo run bench format clean
.PHONY: test-noqt test-tsan package test-fuzz fuzz fuzz-build

all: build

deps:
	@scripts/setup-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Every test of the release build (the Debian package included), then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the core and the renderer without Qt, then
# the platform and load tests with ThreadSanitizer, then a minute of fuzzing from the seed corpus
# for each fuzz target.
test: test-release test-asan test-noqt test-tsan test-fuzz

test-release: build
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
	  -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The core, the renderer and their tests as a Qt-free build (Qt may not even be looked for), with
# the portable scalar paths in place of the SSE2 ones, so that both are tested.
test-noqt: deps
	@cmake -S . -B $(NOQT_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WITH_VIEWER=OFF \
	  -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
	  -DQUORVEL_SCALAR=ON \
	  $(CMAKE_ARGS) >/dev/null
	@cmake --build $(NOQT_BUILD) -j $(JOBS)
	@cd $(NOQT_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The tests of the file reader and the loader, whose data lines two threads may read, built with
# ThreadSanitizer: only those two test programs, so the tree stays small, and only their file and
# load tests run (the others never start a thread, and the sanitizer tree covers them).
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TSAN=ON \
	  -DQUORVEL_WITH_VIEWER=OFF -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR=ON \
	  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(TSAN_BUILD) --target platform_test diagram_test -j $(JOBS)
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure --no-tests=error -j $(JOBS) -R '^(CStdioFileTest|LoadTest)\.'

# The Debian package of the build: $(BUILD)/quorvel_VERSION_ARCH.deb.
package: build
	@cd $(BUILD) && { cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }; } && \
	  sed -n 's/^CPack: - package: \(.*\) generated\./wrote \1/p' cpack.log

# The libFuzzer targets in their own clang tree: quorvel-fuzz loads and draws each input, and
# quorvel-fuzz-threads checks that a load in parts by two threads equals the one-thread load.
# `make fuzz` runs FUZZ_TARGET (default quorvel-fuzz) for FUZZ_SECONDS (default five minutes),
# keeping what it finds in $(FUZZ_BUILD)/corpus; the seeds in tests/fuzz/corpus are only read. A
# crashing input is written to $(FUZZ_BUILD)/ as crash-*.
FUZZ_TARGET ?= quorvel-fuzz
FUZZ_TARGETS = quorvel-fuzz quorvel-fuzz-threads

fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DQUORVEL_FUZZ=ON -DQUORVEL_WITH_VIEWER=OFF -DQUORVEL_BUILD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) --target $(FUZZ_TARGETS) -j $(JOBS)

# $(call FUZZ_RUN,target) runs one target with the common options.
FUZZ_RUN = LSAN_OPTIONS=suppressions=tests/fuzz/lsan.supp:print_suppressions=0 \
	$(FUZZ_BUILD)/tests/fuzz/$(1) -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
	-artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1

fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/corpus
	@$(call FUZZ_RUN,$(FUZZ_TARGET)) -max_total_time=$(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus \
	  tests/fuzz/corpus

# Sixty seconds of each target from the seed corpus alone, so every run starts from the same
# inputs.
test-fuzz: fuzz-build
	@for target in $(FUZZ_TARGETS); do \
	  rm -rf $(FUZZ_BUILD)/test-corpus && mkdir -p $(FUZZ_BUILD)/test-corpus && \
	  $(call FUZZ_RUN,$$target) -max_total_time=60 $(FUZZ_BUILD)/test-corpus tests/fuzz/corpus \
	  || exit 1; \
	done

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
