# Thin front over CMake: the README's commands.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc)
# The suites that mostly wait (a terminal's typewriter, wine, a browser) run
# at this many ctest jobs a core; a test that keeps a core busy counts as
# that many jobs, so the busy ones still run at the core count.
JOBS_PER_CORE ?= 6
CTEST_JOBS     = $(shell echo $$(($(JOBS) * $(JOBS_PER_CORE))))
ARGS       ?=
RUN_DIR    ?= $(BUILD)/run
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8000
NODE_DIR      = $(TEST_BUILD)/node
NODE_MODULES  = $(NODE_DIR)/node_modules
# The version, read from the CMake project where it stands alone.
VERSION      := $(shell sed -n 's/^project.pundarvell VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)

.PHONY: all build run test unit clang-test lint package dist format format-check clean fuzz bench screenshots windows web web-serve web-screenshot

all: build

# Installs the Debian packages a target needs and this machine lacks
# (scripts/install-deps --check TARGET only lists them).
deps-%:
	scripts/install-deps $*

build: deps-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Runs in a scratch folder holding a copy of the bundled catalogue, so the
# result file never lands in the source tree.
run: build
	mkdir -p $(RUN_DIR)
	cp $(BUILD)/geek_in.dat $(RUN_DIR)/geek_in.dat
	cd $(RUN_DIR) && ../pundarvell $(ARGS)

# Takes the README's pictures again: every shot of docs/screenshots/shots.txt
# as docs/screenshots/NAME.png.
screenshots: build deps-screenshots
	$(BUILD)/pundarvell-screenshot --catalogue $(BUILD)/geek_in.dat \
	  docs/screenshots/shots.txt docs/screenshots

# The Windows edition, cross-built with mingw-w64 into its own folder:
# pundarvell.exe, pundarvell-catalogue.exe, geek_in.dat and the zip to
# hand out. The sample catalogue comes from the native catalogue tool.
WINDOWS_BUILD ?= build-windows

windows: deps-windows build
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DPUNDARVELL_HOST_CATALOGUE_TOOL=$(abspath $(BUILD))/pundarvell-catalogue >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Release build that make run starts must build warning-free too; the
# Windows edition is tested under wine, the web edition in headless Chromium.
test: deps-test build windows web $(NODE_MODULES)
	$(MAKE) --no-print-directory format-check
	$(TEST_CONFIGURE) \
	  -DPUNDARVELL_RELEASE_BUILD=$(abspath $(BUILD)) -DPUNDARVELL_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) \
	  -DPUNDARVELL_WEB_BUILD=$(abspath $(WEB_BUILD)) -DPUNDARVELL_NODE_MODULES=$(abspath $(NODE_MODULES)) >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(CTEST_JOBS)
	$(MAKE) --no-print-directory clang-test
	$(MAKE) --no-print-directory lint

TEST_CONFIGURE = cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPUNDARVELL_TESTS=ON \
  -DPUNDARVELL_SANITIZE=ON -DPUNDARVELL_JOBS_PER_CORE=$(JOBS_PER_CORE)
# The test binaries that hold the unit tests (CTest label "unit").
UNIT_TARGETS = test_console test_ui test_driver test_vt test_web test_devices test_windows test_screenshot

# The inner loop: the unit tests alone, in the sanitizer build of make test.
unit: deps-test
	$(TEST_CONFIGURE) >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS) --target $(UNIT_TARGETS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(CTEST_JOBS) -L unit

# The unit tests built by a second compiler, clang++, warnings as errors
# too, without sanitizers.
CLANG_BUILD ?= build-clang

clang-test: deps-test
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPUNDARVELL_TESTS=ON \
	  -DPUNDARVELL_JOBS_PER_CORE=$(JOBS_PER_CORE) >/dev/null
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target $(UNIT_TARGETS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(CTEST_JOBS) -L unit

# The browser tests' driver (puppeteer-core), as pinned by the lockfile.
$(NODE_MODULES): tests/web/package.json tests/web/package-lock.json
	mkdir -p $(NODE_DIR)
	cp tests/web/package.json tests/web/package-lock.json $(NODE_DIR)/
	cd $(NODE_DIR) && npm ci --no-audit --no-fund --loglevel=error
	touch $@

# The browser edition: index.html, pundarvell.js and pundarvell.wasm in
# $(WEB_BUILD), built by Debian's emscripten from the same sources, with the
# sample catalogue of the native build inside. Debian's emcc finds its
# optimiser's JavaScript modules only through NODE_PATH.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

web: deps-web build
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DPUNDARVELL_SAMPLE_CATALOGUE=$(abspath $(BUILD))/geek_in.dat >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Takes the README's pictures of the page again: docs/screenshots/web_page.png
# and web_page_end.png.
web-screenshot: web $(NODE_MODULES)
	NODE_PATH=$(abspath $(NODE_MODULES)) node docs/screenshots/web_page.js $(WEB_BUILD) \
	  docs/screenshots/web_page.png docs/screenshots/web_page_end.png

# Serves the page for trying it, gzip-compressed as a web host would send
# it: http://127.0.0.1:$(WEB_PORT)/
web-serve: web
	python3 -B tools/browser/web_serve.py $(WEB_BUILD) $(WEB_PORT)

# The Debian package of the Release build, left in $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB
	@echo "apt install ./$(BUILD)/pundarvell_$(VERSION)_$$(dpkg --print-architecture).deb"

# Every edition of the commit checked out, built afresh from its git archive
# in $(DIST_BUILD) (what the working tree has beyond HEAD stays out), into
# $(DIST): the Debian package, the Windows zip, the page's folder as a zip,
# the one-file page, the source archive and SHA256SUMS, then checked.
DIST       ?= dist
DIST_BUILD ?= build-dist
DIST_TREE   = $(DIST_BUILD)/pundarvell-$(VERSION)

dist: deps-dist
	@git diff --quiet HEAD && test -z "$$(git status --porcelain --untracked-files=normal)" || \
	  echo "make dist: the tree differs from HEAD; building HEAD as committed"
	rm -rf $(DIST_BUILD) $(DIST)
	mkdir -p $(DIST_BUILD)
	git archive --prefix=pundarvell-$(VERSION)/ HEAD | tar -x -C $(DIST_BUILD)
	$(MAKE) -C $(DIST_TREE) --no-print-directory package windows web JOBS=$(JOBS)
	python3 -B scripts/dist.py assemble --version $(VERSION) --source . --out $(DIST) \
	  --deb $$(ls $(DIST_TREE)/$(BUILD)/pundarvell_$(VERSION)_*.deb) \
	  --windows-zip $(DIST_TREE)/$(WINDOWS_BUILD)/pundarvell-$(VERSION)-win64.zip \
	  --web $(DIST_TREE)/$(WEB_BUILD)

SOURCES = $(shell git ls-files '*.cpp' '*.h')

# clang-tidy with the committed .clang-tidy over every C++ source of the
# native build, the tests included, in parallel; any finding fails. Only
# the compile database of a configured build is needed, nothing is built.
# A source found clean is linted again only once it, a header it reads,
# its command, .clang-tidy or clang-tidy changed (scripts/lint.py). Then
# TypeScript's checker over the page's modules (web/page/tsconfig.json).
LINT_BUILD ?= build-lint

lint: deps-lint
	cmake -S . -B $(LINT_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPUNDARVELL_TESTS=ON >/dev/null
	python3 -B scripts/lint.py --build $(LINT_BUILD) --jobs $(JOBS)
	tsc -p web/page/tsconfig.json

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(CLANG_BUILD) $(LINT_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD) $(DIST_BUILD) $(DIST)

# Runs each fuzz target for FUZZ_SECONDS on its committed corpus (clang's
# libFuzzer). The targets are those fuzz/fuzz_targets.h lists, which the
# configure step writes to $(FUZZ_BUILD)/fuzz_targets.txt; FUZZ_TARGETS
# names some of them instead (make fuzz FUZZ_TARGETS="catalogue_check").
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 1
FUZZ_TARGETS ?=

fuzz: deps-fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUNDARVELL_FUZZ=ON -DPUNDARVELL_SANITIZE=ON >/dev/null
	# Absolute paths, run from the build folder: the targets work in scratch
	# folders of their own, and the job logs stay out of the source tree.
	targets="$(or $(FUZZ_TARGETS),$$(cat $(FUZZ_BUILD)/fuzz_targets.txt))"; \
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $$(for t in $$targets; do printf 'fuzz_%s ' $$t; done) || exit 1; \
	for target in $$targets; do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  (cd $(FUZZ_BUILD) && ./fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS) \
	    -artifact_prefix=$(abspath $(FUZZ_BUILD))/ $(abspath $(FUZZ_BUILD))/corpus/$$target \
	    $(CURDIR)/fuzz/corpus/$$target) || exit 1; \
	done

# Measures the Release binary in an 80x25 pseudo-terminal beside its peers and
# prints one Markdown table, the web page in headless Chromium included,
# then the Windows edition's under wine; SLOW=1 also times the introduction
# (100 s more).
BENCH_BUILD ?= build-bench
SLOW        ?=

bench: deps-bench web $(NODE_MODULES) windows
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DPUNDARVELL_BENCH=ON >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	python3 -B bench/run_bench.py --build $(BENCH_BUILD) $(if $(SLOW),--slow) \
	  --web $(WEB_BUILD) --node-modules $(NODE_MODULES) --windows-build $(WINDOWS_BUILD)
