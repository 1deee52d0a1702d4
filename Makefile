# The two commands of the README:
#   make        builds everything and shows the toy working in the stand-in host (the demo);
#   make test   builds everything (the fuzz targets too) and runs every test: native,
#               sanitized, and under Wine.
# Both install what they need first (scripts/setup.sh).
#   make fuzz   builds the fuzz targets and runs them for SECONDS each (make fuzz SECONDS=600).
SHELL := /bin/bash
JOBS ?= $(shell nproc)
SECONDS ?= 300

.PHONY: all setup native sanitize cross fuzz-build fuzz demo test bench clean

all: demo

setup:
	@bash scripts/setup.sh

native: setup
	cmake --preset native
	cmake --build --preset native -j $(JOBS)

sanitize: native
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

cross: native
	cmake --preset cross -DYW_UNIT32_JOBS=$(JOBS)
	cmake --build --preset cross -j $(JOBS)

fuzz-build: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	bash fuzz/run.sh $(SECONDS)

demo: cross
	bash scripts/demo.sh

test: native sanitize cross fuzz-build
	ctest --preset native
	ASAN_OPTIONS=detect_leaks=1 ctest --preset sanitize
	ctest --preset cross

bench: native
	bash bench/run.sh

clean:
	rm -rf build dist
