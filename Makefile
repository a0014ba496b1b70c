# make run   - install, build optimised, start a local server and open the game
# make test  - install, build with sanitizers, run every test
# make bench - install, build optimised, run the benchmarks
# make demo  - headless short session that saves screenshots
# make fuzz SECONDS=N - build the fuzz targets with clang and run each for N seconds

JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
FUZZ := build/fuzz
SECONDS ?= 60
FUZZ_TARGETS := Base64Fuzz CipherFuzz ClientAnswerFuzz TableLoaderFuzz ServerRequestFuzz OutfitCodeFuzz \
  TransferCodeFuzz PastedTextFuzz
# clang 14 cannot emit the function-type check in coroutines ("difference across sections").
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-sanitize=function

.PHONY: deps run test bench demo release asan fuzz clean format

deps:
	@bash scripts/install-deps

release: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTYLIST_SANITIZE=ON -DSTYLIST_BENCH=OFF
	cmake --build $(ASAN) -j $(JOBS)

test: asan
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

# Only the two programs a player runs: the tests and benchmarks wait for make test and make bench.
run: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS) --target stylist stylist-server
	@bash scripts/run-local $(RELEASE)

demo: release
	@bash scripts/demo $(RELEASE)

bench: release
	@bash scripts/bench $(RELEASE)

# Clang only here, in a folder of its own; `make test` replays the same inputs without it.
fuzz: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSTYLIST_FUZZ=ON -DSTYLIST_BENCH=OFF -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"
	cmake --build $(FUZZ) -j $(JOBS) --target $(FUZZ_TARGETS)
	@bash fuzz/run.sh $(FUZZ) $(SECONDS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
