# Quorvel: the commands of the README. Everything builds through CMake; tests run through CTest.
BUILD      ?= build
ASAN_BUILD ?= build/asan
NOQT_BUILD ?= build/noqt
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build test test-release test-asan demo run bench format clean
.PHONY: test-noqt package

all: build

deps:
	@scripts/setup-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Every test of the release build (the Debian package included), then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the core and the renderer without Qt.
test: test-release test-asan test-noqt

test-release: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
	  -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The core, the renderer and their tests as a Qt-free build (Qt may not even be looked for).
test-noqt: deps
	@cmake -S . -B $(NOQT_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WITH_VIEWER=OFF \
	  -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
	  $(CMAKE_ARGS) >/dev/null
	@cmake --build $(NOQT_BUILD) -j $(JOBS)
	@cd $(NOQT_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package of the build: $(BUILD)/quorvel_VERSION_ARCH.deb.
package: build
	@cd $(BUILD) && { cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }; } && \
	  sed -n 's/^CPack: - package: \(.*\) generated\./wrote \1/p' cpack.log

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
