# SPDX-License-Identifier: GPL-2.0-or-later
# make run   builds and starts Cfgwright.
# make test  builds and runs every test (among them lintian on the Debian package), those of the
#            Windows build under Wine, again under AddressSanitizer and UndefinedBehaviorSanitizer,
#            then fuzzes each file reader.
# Both first install the Debian packages they need.
# make package builds the Debian package cfgwright_VERSION_ARCH.deb in the build folder.
# make windows cross-builds cfgwright.exe, cfgwright-cli.exe and their tests for Windows, with a
#            static Qt for Windows built once per machine, the release archive
#            cfgwright-VERSION-windows-x86_64.zip and the setup program
#            cfgwright-VERSION-windows-x86_64-setup.exe in its build folder; make test runs
#            those tests under Wine.
# make bench-windows measures the start-up under Wine of cfgwright.exe, built and installed.

BUILD_DIR    ?= build
ASAN_DIR     ?= build-asan
FUZZ_DIR     ?= build-fuzz
WINDOWS_DIR  ?= build-windows
FUZZ_SECONDS ?= 30
CMAKE        ?= cmake
GENERATOR    := -G Ninja
# The real dedicated server that the engine tests run configs on, fetched by game-server. Only
# its path is named here; the tests start it inside a network namespace of their own that has
# loopback only (tests/engine/game_server.h refuses to start it anywhere else).
GAME_SERVER  := $(abspath $(BUILD_DIR))/game-server/usr/lib/yamagi-quake2/q2ded

.PHONY: run test deps configure build build-asan build-fuzz game-server unit-tests asan-tests fuzz \
        windows windows-tests bench bench-windows format clean

run: deps configure
	$(CMAKE) --build $(BUILD_DIR) --target cfgwright
	$(BUILD_DIR)/bin/cfgwright

test: unit-tests windows-tests asan-tests fuzz

deps:
	@bash scripts/install-deps.sh

configure: deps
	$(CMAKE) -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCFGWRIGHT_WERROR=ON \
	    -DCFGWRIGHT_GAME_SERVER=$(GAME_SERVER)

build: configure
	$(CMAKE) --build $(BUILD_DIR)

game-server: deps
	@bash scripts/fetch-game-server.sh $(abspath $(BUILD_DIR))/game-server

unit-tests: build game-server
	ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 300 -j2

build-asan: deps
	$(CMAKE) -S . -B $(ASAN_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DCFGWRIGHT_WERROR=ON \
	    -DCFGWRIGHT_SANITIZE=ON -DCFGWRIGHT_BENCH=OFF -DCFGWRIGHT_GAME_SERVER=$(GAME_SERVER)
	$(CMAKE) --build $(ASAN_DIR)

asan-tests: build-asan game-server
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(ASAN_DIR) --output-on-failure --timeout 600 -j2

# With a static Qt for Windows that scripts/build-windows-qt.sh builds once per machine into a
# cache folder outside the clone (about half an hour on two cores).
windows: deps
	qt=$$(bash scripts/build-windows-qt.sh) && \
	$(CMAKE) -S . -B $(WINDOWS_DIR) $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCFGWRIGHT_WERROR=ON -DCFGWRIGHT_GUI=ON \
	    -DCFGWRIGHT_BENCH=ON -DCFGWRIGHT_WINDOWS_QT="$$qt"
	$(CMAKE) --build $(WINDOWS_DIR)

# Under Wine, in a Wine prefix of the build folder's own (scripts/wine-run.sh); cfgwright.exe
# also on an X server of its own, as a user runs it.
windows-tests: windows
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure --timeout 300 -j2

build-fuzz: deps
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCFGWRIGHT_WERROR=ON -DCFGWRIGHT_GUI=OFF -DCFGWRIGHT_TESTS=OFF -DCFGWRIGHT_BENCH=OFF \
	    -DCFGWRIGHT_FUZZ=ON
	$(CMAKE) --build $(FUZZ_DIR)

fuzz: build-fuzz
	@for target in fuzz_config_reader fuzz_defaults_loader fuzz_server_answers fuzz_rcon_packet \
	        fuzz_map_archive fuzz_ban_list fuzz_console_log; do \
	    echo "== $$target for $(FUZZ_SECONDS) s"; \
	    mkdir -p $(FUZZ_DIR)/corpus/$$target; \
	    cp res/skarrow.ini $(FUZZ_DIR)/corpus/$$target/shipped-skarrow.ini; \
	    $(FUZZ_DIR)/bin/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=1048576 \
	        -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
	        $(FUZZ_DIR)/corpus/$$target fuzz/seeds || exit 1; \
	done

.PHONY: package
package: build
	cd $(BUILD_DIR) && cpack -G DEB

bench: build game-server
	$(BUILD_DIR)/bin/store_bench
	$(BUILD_DIR)/bin/startup_bench
	$(BUILD_DIR)/bin/server_bench

bench-windows: windows
	bash bench/startup_under_wine.sh $(WINDOWS_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)
