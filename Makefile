# SPDX-License-Identifier: MIT
# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs every test
# make install / make uninstall   into ~/.local, or PREFIX=... (and DESTDIR=... to stage)
# The tests and the benchmarks are built for make test and make bench alone: the program's own
# build needs neither their packages nor theirs.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 300
PREFIX     ?= $(HOME)/.local

.PHONY: run test main-test deps-build deps-run deps-test deps-deb sanitize-test tidy-check fuzz-test \
        fuzz bench format format-check install uninstall deb package-test

# What a build for the program alone, and one with its tests and benchmarks, asks of CMake.
PROGRAM_ONLY = -DVORLANTA_TESTS=OFF -DVORLANTA_BENCH=OFF
WITH_TESTS   = -DVORLANTA_TESTS=ON -DVORLANTA_BENCH=ON

run: deps-run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(PROGRAM_ONLY) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target vorlanta
	scripts/run.sh $(BUILD)/vorlanta

# Every part of the tests, each one's result line by line, then the sum of the whole run: "N
# passed, N failed". A part that fails does not stop the others; the status says whether all
# passed. Configuring says only what is wrong, and building shows only the compiler's messages.
RESULTS     = $(BUILD)/test-results.tsv
CONFIGURE   = cmake --log-level=NOTICE -G Ninja
QUIET_BUILD = -- --quiet
FUZZ_LOGS   = $(FUZZ_BUILD)/fuzz-logs

test: deps-test
	@rm -f $(RESULTS); mkdir -p $(BUILD); status=0; \
	export VORLANTA_TEST_RESULTS="$$(realpath $(RESULTS))"; \
	$(MAKE) --no-print-directory main-test || status=1; \
	$(MAKE) --no-print-directory tidy-check || status=1; \
	$(MAKE) --no-print-directory sanitize-test || status=1; \
	$(MAKE) --no-print-directory fuzz-test || status=1; \
	$(MAKE) --no-print-directory format-check || status=1; \
	scripts/test-summary $(RESULTS) tests clang-tidy sanitizer fuzz || status=1; \
	exit $$status

# The whole program's tests, the X-server ones on a virtual X server of their own.
main-test:
	@echo "Building and testing in $(BUILD)"
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANTA_WERROR=ON \
	  $(WITH_TESTS) $(CMAKE_ARGS)
	@cmake --build $(BUILD) -j $(JOBS) $(QUIET_BUILD)
	@scripts/with-x-server scripts/ctest-brief tests --test-dir $(BUILD) --output-on-failure \
	  -j $(JOBS) --timeout 600

# The product's sources as $(BUILD) compiles them (main-test configures it), through clang-tidy
# with the checks of .clang-tidy.
tidy-check:
	@scripts/clang-tidy-check $(BUILD) $(JOBS)

# Under AddressSanitizer and UndefinedBehaviorSanitizer: the bottom layers, the generator, and the
# window suites on the offscreen platform (tests/gui/CMakeLists.txt says which, and why).
sanitize-test:
	@echo "Building and testing in $(SAN_BUILD), under the sanitizers"
	@$(CONFIGURE) -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORLANTA_GUI=ON \
	  -DVORLANTA_SANITIZE=ON -DVORLANTA_WERROR=ON -DVORLANTA_TESTS=ON -DVORLANTA_BENCH=OFF
	@cmake --build $(SAN_BUILD) -j $(JOBS) $(QUIET_BUILD)
	@scripts/ctest-brief sanitizer --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzz targets over their stored corpora (a quick check, part of the tests): each one's log in
# $(FUZZ_LOGS), its result in one line. The inputs found that are new to the corpus are left in
# $(FUZZ_BUILD)/fuzz-found.
fuzz_check = scripts/fuzz-check $(FUZZ_LOGS)/$(1).log $(FUZZ_BUILD)/fuzz/$(2)_fuzzer
fuzz_found = $$(rm -rf $(FUZZ_BUILD)/fuzz-found/$(1) && mkdir -p $(FUZZ_BUILD)/fuzz-found/$(1) && \
  echo $(FUZZ_BUILD)/fuzz-found/$(1))

fuzz-test:
	@echo "Building and fuzzing in $(FUZZ_BUILD)"
	@$(CONFIGURE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANTA_GUI=OFF \
	  -DVORLANTA_FUZZ=ON $(PROGRAM_ONLY) -DVORLANTA_WERROR=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target replace_subtext_fuzzer glow_markup_fuzzer \
	  $(QUIET_BUILD)
	@$(call fuzz_check,replace_subtext-corpus,replace_subtext) -runs=0 fuzz/corpus/replace_subtext
	@$(call fuzz_check,replace_subtext-random,replace_subtext) -runs=200000 -seed=1 \
	  -max_len=4096 $(call fuzz_found,replace_subtext) fuzz/corpus/replace_subtext
	@$(call fuzz_check,glow_markup-corpus,glow_markup) -runs=0 fuzz/corpus/glow_markup
	@$(call fuzz_check,glow_markup-random,glow_markup) -runs=200000 -seed=1 -max_len=8192 \
	  $(call fuzz_found,glow_markup) fuzz/corpus/glow_markup

# A longer fuzzing run that adds what it finds to the corpus.
fuzz: deps-test
	$(MAKE) fuzz-test
	$(FUZZ_BUILD)/fuzz/replace_subtext_fuzzer -max_total_time=$(FUZZ_SECONDS) fuzz/corpus/replace_subtext
	$(FUZZ_BUILD)/fuzz/glow_markup_fuzzer -max_total_time=$(FUZZ_SECONDS) fuzz/corpus/glow_markup

# Every benchmark, each one's output also saved in $(BENCH_RESULTS) with its exit status; then the
# summary table of all of them, also written to $(BENCH_RESULTS)/table.md and into bench/RESULTS.md
# above the notes kept there. A benchmark that fails does not stop the others: the summary names
# it.
BENCH_RESULTS ?= $(BUILD)/bench-results
X_SERVER := scripts/with-x-server
bench_run = { $(2); echo $$? > $(BENCH_RESULTS)/$(1).status; } | tee $(BENCH_RESULTS)/$(1).txt

bench: deps-test
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WITH_TESTS) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target markup_bench preview_bench narrow_codec_bench \
	  memory_bench edit_box_bench vorlanta vorlanta-markup e2e_control_places
	rm -rf $(BENCH_RESULTS) && mkdir -p $(BENCH_RESULTS) && cat /proc/loadavg > $(BENCH_RESULTS)/load-start
	$(call bench_run,markup,$(BUILD)/bench/markup_bench)
	$(call bench_run,narrow_codec,$(BUILD)/bench/narrow_codec_bench)
	$(call bench_run,markup_tool,python3 bench/markup_tool_bench.py $(BUILD)/cli/vorlanta-markup)
	$(call bench_run,edit_box,$(X_SERVER) $(BUILD)/bench/edit_box_bench)
	$(call bench_run,startup,$(X_SERVER) python3 bench/startup_bench.py $(BUILD)/vorlanta)
	$(call bench_run,preview,$(X_SERVER) $(BUILD)/bench/preview_bench)
	$(call bench_run,memory,$(X_SERVER) $(BUILD)/bench/memory_bench)
	$(call bench_run,trace,python3 bench/keystroke_trace.py $(BUILD)/vorlanta $(BUILD)/tests/e2e/e2e_control_places)
	python3 bench/summary.py $(BENCH_RESULTS) bench/RESULTS.md

# The program in its own writable folder <prefix>/lib/vorlanta, linked from <prefix>/bin, with
# its desktop entry, AppStream file and icons; and vorlanta-markup in <prefix>/bin. The installed
# executables are stripped; those in the build folder keep their debugging information.
# DESTDIR=STAGE stages the install as packagers do: the files go under STAGE, and PREFIX, then
# taken as it is, is where they will lie on the target system.
install_prefix = $(if $(DESTDIR),$(PREFIX),$$(realpath -m -- "$(PREFIX)"))

# Only the build packages are asked for, which a packager's build root holds already.
install: deps-build
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(PROGRAM_ONLY) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target vorlanta vorlanta-markup
	cmake --install $(BUILD) --prefix "$(install_prefix)" --strip

# Removes exactly what the install listed in its manifest under the same prefix (and DESTDIR),
# and the folders it created, when they are left empty.
uninstall:
	scripts/uninstall.sh "$(install_prefix)"

# The Debian package vorlanta_<version>_amd64.deb (with its debugging symbols, .buildinfo and
# .changes) in this folder, built as packagers build it; the tests that need no display run on
# the way unless DEB_BUILD_OPTIONS=nocheck. Then lintian's verdict on it.
DEB_VERSION = $(shell dpkg-parsechangelog -S Version 2>/dev/null)
DEB_FILES = vorlanta_$(DEB_VERSION)_amd64.deb vorlanta-dbgsym_$(DEB_VERSION)_amd64.deb \
  vorlanta_$(DEB_VERSION)_amd64.buildinfo vorlanta_$(DEB_VERSION)_amd64.changes

deb: deps-deb
	dpkg-buildpackage -us -uc -b
	cd .. && mv -f $(DEB_FILES) $(CURDIR)/
	lintian --pedantic --fail-on error,warning vorlanta_$(DEB_VERSION)_amd64.changes

# The package end to end: built, installed with apt, used by a normal user and the superuser on
# a virtual display, and purged. The harness clicks the controls where the window definition puts
# them, as the package's own build prints them. It installs and removes packages on this machine, so it is meant
# for a fresh Debian 12 root, where nothing else is at stake.
AS_ROOT = $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

package-test: deb
	@scripts/install-deps.sh package-test
	$(AS_ROOT) tests/package/package_test.sh vorlanta_$(DEB_VERSION)_amd64.deb \
	  debian/build/tests/e2e/e2e_control_places

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming each file and line, when a source is not as the formatter would leave it.
format-check:
	@files=$$(git ls-files '*.cpp' '*.h') && [ -n "$$files" ] || \
	  { echo "format: no sources listed (not a git checkout?)"; exit 1; }; \
	clang-format --dry-run -Werror $$files && echo "format: every source as clang-format leaves it"

deps-build:
	@scripts/install-deps.sh build

deps-run:
	@scripts/install-deps.sh run

deps-test:
	@scripts/install-deps.sh test

deps-deb:
	@scripts/install-deps.sh deb
