# Thin front over CMake: the README's commands.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc)
ARGS       ?=
RUN_DIR    ?= $(BUILD)/run

.PHONY: all build run test format format-check clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Runs in a scratch folder holding a copy of the bundled catalogue, so the
# result file never lands in the source tree.
run: build
	mkdir -p $(RUN_DIR)
	cp $(BUILD)/geek_in.dat $(RUN_DIR)/geek_in.dat
	cd $(RUN_DIR) && ../pundarvell $(ARGS)

test: format-check
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPUNDARVELL_TESTS=ON -DPUNDARVELL_SANITIZE=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

SOURCES = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
