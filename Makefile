# QUORIN KVT: `make run` and `make test` install what is missing, build and go.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)

APT_PACKAGES := build-essential cmake pkg-config git \
  libsqlite3-dev sqlite3 libssl-dev openssl libcurl4-openssl-dev nlohmann-json3-dev \
  libbrotli-dev zlib1g-dev libgtk-3-dev libwebkit2gtk-4.1-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  nodejs chromium xvfb xauth xdotool imagemagick librsvg2-bin \
  qpdf poppler-utils zbar-tools minisign python3 python3-segno \
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk

.PHONY: all deps web native run test test-native test-web test-e2e bench clean

all: native

# Debian packages, then the npm packages of package-lock.json; both only when missing.
deps:
	@missing=$$(for p in $(APT_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
	@if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	  npm ci --no-audit --no-fund; \
	fi

web: deps
	npm run build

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

test: test-native test-web test-e2e

# Benchmarks print ratios against a baseline measured in the same run.
bench: native
	python3 bench/startup_time.py $(BUILD)/src/main/quorin-kvt
	@for b in bench/*.mjs; do echo "== $$b"; node "$$b"; done
	@for b in $(BUILD)/bench/*; do if [ -x "$$b" ] && [ -f "$$b" ]; then echo "== $$b"; "$$b"; fi; done

clean:
	rm -rf $(BUILD) dist
