# make run   installs what is missing, builds, launches the calculator
# make test  installs what is missing, builds, runs every test
# make bench builds and runs the benchmarks
# make fuzz  builds the libFuzzer programs (clang) and runs each for
#            FUZZ_SECONDS (default 30)

PRESET   ?= default
BUILD    := build/$(PRESET)
PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libeigen3-dev \
            libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev fonts-wqy-microhei \
            dpkg-dev file desktop-file-utils appstream nlohmann-json3-dev python3 \
            qt6-charts-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n \
            fonts-liberation2 \
            xvfb openbox xdotool x11-utils locales python3-pyatspi at-spi2-core
FUZZ_PACKAGES := $(PACKAGES) clang-14 libclang-rt-14-dev
FUZZ_SECONDS  ?= 30

.PHONY: all deps configure build run test bench fuzz package clean

all: build

# Installs the missing packages of a list: itself when root, otherwise it
# prints the command to run.
define install_missing
	@missing=$$(for p in $(1); do \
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
endef

deps:
	$(call install_missing,$(PACKAGES))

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

fuzz:
	$(call install_missing,$(FUZZ_PACKAGES))
	cmake --preset fuzz -DTAVIK_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz
	ctest --preset fuzz

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf build
