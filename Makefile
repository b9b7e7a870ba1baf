# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
SAMPLE ?= resources/samples/wingsuit.csv
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test install package test-asan test-valgrind fuzz bench screenshot clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The map's web engine will not start as root with its sandbox (these build machines run as
# root); only then does `make run` turn it off, as the screenshot script does. Users' own
# starts of the viewer keep it.
run: build
	@if [ "$$(id -u)" -eq 0 ] && [ -z "$${QTWEBENGINE_CHROMIUM_FLAGS:-}" ]; then \
	    export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"; fi; \
	exec $(BUILD)/app/kestrova-viewer $(SAMPLE)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs the viewer, kestrova-tool, the launcher, the desktop file, the icon and the track
# files' MIME type below PREFIX (DESTDIR stages them elsewhere, as packagers do).
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package of the same, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do \
	    if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# A PNG of the viewer's window on the sample track, started under a virtual X display.
screenshot: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestrova-viewer
	BUILD=$(BUILD) scripts/screenshot $(SAMPLE)

clean:
	rm -rf $(BUILD)

# The same with the ortho, wind and drag polar docks shown beside the three projections.
.PHONY: screenshot-views
screenshot-views: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestrova-viewer
	BUILD=$(BUILD) TOGGLE_DOCKS="orthoView windView liftDragView" scripts/screenshot $(SAMPLE) $(BUILD)/screenshot-views.png

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer in its own folder.
# Any finding fails the test that made it; the tool's child processes inherit the options.
# Full allocation stacks (fast_unwind_on_malloc=0) let the third-party suppressions match.
ASAN_BUILD ?= build-asan
SANITIZER_ENV = \
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:check_initialization_order=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The core tests under valgrind's memcheck (the normal build): any error or definite leak fails.
# scripts/memcheck runs valgrind inside the test wrapper, on the test program itself; the tools
# a test starts are checked by the sanitizer build instead. PCRE2's JIT code is opaque to
# memcheck, hence QT_ENABLE_REGEXP_JIT=0.
VALGRIND_OPTIONS = --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
	--show-leak-kinds=definite --track-origins=yes --num-callers=30 --vgdb=no \
	--suppressions=$(CURDIR)/scripts/valgrind.supp

test-valgrind: build
	cd $(BUILD) && QT_ENABLE_REGEXP_JIT=0 ctest -L core --output-on-failure -j $(JOBS) -T memcheck \
		--overwrite MemoryCheckType=Valgrind --overwrite MemoryCheckCommand=$(CURDIR)/scripts/memcheck \
		--overwrite MemoryCheckCommandOptions="$(VALGRIND_OPTIONS)"

# The libFuzzer targets (clang, ASan, UBSan) in their own folder; each runs FUZZ_SECONDS
# seconds on a copy of its committed seed corpus, so new inputs stay out of the tree.
# Findings (crash-*, leak-*, timeout-*) land in $(FUZZ_BUILD)/findings/<target>/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_TARGETS = fuzz_trackreader fuzz_trackloader fuzz_gatereader fuzz_isotime fuzz_textnumber \
	fuzz_deviceconfig fuzz_clip fuzz_handoff fuzz_tracksearch fuzz_deploymentconfig fuzz_scoring \
	fuzz_mapmessage fuzz_leaguereplies

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKV_SANITIZE=ON -DKV_FUZZ=ON -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	FUZZ_BUILD=$(FUZZ_BUILD) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) scripts/run-fuzzers $(FUZZ_TARGETS)
