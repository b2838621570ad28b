# Two entry points: `make run` and `make test`. Both install what the build needs on Debian 12.
BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
PACKAGES = cmake ninja-build g++ qt6-base-dev libqt6sql6-sqlite qt6-qpa-plugins libgtest-dev \
           libgmock-dev libbenchmark-dev zlib1g-dev libsqlite3-dev libmimalloc-dev fonts-liberation poppler-utils xvfb xauth \
           clang-14 libclang-rt-14-dev qt6-translations-l10n desktop-file-utils x11-utils dpkg-dev \
           openbox xdotool sqlite3

.PHONY: run test build deps configure bench fuzz fuzz-build fuzz-longo campanha clean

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
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) || \
	  { $(CURDIR)/tools/testes/saida-das-falhas .; exit 1; }
	$(MAKE) fuzz

# The fuzz targets, each on its seeds and its corpus: the restore (real backups) and the import
# (real declaration files, with a dictionary of record types). `make fuzz` gives each half of
# FUZZ_SECONDS; `make fuzz-longo` gives each FUZZ_LONGO_SECONDS. Findings land in $(FUZZ_DIR).
FUZZ_LONGO_SECONDS ?= 3600
FUZZ_ENV = ASAN_OPTIONS=detect_leaks=0
FUZZ_OPCOES = -timeout=30 -artifact_prefix=$(FUZZ_DIR)/

fuzz-build: deps
	@[ -f $(FUZZ_DIR)/build.ninja ] || CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOVI_FUZZ=ON
	$(FUZZ_ENV) cmake --build $(FUZZ_DIR) -j $(JOBS) --target copiaSeguranca_fuzz importacao_fuzz
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/corpus-importacao

# $(1): seconds for each target.
define RODA_FUZZ
	$(FUZZ_ENV) $(FUZZ_DIR)/fuzz/copiaSeguranca_fuzz -max_total_time=$(1) -max_len=200000 \
	  $(FUZZ_OPCOES) $(FUZZ_DIR)/corpus fuzz/sementes
	$(FUZZ_ENV) $(FUZZ_DIR)/fuzz/importacao_fuzz -max_total_time=$(1) -max_len=40000 \
	  -dict=fuzz/importacao.dict $(FUZZ_OPCOES) $(FUZZ_DIR)/corpus-importacao \
	  fuzz/sementes-importacao tests/import/entradasFuzz
endef

fuzz: fuzz-build
	$(call RODA_FUZZ,$(shell expr $(FUZZ_SECONDS) / 2))

fuzz-longo: fuzz-build
	$(call RODA_FUZZ,$(FUZZ_LONGO_SECONDS))

# The kill -9 campaign (CTest runs its first 25 seeds): CAMPANHA_ENSAIOS seeded kills per operation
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
