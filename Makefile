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
PRESETS := native sanitize cross

.PHONY: all setup native native-tools sanitize cross unit32 fuzz-build fuzz demo test \
        bench soak play screenshot clean new-ornament preview ornament watch

all: demo

setup:
	@bash scripts/setup.sh

# Every configure and build step runs through scripts/build.sh, so that a failed one ends with
# the ornament kit's messages said once more, after the build tools' lines.
# Each build is configured once, and again when the presets change; after that, cmake --build
# configures it again itself when a CMakeLists.txt changes. The other builds run the native
# build's generators (cmake/NativeGenerators.cmake), so it is configured first.
$(PRESETS:%=build/%/.configured): build/%/.configured: CMakePresets.json | setup
	bash scripts/build.sh $* cmake --preset $*
	@touch $@
build/sanitize/.configured build/cross/.configured: build/native/.configured

# The native tools (tools/ and wumple) and the clips: what the demo and the toy makers use.
native-tools: build/native/.configured
	bash scripts/build.sh native cmake --build --preset native --target yw_tools -j $(JOBS)

# Everything native: the tools, the unit suite, the benchmarks.
native: build/native/.configured
	bash scripts/build.sh native cmake --build --preset native -j $(JOBS)

sanitize: native build/sanitize/.configured
	bash scripts/build.sh sanitize cmake --build --preset sanitize -j $(JOBS)

# The shipped files (dist/) and the test toys; not the 32-bit unit suite.
cross: native-tools build/cross/.configured
	bash scripts/build.sh cross cmake --build --preset cross -j $(JOBS)

# The unit suite for 32-bit Windows (build/cross/unit32), with everything of the cross build.
unit32: native-tools build/cross/.configured
	bash scripts/build.sh cross cmake --build --preset cross --target all yw_unit32 -j $(JOBS)

# The fuzz targets are built by the sanitized build (clang), beside its tests.
fuzz-build: native-tools build/sanitize/.configured
	bash scripts/build.sh sanitize cmake --build --preset sanitize --target yw_fuzz_targets -j $(JOBS)

fuzz: fuzz-build
	bash fuzz/run.sh $(SECONDS)

demo: native-tools cross
	bash scripts/demo.sh

# make test: each build, and each set of tests as soon as what it runs is built, at once; the
# builds take JOBS jobs in all (the + gives each its share of the pool). The native tools come
# first, since the other builds run its generators, and then the shipped files (after a make,
# a walk through an up-to-date build, which would wait long for job slots among compilers).
# After that the rest of the native build, the sanitized build and the 32-bit unit suite are
# built side by side, told that the generators are built (YW_NATIVE_GENERATORS_BUILT,
# cmake/native-generators.sh), while the tests of the shipped files run. Each step's output is
# printed as one block when it ends (-O); a failing step stops only the steps after it (-k).
TEST_STEPS := test-native test-sanitize test-cross-files test-cross-unit32 test-fuzz
BUILT := YW_NATIVE_GENERATORS_BUILT=1
.PHONY: test-steps $(TEST_STEPS) build-native-tools build-native-all build-sanitize build-cross \
        build-unit32
test: setup
	@echo "make test: the builds and tests run at once; each prints its output when it ends"
	+@$(MAKE) --no-print-directory -j $(JOBS) -k -O test-steps
test-steps: $(TEST_STEPS)

build-native-tools: build/native/.configured
	+bash scripts/build.sh native cmake --build --preset native --target yw_tools
build-native-all: build-cross
	+bash scripts/build.sh native cmake --build --preset native
build-sanitize: build-cross build/sanitize/.configured
	+$(BUILT) bash scripts/build.sh sanitize cmake --build --preset sanitize
build-cross: build-native-tools build/cross/.configured
	+$(BUILT) bash scripts/build.sh cross cmake --build --preset cross
build-unit32: build-cross
	+$(BUILT) bash scripts/build.sh cross-unit32 cmake --build --preset cross --target yw_unit32

test-native: build-native-all
	ctest --preset native
test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1 ctest --preset sanitize
# The cross build's tests: those of the shipped files under Wine (the tests that build them
# again among them), and the 32-bit unit suite (labelled unit), run by its own build's ctest so
# that the two runs keep their logs apart.
test-cross-files: build-cross
	$(BUILT) ctest --preset cross -LE unit -j $(JOBS)
test-cross-unit32: build-unit32
	ctest --test-dir build/cross/unit32 --output-on-failure -j $(JOBS)
test-fuzz: build-sanitize
	YW_FUZZ_SEED=1 bash fuzz/run.sh 30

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

# make ornament NAME=Cane [FOLDER=DIR]: that ornament's toy alone, rebuilt in seconds and put
# into build/play/toys/, where the play window reloads it; make watch NAME=Cane does it at every
# change of the folder (scripts/ornament.sh, scripts/watch.sh). Both need one make first.
ornament:
	@bash scripts/ornament.sh "$(NAME)" "$(FOLDER)"

watch:
	@bash scripts/watch.sh "$(NAME)" $(FOLDER)

# make preview TOY=dist/Cane.toy: the toy hung on the tree in every look (build/preview/NAME.png)
# and its swing (build/preview/NAME-swing.png, an animated PNG).
preview: cross
	@test -n "$(TOY)" || { echo "usage: make preview TOY=dist/NAME.toy" >&2; exit 2; }
	@mkdir -p build/preview
	@bash scripts/wumple.sh --preview "$(TOY)" "build/preview/$(basename $(notdir $(TOY)))"

clean:
	rm -rf build dist
