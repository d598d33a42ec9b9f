# make run   installs what is missing, builds, launches the calculator
# make test  installs what is missing, builds, runs every test
# make bench builds and runs the benchmarks

PRESET   ?= default
BUILD    := build/$(PRESET)
PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev \
            libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei \
            dpkg-dev file desktop-file-utils appstream

.PHONY: all deps configure build run test bench package clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -eq 0 ]; then \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "Missing packages; install them with:"; \
	    echo "  sudo apt-get update && sudo apt-get install -y $$missing"; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display to show the calculator on: set DISPLAY, or try xvfb-run $(BUILD)/ui/tavik"; \
	  exit 1; \
	fi
	$(BUILD)/ui/tavik

test: build
	ctest --preset $(PRESET)

bench: build
	$(BUILD)/bench/engine_bench

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf build
