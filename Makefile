# Tidy Isles: `make play` and `make test` set up everything on a fresh machine.
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: deps build test test-asan play web clean bench bench-web fuzz soak

deps:
	@bash tools/install-deps.sh

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)
	@if [ -x tools/test-extra.sh ]; then bash tools/test-extra.sh; fi
	@if [ "$(PRESET)" != asan ]; then $(MAKE) --no-print-directory test-asan; fi

# The bot through the whole game under AddressSanitizer and UBSan: only the program
# that holds it is built. Each seed's run takes a core for minutes, so a small machine
# runs fewer of them (every seed still plays the whole game in the release tests).
ASAN_SEEDS ?= $(shell n=$(JOBS); if [ $$n -ge 6 ]; then echo 3; elif [ $$n -ge 4 ]; then echo 2; else echo 1; fi)
test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan-whole-game -j $(JOBS)
	ctest --preset asan-whole-game -j $(JOBS) -R 'WholeGame.*/Seed[1-$(ASAN_SEEDS)]'

play: build
	@bash tools/play.sh $(ARGS)

# Fuzzing (FUZZ_SECONDS per target, default 60) and the kill -9 save trials.
fuzz: deps
	@bash tools/fuzz.sh

# The bot on every level for SOAK_MINUTES of game time each (default 30) under ASan + UBSan.
soak: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS) --target test_soak
	SOAK_MINUTES=$${SOAK_MINUTES:-30} ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		build/asan/tests/test_soak

bench: build
	@for b in build/$(PRESET)/bench/*_bench; do [ -x $$b ] && $$b; done

# The browser: this engine beside three.js and a raw WebGL2 loop (ARGS go to the driver).
bench-web: deps
	@bash tools/bench-web.sh $(ARGS)

clean:
	rm -rf build
