# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs every test
# make install / make uninstall   into ~/.local, or PREFIX=... (and DESTDIR=... to stage)
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 300
PREFIX     ?= $(HOME)/.local

.PHONY: run test build deps-run deps-test configure sanitize-test fuzz-test fuzz bench format \
        install uninstall

run: deps-run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target vorlanta
	scripts/run.sh $(BUILD)/vorlanta

test: deps-test
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANTA_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	scripts/with-x-server ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) sanitize-test fuzz-test

# The text and file operations under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-test:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLANTA_GUI=OFF \
	  -DVORLANTA_SANITIZE=ON -DVORLANTA_WERROR=ON -DVORLANTA_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzz targets over their stored corpora (a quick check, part of the tests).
fuzz-test:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANTA_GUI=OFF \
	  -DVORLANTA_FUZZ=ON -DVORLANTA_BENCH=OFF -DVORLANTA_WERROR=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target replace_subtext_fuzzer glow_markup_fuzzer
	$(FUZZ_BUILD)/fuzz/replace_subtext_fuzzer -runs=0 fuzz/corpus/replace_subtext
	$(FUZZ_BUILD)/fuzz/replace_subtext_fuzzer -runs=200000 -seed=1 -max_len=4096 $$(mktemp -d) fuzz/corpus/replace_subtext
	$(FUZZ_BUILD)/fuzz/glow_markup_fuzzer -runs=0 fuzz/corpus/glow_markup
	$(FUZZ_BUILD)/fuzz/glow_markup_fuzzer -runs=200000 -seed=1 -max_len=8192 $$(mktemp -d) fuzz/corpus/glow_markup

# A longer fuzzing run that adds what it finds to the corpus.
fuzz: deps-test
	$(MAKE) fuzz-test
	$(FUZZ_BUILD)/fuzz/replace_subtext_fuzzer -max_total_time=$(FUZZ_SECONDS) fuzz/corpus/replace_subtext
	$(FUZZ_BUILD)/fuzz/glow_markup_fuzzer -max_total_time=$(FUZZ_SECONDS) fuzz/corpus/glow_markup

# Every benchmark, each one's output also saved in $(BENCH_RESULTS) with its exit status; then the
# summary table of all of them, also written to $(BENCH_RESULTS)/table.md. A benchmark that fails
# does not stop the others: the summary names it.
BENCH_RESULTS ?= $(BUILD)/bench-results
X_SERVER := scripts/with-x-server
bench_run = { $(2); echo $$? > $(BENCH_RESULTS)/$(1).status; } | tee $(BENCH_RESULTS)/$(1).txt

bench: deps-test
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target markup_bench preview_bench narrow_codec_bench \
	  memory_bench edit_box_bench vorlanta vorlanta-markup
	rm -rf $(BENCH_RESULTS) && mkdir -p $(BENCH_RESULTS) && cat /proc/loadavg > $(BENCH_RESULTS)/load-start
	$(call bench_run,markup,$(BUILD)/bench/markup_bench)
	$(call bench_run,narrow_codec,$(BUILD)/bench/narrow_codec_bench)
	$(call bench_run,markup_tool,python3 bench/markup_tool_bench.py $(BUILD)/cli/vorlanta-markup)
	$(call bench_run,edit_box,$(X_SERVER) $(BUILD)/bench/edit_box_bench)
	$(call bench_run,startup,$(X_SERVER) python3 bench/startup_bench.py $(BUILD)/vorlanta)
	$(call bench_run,preview,$(X_SERVER) $(BUILD)/bench/preview_bench)
	$(call bench_run,memory,$(X_SERVER) $(BUILD)/bench/memory_bench)
	python3 bench/summary.py $(BENCH_RESULTS)

# The program in its own writable folder <prefix>/lib/vorlanta, linked from <prefix>/bin, with
# its desktop entry, AppStream file and icons; and vorlanta-markup in <prefix>/bin. The installed
# executables are stripped; those in the build folder keep their debugging information.
# DESTDIR=STAGE stages the install as packagers do: the files go under STAGE, and PREFIX, then
# taken as it is, is where they will lie on the target system.
install_prefix = $(if $(DESTDIR),$(PREFIX),$$(realpath -m -- "$(PREFIX)"))

install: deps-run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target vorlanta vorlanta-markup
	cmake --install $(BUILD) --prefix "$(install_prefix)" --strip

# Removes exactly what the install listed in its manifest under the same prefix (and DESTDIR),
# and the folders it created, when they are left empty.
uninstall:
	scripts/uninstall.sh "$(install_prefix)"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

deps-run:
	scripts/install-deps.sh run

deps-test:
	scripts/install-deps.sh test
