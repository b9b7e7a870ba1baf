# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
SAMPLE ?= resources/samples/wingsuit.csv
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-asan bench screenshot clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/kestrova-viewer $(SAMPLE)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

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
