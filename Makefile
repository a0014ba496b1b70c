# make run   - install, build optimised, start a local server and open the game
# make test  - install, build with sanitizers, run every test
# make bench - install, build optimised, run the benchmarks
# make demo  - headless short session that saves screenshots

JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan

.PHONY: deps run test bench demo release asan clean format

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

run: release
	@bash scripts/run-local $(RELEASE)

demo: release
	@bash scripts/demo $(RELEASE)

bench: release
	@bash scripts/bench $(RELEASE)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
