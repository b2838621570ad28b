# Two entry points: `make run` and `make test`. Both install what the build needs on Debian 12.
BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
PACKAGES = cmake ninja-build g++ qt6-base-dev libqt6sql6-sqlite qt6-qpa-plugins libgtest-dev \
           libgmock-dev libbenchmark-dev zlib1g-dev fonts-liberation poppler-utils xvfb xauth \
           clang-14 libclang-rt-14-dev

.PHONY: run test build deps configure bench fuzz campanha clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/zovi2005

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz

# The restore's fuzz target: its seeds (real backups), then FUZZ_SECONDS of new inputs.
fuzz: deps
	@[ -f $(FUZZ_DIR)/build.ninja ] || CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOVI_FUZZ=ON
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(FUZZ_DIR) -j $(JOBS) --target copiaSeguranca_fuzz
	mkdir -p $(FUZZ_DIR)/corpus
	ASAN_OPTIONS=detect_leaks=0 $(FUZZ_DIR)/fuzz/copiaSeguranca_fuzz -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=200000 -timeout=30 $(FUZZ_DIR)/corpus fuzz/sementes

# The kill -9 campaign alone (CTest runs it too): CAMPANHA_ENSAIOS seeded kills per operation
# from seed CAMPANHA_SEMENTE; other seeds search further.
CAMPANHA_ENSAIOS ?= 100
CAMPANHA_SEMENTE ?= 1
campanha: build
	cd $(BUILD_DIR) && ZOVI_CAMPANHA_ENSAIOS=$(CAMPANHA_ENSAIOS) ZOVI_CAMPANHA_SEMENTE=$(CAMPANHA_SEMENTE) \
	  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 2 -R '^CampanhaMorte\.'

bench: build
	$(BUILD_DIR)/bench/zovi_bench

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
