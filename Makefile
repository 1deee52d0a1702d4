# The two commands of the README:
#   make        builds what the demo needs (the native tools and the shipped files) and shows
#               the toy working in the stand-in host (the demo);
#   make test   builds everything (the unit suites, the benchmarks and the fuzz targets too) and
#               runs every test: native, sanitized, and under Wine.
# Both install what they need first (scripts/setup.sh).
#   make fuzz   builds the fuzz targets and runs them (make fuzz SECONDS=600; fuzz/run.sh says
#               how long they run when SECONDS is not given).
# JOBS is how many jobs the builds run at once, all builds together.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
SECONDS ?=
PRESETS := native sanitize cross fuzz

.PHONY: all setup native native-tools sanitize cross unit32 fuzz-build fuzz demo test test-builds \
        bench soak play screenshot clean new-ornament preview

all: demo

setup:
	@bash scripts/setup.sh

# Each build is configured once, and again when the presets change; after that, cmake --build
# configures it again itself when a CMakeLists.txt changes. The other builds run the native
# build's generators (cmake/NativeGenerators.cmake), so it is configured first.
$(PRESETS:%=build/%/.configured): build/%/.configured: CMakePresets.json | setup
	cmake --preset $*
	@touch $@
build/sanitize/.configured build/cross/.configured build/fuzz/.configured: build/native/.configured

# The native tools (tools/ and wumple) and the clips: what the demo and the toy makers use.
native-tools: build/native/.configured
	cmake --build --preset native --target yw_tools -j $(JOBS)

# Everything native: the tools, the unit suite, the benchmarks.
native: build/native/.configured
	cmake --build --preset native -j $(JOBS)

sanitize: native build/sanitize/.configured
	cmake --build --preset sanitize -j $(JOBS)

# The shipped files (dist/) and the test toys; not the 32-bit unit suite.
cross: native-tools build/cross/.configured
	cmake --build --preset cross -j $(JOBS)

# The unit suite for 32-bit Windows (build/cross/unit32), with everything of the cross build.
unit32: native-tools build/cross/.configured
	cmake --build --preset cross --target all yw_unit32 -j $(JOBS)

fuzz-build: native-tools build/fuzz/.configured
	cmake --build --preset fuzz --target yw_fuzz_targets -j $(JOBS)

fuzz: fuzz-build
	bash fuzz/run.sh $(SECONDS)

demo: native-tools cross
	bash scripts/demo.sh

# The builds of make test, JOBS jobs in all (each build takes its jobs from the shared pool;
# the + passes it on): the native one first, since the others run its generators, then the
# other three at once.
.PHONY: test-build-native test-build-sanitize test-build-cross test-build-fuzz
test-builds: test-build-sanitize test-build-cross test-build-fuzz
test-build-sanitize test-build-cross test-build-fuzz: test-build-native
test-build-native: build/native/.configured
	+cmake --build --preset native
test-build-sanitize: build/sanitize/.configured
	+cmake --build --preset sanitize
test-build-cross: build/cross/.configured
	+cmake --build --preset cross --target all yw_unit32
test-build-fuzz: build/fuzz/.configured
	+cmake --build --preset fuzz --target yw_fuzz_targets

# The fuzz targets run their 30 s beside the native and sanitized tests, which are done in
# about that time; their table is printed after them. The tests under Wine run last, alone,
# since they suffer most from a busy machine.
test: setup
	+$(MAKE) --no-print-directory -j $(JOBS) test-builds
	@mkdir -p build/fuzz/runs
	@YW_FUZZ_SEED=1 bash fuzz/run.sh 30 >build/fuzz/runs/make-test.log 2>&1 & fuzz=$$!; \
	 ctest --preset native && ASAN_OPTIONS=detect_leaks=1 ctest --preset sanitize; tests=$$?; \
	 wait $$fuzz; fuzzed=$$?; cat build/fuzz/runs/make-test.log; \
	 [ $$tests -eq 0 ] && [ $$fuzzed -eq 0 ]
	ctest --preset cross -j $(JOBS)

# A long soak of the stand-in with two trees (tests/unit/SceneSoakTest.cpp); make test runs a
# short one. For example: make soak FRAMES=100000 SEED=7
FRAMES ?= 100000
SEED ?= 1
soak: native
	YW_SOAK_FRAMES=$(FRAMES) YW_SOAK_SEED=$(SEED) build/native/tests/yw_unit_tests --gtest_filter='SceneSoakTest.*'

# The play window under Wine on your display (scripts/play.sh).
play: cross
	bash scripts/play.sh

# The README's picture of the window, from the test play (tests/play/play_in_xvfb.py).
screenshot: cross
	/usr/bin/python3 tests/play/play_in_xvfb.py --host dist/Wumple.exe --toys dist --screenshot docs/play-window.png

bench: native cross
	bash bench/run.sh

# make new-ornament NAME=Cane KIND=62: a new ornament folder ornaments/NAME from the template.
new-ornament:
	@/usr/bin/python3 scripts/new-ornament.py "$(NAME)" "$(KIND)"

# make preview TOY=dist/Cane.toy: the toy hung on the tree in every look (build/preview/NAME.png)
# and its swing (build/preview/NAME-swing.png, an animated PNG).
preview: cross
	@test -n "$(TOY)" || { echo "usage: make preview TOY=dist/NAME.toy" >&2; exit 2; }
	@mkdir -p build/preview
	@bash scripts/wumple.sh --preview "$(TOY)" "build/preview/$(basename $(notdir $(TOY)))"

clean:
	rm -rf build dist
