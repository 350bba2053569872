# Quick start: `make demo` and `make test`; each installs what it needs first (scripts/install-deps, by group).
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
RELEASE_DIR := build
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps demo test bench fuzz release clean

all: demo

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DPRN_TESTS=OFF -DPRN_BENCH=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j$(JOBS)

demo: release
	@scripts/demo $(RELEASE_DIR)/bin

test:
	@scripts/install-deps test
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DPRN_SANITIZE=ON -DPRN_WERROR=ON -DPRN_BENCH=OFF >/dev/null
	@cmake --build $(TEST_DIR) -j$(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j$(JOBS)

bench:
	@scripts/install-deps bench
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DPRN_TESTS=OFF -DPRN_BENCH=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j$(JOBS)
	@cmake --build $(RELEASE_DIR) --target bench_image_data -j$(JOBS)
	@scripts/bench $(RELEASE_DIR)

fuzz:
	@scripts/install-deps fuzz
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPRN_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) --target fuzz_all -j$(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz $(FUZZ_DIR)

clean:
	rm -rf build out
