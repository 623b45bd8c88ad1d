# QUORIN KVT: `make run` and `make test` install what is missing, build and go.
SHELL := /bin/bash
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc)
# Node.js for the interface's tools: the system's when new enough, else the
# pinned one that tools/node-runtime.sh brings here. Every step, and whatever
# it starts, finds this folder first on PATH.
NODE_DIR := $(CURDIR)/.node
export PATH := $(NODE_DIR)/bin:$(PATH)

APT_PACKAGES := build-essential cmake pkg-config git \
  libsqlite3-dev sqlite3 libssl-dev openssl libcurl4-openssl-dev nlohmann-json3-dev \
  libbrotli-dev zlib1g-dev libgtk-3-dev libwebkit2gtk-4.1-dev \
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libfuzzer-14-dev \
  chromium xvfb xauth xdotool imagemagick librsvg2-bin \
  qpdf poppler-utils tesseract-ocr zbar-tools minisign python3 python3-segno webkit2gtk-driver \
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk

.PHONY: all deps web native run test test-native test-web test-e2e test-real test-asan fuzz-build fuzz bench clean

all: native

# Debian packages, Node.js and npm, then the npm packages of package-lock.json;
# each only when missing.
deps:
	@installed=$$(dpkg-query -W -f='$${Status} $${Package}\n' $(APT_PACKAGES) 2>/dev/null | \
	  sed -n 's/^install ok installed //p'); \
	missing=$$(for p in $(APT_PACKAGES); do grep -qx "$$p" <<<"$$installed" || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
	@bash tools/node-runtime.sh $(NODE_DIR)
	@if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	  npm ci --no-audit --no-fund; \
	fi

# The interface is built again only when a file it is built from changed, so
# that a start on a built tree neither checks the types, bundles nor relinks.
WEB_INPUTS := $(shell find web desktop/notices -type f) package.json package-lock.json tsconfig.json vite.config.ts

web: deps dist/index.html

dist/index.html: $(WEB_INPUTS) | deps
	npm run build
	@touch $@

native: web
	cmake -S desktop -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: native
	./$(BUILD)/src/main/quorin-kvt

test-native: native
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-web: deps
	npx vitest run --passWithNoTests
	node web/rules/run-tz-tests.mjs

test-e2e: native
	@if [ -f e2e/run.mjs ]; then node e2e/run.mjs; fi

# The real program driven through its own window by WebKitWebDriver.
test-real: native
	python3 e2e/real/run.py $(BUILD)

# The readers of outside input, built with clang, AddressSanitizer and libFuzzer:
# the command reader and dispatcher tests, the automated program closed during
# an update and during each long call, then each fuzz target from its seeds.
fuzz-build: web
	CC=clang-14 CXX=clang++-14 cmake -S desktop -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORIN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets commands_tests backend_tests quorin-test-host \
	  quorin-kvt-automated quorin-fake-portal

test-asan: fuzz-build
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS) \
	  -R '^(IpcMessage|TestHost|CommandTable|ApiCallTest|FreeMemoryTest|BackendTest|Routes/RejectedRequest|HostileStateTest)\.|^(closed_application_asan|real_close_during_update|real_close_during_long_calls)$$'
	bash desktop/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz: fuzz-build
	bash desktop/fuzz/run.sh $(FUZZ_BUILD) 600

test: test-native test-web test-asan test-e2e test-real

# Benchmarks print ratios against a baseline measured in the same run.
bench: native
	python3 bench/startup_time.py $(BUILD)/src/main/quorin-kvt
	python3 bench/real_memory.py $(BUILD)
	python3 bench/real_interaction.py $(BUILD)
	@for b in bench/*.mjs; do echo "== $$b"; node "$$b"; done
	@for b in $(BUILD)/bench/*; do if [ -x "$$b" ] && [ -f "$$b" ]; then echo "== $$b"; "$$b"; fi; done

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) dist
