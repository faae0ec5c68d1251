# The README's two commands: `make run` and `make test`.
JOBS        ?= $(shell nproc)
BUILD_TEST  := build/test
BUILD_RUN   := build/run
BUILD_TSAN  := build/tsan
BUILD_FUZZ  := build/fuzz
FUZZ_SECONDS ?= 60
SEED        ?= 1
SOAK_EVENTS ?= 1000000
SOAK_KILLS  ?= 1000
SOAK_SWITCHES ?= 10000
# The Java VM is not built for ThreadSanitizer: its signals stay its own and
# races inside it are not ours to report (tests/app/jni/tsan.supp).
TSAN_ENV    := TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/app/jni/tsan.supp handle_segv=0 handle_sigbus=0 handle_sigfpe=0 handle_sigill=0 allow_user_segv_handler=1"
ASSET_DIR   := $(CURDIR)/build/assets
CMAKE_FLAGS := -DMAREL_ASSET_OUT=$(ASSET_DIR)
# `make install`: where to (PREFIX), and a staging root for packagers (DESTDIR).
PREFIX      ?= /usr/local
DESTDIR     ?=
# Each stage of a build or test run prints one line; its whole output goes
# to a log file here (scripts/stage.sh).
LOGS        := build/logs
STAGE       := bash scripts/stage.sh

.PHONY: all deps run test lint bench cross-test assets assets-sheet voices-report voice-samples gallery atlas-scenes clean \
	install package web serve-web web-test

all: deps
	@$(STAGE) "Building the game in $(BUILD_RUN)" $(LOGS)/build-run.log '' -- sh -c \
	  'cmake -S . -B $(BUILD_RUN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAREL_BUILD_TESTS=OFF $(CMAKE_FLAGS) && \
	   cmake --build $(BUILD_RUN) -j $(JOBS)'

# The program in PREFIX/bin, its assets in PREFIX/share/marel, the menu
# entry, the icons and the AppStream description under PREFIX/share.
install: all
	@$(STAGE) "Installing into $(DESTDIR)$(PREFIX)" $(LOGS)/install.log '' -- \
	  env DESTDIR="$(DESTDIR)" cmake --install $(BUILD_RUN) --prefix "$(PREFIX)"
	@echo "  $(DESTDIR)$(PREFIX)/bin/marel, its assets in $(DESTDIR)$(PREFIX)/share/marel"

# The Debian package: build/marel_VERSION_ARCH.deb.
package: all
	@$(STAGE) "Making the Debian package" $(LOGS)/package.log '^package:' -- bash scripts/package.sh $(BUILD_RUN) build

deps:
	@bash scripts/install-deps.sh

run: all
	@bash scripts/run.sh $(BUILD_RUN)/host/marel

test: lint
	@$(STAGE) "Building the tests with ASan + UBSan in $(BUILD_TEST)" $(LOGS)/build-test.log '' -- \
	  cmake --build $(BUILD_TEST) -j $(JOBS)
	@$(STAGE) "Running the tests" $(LOGS)/ctest.log 'tests passed|tests failed|Total Test time' -- \
	  sh -c 'cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)'
	@$(MAKE) --no-print-directory test-tsan

# House style first: formatting as .clang-format says and no clang-tidy
# finding of the .clang-tidy checks (over the test build's compile database).
lint: deps
	@$(STAGE) "Configuring $(BUILD_TEST)" $(LOGS)/configure-test.log '' -- \
	  cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DMAREL_SANITIZE=ON $(CMAKE_FLAGS)
	@$(STAGE) "Checking the house style (clang-format, clang-tidy)" $(LOGS)/lint.log '^lint:' -- \
	  python3 scripts/lint.py $(BUILD_TEST) --jobs $(JOBS)

# The host bridge may be called from any thread, and the library's audio pull
# comes from the host's audio thread: their tests under ThreadSanitizer, in a
# tree of its own holding only what those tests need. The assets are the test
# tree's (made there if missing): this tree builds no asset tools of its own.
test-tsan:
	@$(STAGE) "Building the thread tests with ThreadSanitizer in $(BUILD_TSAN)" $(LOGS)/build-tsan.log '' -- sh -c \
	  'cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DMAREL_SANITIZE=ON $(CMAKE_FLAGS) && \
	   cmake --build $(BUILD_TEST) -j $(JOBS) --target game_assets && \
	   cmake -S . -B $(BUILD_TSAN) -DCMAKE_BUILD_TYPE=Debug -DMAREL_SANITIZE_THREAD=ON -DMAREL_BUILD_ASSETS=OFF $(CMAKE_FLAGS) && \
	   cmake --build $(BUILD_TSAN) -j $(JOBS) --target jni_host_bridge_test library_test'
	@$(STAGE) "Running them under ThreadSanitizer" $(LOGS)/tsan.log 'PASSED|FAILED' -- sh -c \
	  '$(TSAN_ENV) $(BUILD_TSAN)/tests/app/jni/jni_host_bridge_test --gtest_brief=1 && \
	   $(TSAN_ENV) $(BUILD_TSAN)/tests/host/library_test --gtest_brief=1'

# The library and the headless program cross-built for aarch64 and the whole
# game played under qemu: trace byte-identical to the native run, mix within
# -90 dBFS (scripts/cross-test.sh).
cross-test: all
	@bash scripts/cross-test.sh $(BUILD_RUN)/host/marel $(JOBS)

# Random input across every scene, SIGKILLs during settings flushes and long
# chains of scene switches, in the sanitizer build; prints a table (SEED=N).
soak: deps
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DMAREL_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD_TEST) -j $(JOBS) --target marel_soak
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(BUILD_TEST)/tools/soak/marel_soak --seed $(SEED) --events $(SOAK_EVENTS) --kills $(SOAK_KILLS) \
	  --switches $(SOAK_SWITCHES)

# The parsers of outside input under libFuzzer (clang, its own tree):
# FUZZ_SECONDS each (default 60), then a table of what ran.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAREL_FUZZ=ON \
	  -DMAREL_BUILD_TESTS=OFF -DMAREL_BUILD_ASSETS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_settings fuzz_script fuzz_particles
	@bash scripts/fuzz.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

bench: all
	@bash scripts/bench.sh $(BUILD_RUN)

assets: all

assets-sheet: all
	cmake --build $(BUILD_RUN) --target assets-sheet

# Measures the built voices (pitch and its range per speaker, band, loudness,
# pace and pauses, faded ends, and how far praise and announcements stand over
# the game's own mix in every walkthrough) into the report kept beside the
# voice recipes; fails when a voice misses one of its goals. Debian's python3
# (its numpy measures the mix).
voices-report: deps
	cmake -S . -B $(BUILD_RUN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAREL_BUILD_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD_RUN) --target game_assets marel -j $(JOBS)
	/usr/bin/python3 tools/assets/voices_report.py assets/audio $(ASSET_DIR) assets/audio/voices-report.md \
	  --marel $(BUILD_RUN)/host/marel --walkthroughs tools/walkthroughs

# Each speaker's line with three candidate settings, to listen to and compare:
# build/voice-samples/ (a wav per take, one sheet per speaker, samples.md).
voice-samples: deps
	python3 tools/assets/voice_samples.py assets/audio build/voice-samples

# Every scene at its key moments at three window sizes, and a sheet per
# character: build/gallery/index.html.
# Which scenes hold each picture (every walkthrough replayed), the record
# the asset build packs atlas pages by: run it after changing what a scene
# shows, then build again.
atlas-scenes: all
	SDL_AUDIODRIVER=dummy $(BUILD_RUN)/tools/bench/marel_replay --walkthroughs tools/walkthroughs \
	  --pictures-by-scene assets/atlas_scenes.txt

gallery: all
	python3 tools/gallery/gallery.py --marel $(BUILD_RUN)/host/marel --walkthroughs tools/walkthroughs \
	  --assets $(ASSET_DIR) --out build/gallery --jobs $(JOBS)

# The web version: build/web/ (the library for WebAssembly with Debian's
# emscripten, our page, the assets); served on 127.0.0.1 for playing; played
# in Debian's Chromium against the native screenshots. From the native tree
# it takes only what it uses: the assets (`web`), and the headless program
# the browser test compares with (`web-test`), not the tools and libraries
# `make all` builds besides.
WEB_PORT ?= 8080
RUN_CONFIGURE := cmake -S . -B $(BUILD_RUN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAREL_BUILD_TESTS=OFF $(CMAKE_FLAGS)
web: deps
	@bash scripts/install-deps.sh --web
	@$(STAGE) "Building the assets in $(BUILD_RUN)" $(LOGS)/build-run-assets.log '' -- sh -c \
	  '$(RUN_CONFIGURE) && cmake --build $(BUILD_RUN) -j $(JOBS) --target game_assets'
	@JOBS=$(JOBS) bash scripts/web-build.sh $(ASSET_DIR)

serve-web: web
	python3 scripts/web-serve.py --dir build/web --port $(WEB_PORT)

web-test: web
	@$(STAGE) "Building the headless program in $(BUILD_RUN)" $(LOGS)/build-run-marel.log '' -- sh -c \
	  '$(RUN_CONFIGURE) && cmake --build $(BUILD_RUN) -j $(JOBS) --target marel'
	@bash scripts/web-test.sh

clean:
	rm -rf build
