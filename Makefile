# The README's two commands: `make run` and `make test`.
JOBS        ?= $(shell nproc)
BUILD_TEST  := build/test
BUILD_RUN   := build/run
ASSET_DIR   := $(CURDIR)/build/assets
CMAKE_FLAGS := -DMAREL_ASSET_OUT=$(ASSET_DIR)

.PHONY: all deps run test bench assets assets-sheet voices-report gallery clean

all: deps
	cmake -S . -B $(BUILD_RUN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAREL_BUILD_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD_RUN) -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

run: all
	@bash scripts/run.sh $(BUILD_RUN)/host/marel

test: deps
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DMAREL_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

bench: all
	@bash scripts/bench.sh $(BUILD_RUN)

assets: all

assets-sheet: all
	cmake --build $(BUILD_RUN) --target assets-sheet

# Measures the built voices (pitch per speaker, pace, faded ends) into the
# report kept beside the voice recipes; fails when a voice is out of its range.
voices-report: deps
	cmake -S . -B $(BUILD_RUN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAREL_BUILD_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD_RUN) --target game_assets -j $(JOBS)
	python3 tools/assets/voices_report.py assets/audio $(ASSET_DIR) assets/audio/voices-report.md

# Every scene at its key moments at three window sizes, and a sheet per
# character: build/gallery/index.html.
gallery: all
	python3 tools/gallery/gallery.py --marel $(BUILD_RUN)/host/marel --walkthroughs tools/walkthroughs \
	  --assets $(ASSET_DIR) --out build/gallery --jobs $(JOBS)

clean:
	rm -rf build
