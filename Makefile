# The two commands of the README:
#   make        builds everything and shows the toy working in the stand-in host (the demo);
#   make test   builds everything (the fuzz targets too) and runs every test: native,
#               sanitized, and under Wine.
# Both install what they need first (scripts/setup.sh).
#   make fuzz   builds the fuzz targets and runs them for SECONDS each (make fuzz SECONDS=600).
SHELL := /bin/bash
JOBS ?= $(shell nproc)
SECONDS ?= 300

.PHONY: all setup native sanitize cross fuzz-build fuzz demo test bench soak play screenshot clean new-ornament preview \
        ornament watch

all: demo

setup:
	@bash scripts/setup.sh

# Each build configures and builds its preset (scripts/build.sh: a failed build ends with the
# ornament kit's messages said once more, after the build tools' lines).
native: setup
	bash scripts/build.sh native $(JOBS)

sanitize: native
	bash scripts/build.sh sanitize $(JOBS)

cross: native
	bash scripts/build.sh cross $(JOBS) -DYW_UNIT32_JOBS=$(JOBS)

fuzz-build: setup
	bash scripts/build.sh fuzz $(JOBS)

fuzz: fuzz-build
	bash fuzz/run.sh $(SECONDS)

demo: cross
	bash scripts/demo.sh

test: native sanitize cross fuzz-build
	ctest --preset native
	ASAN_OPTIONS=detect_leaks=1 ctest --preset sanitize
	ctest --preset cross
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

bench: cross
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
