# Makefile -- the README's commands: set up what is missing, build, make the data, run or test the demo.
SHELL := /bin/bash
# cmake builds in parallel itself; two of its builds at once in one folder would trip over each other
.NOTPARALLEL:
BUILD := build
RUN_DIR := $(BUILD)/run
ASAN_BUILD := build-asan
JOBS ?= $(shell nproc)
# The tree's one version, from CMake's project() line.
VERSION := $(shell sed -n -E '/^project/s/.* VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
DIST := $(BUILD)/vornazava-$(VERSION).tar.gz
DEB_BUILD := build-deb
DEB_SOURCE := $(DEB_BUILD)/vornazava-$(VERSION)
DEB := $(DEB_BUILD)/vornazava_$(VERSION)-1_$(shell dpkg --print-architecture).deb
# The package as apt takes it on its command line, from the tree: a path with a slash (apt takes a bare name for a
# package of its archive).
DEB_AS_ARGUMENT := $(if $(filter /%,$(DEB)),$(DEB),./$(DEB))
PACKAGES := $(shell grep -v '^\#' packages.txt)
WINDOWS_PACKAGES := $(shell grep -v '^\#' packages-windows.txt)
WINDOWS_BUILD := build-windows
CMAKE_FLAGS := -DVZ_WERROR=$(if $(CI),ON,OFF)
VIDEO := $(BUILD)/vornazava.mp4
PREFIX ?= /usr/local
BINDIR := $(PREFIX)/bin
LIBDIR := $(PREFIX)/lib/vornazava
DATADIR := $(PREFIX)/share/vornazava
APPSDIR := $(PREFIX)/share/applications
# The desktop entry is named after the AppStream id of the metainfo, as its <launchable> says.
APP_ID := $(shell sed -n 's|.*<id>\(.*\)</id>.*|\1|p' data/vornazava.metainfo.xml)
DESKTOP_ENTRY := $(APP_ID).desktop
ICONDIR := $(PREFIX)/share/icons/hicolor/scalable/apps
HICOLOR := $(PREFIX)/share/icons/hicolor
# The icon's pictures that the build renders from its SVG, by the theme's size.
ICON_SIZES := 48 256
# The demo's data files, as the one list names them (each line: what it is, its path in the run folder).
DATA_FILES := $(shell awk '!/^\#/ && NF == 2 {print $$2}' data/files.txt)
DATA_FOLDERS := $(filter-out ./,$(sort $(dir $(DATA_FILES))))
# One whole cycle of the schedule (swirl, fan with the caption, drift), drawn in the run folder, with the tune.
CAPTURE_VIDEO := cd $(RUN_DIR) && "$(abspath $(BUILD))/vornazava-capture" --frames 1-3000 --video "$(abspath $(VIDEO))"
# Builds only the named programs of the build folder.
BUILD_TARGETS = cmake --build $(BUILD) -j $(JOBS) --target $(1) -- --no-print-directory

.PHONY: all deps configure build demo assets run video install uninstall test bench soak test-asan memcheck clean \
  test-under-load dist deb deb-deps traces

# The programs (the demo, the asset maker, the frame capture), then what to do with them.
all: configure
	@$(call BUILD_TARGETS,vornazava vornazava-assets vornazava-capture)
	@echo "Built $(BUILD)/vornazava, $(BUILD)/vornazava-assets and $(BUILD)/vornazava-capture. Next:"
	@echo "  make run      make the data and start the demo"
	@echo "  make video    render the demo to $(abspath $(VIDEO))"
	@echo "  make test     build and run every test"
	@echo "  make install  install the demo and its menu entry (PREFIX=$(PREFIX))"

# Installs the missing packages of a list (as root), or names the command that would. A package whose triggers are
# being run (while another package is installed or removed) is installed all the same.
define INSTALL_MISSING
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${db:Status-Status}\n' $$p 2>/dev/null \
	  | grep -qxE 'installed|triggers-pending|triggers-awaited' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Missing packages; run as root:"; \
	    echo "  sudo apt-get install -y $$(echo $$missing)"; \
	    exit 1; \
	  fi; \
	fi
endef

deps:
	$(call INSTALL_MISSING,$(PACKAGES))

configure: deps
	@cmake --preset default -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

# Everything: the programs, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# The demo alone.
demo: configure
	@$(call BUILD_TARGETS,vornazava)

# The asset maker and the data it makes in the run folder.
assets: configure
	@$(call BUILD_TARGETS,vornazava-assets)
	@$(BUILD)/vornazava-assets $(RUN_DIR)

run: assets demo
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "vornazava: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): rendering the demo as a video instead"; \
	  $(call BUILD_TARGETS,vornazava-capture) && \
	  $(CAPTURE_VIDEO) && echo "vornazava: the demo's video is $(abspath $(VIDEO))"; \
	else \
	  cd $(RUN_DIR) && "$(abspath $(BUILD))/vornazava"; \
	fi

video: assets
	@$(call BUILD_TARGETS,vornazava-capture)
	@$(CAPTURE_VIDEO)
	@echo "vornazava: the demo's video is $(abspath $(VIDEO))"

# The program goes into $(LIBDIR); the command in $(BINDIR) is a launcher that starts it in the data folder.
install: assets demo
	install -Dm755 $(BUILD)/vornazava "$(DESTDIR)$(LIBDIR)/vornazava"
	sed -e 's|@DATADIR@|$(DATADIR)|g' -e 's|@PROGRAM@|$(LIBDIR)/vornazava|g' data/vornazava.sh.in > $(BUILD)/vornazava.sh
	install -Dm755 $(BUILD)/vornazava.sh "$(DESTDIR)$(BINDIR)/vornazava"
	for f in $(DATA_FILES); do install -Dm644 "$(RUN_DIR)/$$f" "$(DESTDIR)$(DATADIR)/$$f" || exit 1; done
	install -Dm644 data/vornazava.svg "$(DESTDIR)$(ICONDIR)/vornazava.svg"
	$(foreach n,$(ICON_SIZES),install -Dm644 $(BUILD)/icon/vornazava-$(n).png \
	  "$(DESTDIR)$(HICOLOR)/$(n)x$(n)/apps/vornazava.png" &&) true
	sed -e 's|@BINDIR@|$(BINDIR)|g' -e 's|@DATADIR@|$(DATADIR)|g' data/vornazava.desktop.in > $(BUILD)/vornazava.desktop
	install -Dm644 $(BUILD)/vornazava.desktop "$(DESTDIR)$(APPSDIR)/$(DESKTOP_ENTRY)"
	@if [ -z "$(DESTDIR)" ]; then \
	  command -v update-desktop-database >/dev/null && update-desktop-database -q "$(APPSDIR)" || true; \
	  command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -f -t "$(HICOLOR)" || true; \
	fi

uninstall:
	rm -f "$(DESTDIR)$(BINDIR)/vornazava" "$(DESTDIR)$(LIBDIR)/vornazava" "$(DESTDIR)$(APPSDIR)/$(DESKTOP_ENTRY)" \
	  "$(DESTDIR)$(ICONDIR)/vornazava.svg" $(foreach n,$(ICON_SIZES),"$(DESTDIR)$(HICOLOR)/$(n)x$(n)/apps/vornazava.png")
	rm -f $(foreach f,$(DATA_FILES),"$(DESTDIR)$(DATADIR)/$(f)")
	@rmdir "$(DESTDIR)$(LIBDIR)" $(foreach d,$(DATA_FOLDERS),"$(DESTDIR)$(DATADIR)/$(d)") "$(DESTDIR)$(DATADIR)" \
	  2>/dev/null || true
	@# The menu's and the icon theme's caches: refreshed while other entries and icons remain, else removed
	@apps="$(DESTDIR)$(APPSDIR)"; \
	if ls "$$apps"/*.desktop >/dev/null 2>&1; then \
	  command -v update-desktop-database >/dev/null && update-desktop-database -q "$$apps" || true; \
	else \
	  rm -f "$$apps/mimeinfo.cache"; rmdir "$$apps" 2>/dev/null || true; \
	fi
	@hicolor="$(DESTDIR)$(HICOLOR)"; \
	if find "$$hicolor" -type f ! -name icon-theme.cache 2>/dev/null | grep -q .; then \
	  command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -f -t "$$hicolor" || true; \
	else \
	  rm -f "$$hicolor/icon-theme.cache"; \
	  rmdir "$(DESTDIR)$(ICONDIR)" "$$hicolor/scalable" $(foreach n,$(ICON_SIZES),"$$hicolor/$(n)x$(n)/apps" \
	    "$$hicolor/$(n)x$(n)") "$$hicolor" 2>/dev/null || true; \
	fi

test: build assets
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Records the scene's GL traces again into tests/traces/ and shows how they changed, for review before they are
# committed with the change that was meant.
traces: configure
	@$(call BUILD_TARGETS,test_scene_trace vornazava-assets)
	@VZ_RECORD_TRACES="$(CURDIR)/tests/traces" bash tests/with-display.sh -- $(BUILD)/test_scene_trace \
	  --gtest_filter='SceneTraceTest.*' >/dev/null || { echo "The traces could not be recorded." >&2; exit 1; }
	@if ! git rev-parse --git-dir >/dev/null 2>&1; then echo "Recorded into tests/traces/."; \
	elif [ -z "$$(git status --porcelain -- tests/traces)" ]; then echo "The traces are as kept in tests/traces/."; \
	else git --no-pager diff --stat -- tests/traces; git --no-pager diff -- tests/traces; \
	  git status --short -- tests/traces | grep '^??' || true; fi

# Runs every benchmark of the release build, the BMP reader's included, and prints one table (about a quarter of an hour).
bench: build assets web-zip
	@bash bench/run-bench.sh $(BUILD)

# The soak runs (frames and F1 switches), side by side (minutes); SOAK_FRAMES and SOAK_SWITCHES make them longer.
soak: build assets
	@bash bench/soak/soak.sh $(BUILD)

# 300 frames of the demo under valgrind's memcheck (about ten minutes).
memcheck: build assets
	@tests/with-display.sh -- bash bench/memcheck.sh $(BUILD)

# The whole suite on a fresh clone of the current commit, 5 times with every core loaded twice over (stress-ng) and 3
# times pinned to two cores; prints each run (tens of minutes). RUNS and PINNED_RUNS change the counts.
test-under-load: deps
	@bash tests/under_load.sh $(or $(RUNS),5) $(or $(PINNED_RUNS),3)

# The whole test suite built with the address and undefined-behaviour sanitizers, leak checking on.
# intercept_tls_get_addr=0: GCC 12's leak checker guesses the bounds of a thread's dynamic TLS block from the 16 bytes
# before it when the block starts 16 bytes into a page; since glibc 2.25 those blocks come from malloc, so the guess
# reads the allocator's own chunk header and the exit-time scan faults on a made-up range ("Tracer caught signal 11",
# in whichever program's heap layout happens to put one there). The blocks, allocated by the dynamic linker, are still
# scanned as reachable without the interception.
test-asan: deps
	@cmake --preset asan $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@$(ASAN_BUILD)/vornazava-assets $(ASAN_BUILD)/run
	@cd $(ASAN_BUILD) && LD_PRELOAD=$(CURDIR)/$(ASAN_BUILD)/keep_modules.so \
	  ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:intercept_tls_get_addr=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/bench/sanitizers/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) $(DEB_BUILD)

# The source tarball: the tree as committed, under one top folder named with the version; outside a git checkout
# (an unpacked tarball) the tree's own files, less what .gitignore leaves out (the build folders). It is written under
# a temporary name and renamed when whole, so a failure leaves no cut tarball.
dist:
	@mkdir -p $(BUILD)
	@rm -f $(DIST).part; \
	if [ "$$(git rev-parse --show-toplevel 2>/dev/null)" = "$(CURDIR)" ]; then \
	  git archive --format=tar.gz --prefix=vornazava-$(VERSION)/ -o $(DIST).part HEAD; \
	else \
	  find . -mindepth 1 \( -path './build*' -o -path ./out -o -name '*.swp' \) -prune -o ! -type d -printf '%P\n' \
	    | LC_ALL=C sort | tar --transform 's|^|vornazava-$(VERSION)/|S' --owner=0 --group=0 --numeric-owner \
	      --no-recursion -czf $(DIST).part -T -; \
	fi && mv $(DIST).part $(DIST) || { rm -f $(DIST).part; echo "make dist: no tarball was written" >&2; exit 1; }
	@echo "Source tarball: $(DIST)"

# The Debian package, built by dpkg-buildpackage from a copy of the tree (the committed files of a git checkout with
# their changes and new files not ignored, else everything but the build folders), whose changelog must carry the tree's version.
# The package's build dependencies, as debian/control names them (and build-essential, which every package build
# has): apt reads the list from the tree itself. Without root, the one command to run is printed.
deb-deps:
	@if ! dpkg-checkbuilddeps >/dev/null 2>&1; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing the package's build dependencies (debian/control)"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./; \
	  else \
	    echo "Missing build dependencies; run as root:"; \
	    echo "  sudo apt-get build-dep ./"; \
	    exit 1; \
	  fi; \
	fi

deb: deb-deps
	@[ "$$(dpkg-parsechangelog -S Version)" = "$(VERSION)-1" ] \
	  || { echo "debian/changelog is at $$(dpkg-parsechangelog -S Version), the tree at $(VERSION)-1" >&2; exit 1; }
	@rm -rf $(DEB_BUILD) && mkdir -p $(DEB_SOURCE)
	@if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then \
	  git ls-files -z --cached --others --exclude-standard | xargs -0 sh -c 'for f; do [ -e "$$f" ] && printf "%s\0" "$$f"; done' sh \
	    | tar --null -T - -cf - | tar -xf - -C $(DEB_SOURCE); \
	else \
	  tar --exclude='./build*' -cf - . | tar -xf - -C $(DEB_SOURCE); \
	fi
	@cd $(DEB_SOURCE) && dpkg-buildpackage -b -us -uc -j$(JOBS) >../build.log 2>&1 \
	  || { tail -30 ../build.log >&2; echo "the package build failed: $(DEB_BUILD)/build.log" >&2; exit 1; }
	@echo "Debian package: $(DEB)"
	@echo "Install it with: sudo apt install $(DEB_AS_ARGUMENT)"

.PHONY: deps-windows windows test-windows windows-zip

deps-windows: deps
	$(call INSTALL_MISSING,$(WINDOWS_PACKAGES))

# The Windows build: vornazava.exe (MinGW-w64, libopenmpt built once from Debian's source package) and its run folder
# with the data made by the Linux asset maker.
windows: deps-windows configure
	@cmake --build $(BUILD) -j $(JOBS) --target vornazava-assets vornazava-message-log \
	  vornazava-capture vornazava-caption-coverage -- --no-print-directory
	@$(BUILD)/vornazava-assets $(WINDOWS_BUILD)/run
	@JOBS=$(JOBS) bash tools/windows/libopenmpt.sh $(WINDOWS_BUILD)
	@cmake --preset windows $(CMAKE_FLAGS) -DVZ_LINUX_BUILD=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) -- --no-print-directory
	@echo "Windows build: $(WINDOWS_BUILD)/vornazava.exe, data in $(WINDOWS_BUILD)/run"

WINDOWS_ZIP_NAME := vornazava-$(VERSION)
WINDOWS_ZIP_DIR := $(WINDOWS_BUILD)/zip/$(WINDOWS_ZIP_NAME)
WINDOWS_ZIP := $(WINDOWS_BUILD)/$(WINDOWS_ZIP_NAME)-windows-x64.zip
# The licences of what is linked into the exe: libopenmpt's from its own build, the MinGW-w64 runtime's and GCC's
# runtime libraries' (with their exception) as Debian ships them.
WINDOWS_LICENCES := libopenmpt.txt=$(WINDOWS_BUILD)/libopenmpt/prefix/share/doc/libopenmpt/LICENSE \
  mingw-w64.txt=/usr/share/doc/mingw-w64-common/copyright gcc-runtime.txt=/usr/share/doc/gcc-mingw-w64-base/copyright \
  GPL-3.txt=/usr/share/common-licenses/GPL-3
# Copies text file $(1) to $(2) with Windows line ends.
CRLF_COPY = sed -e 's/\r$$//' -e 's/$$/\r/' $(1) >$(2)

# The Windows zip: one folder with the exe beside its data, the README, the licence and the licences of what is
# linked in; every entry dated at the last commit (or SOURCE_DATE_EPOCH), so the same tree gives the same zip.
windows-zip: windows
	@rm -rf $(WINDOWS_BUILD)/zip $(WINDOWS_ZIP) && mkdir -p $(WINDOWS_ZIP_DIR)/licences
	@cp $(WINDOWS_BUILD)/vornazava.exe $(WINDOWS_ZIP_DIR)/
	@for f in $(DATA_FILES); do install -Dm644 "$(WINDOWS_BUILD)/run/$$f" "$(WINDOWS_ZIP_DIR)/$$f" || exit 1; done
	@sed -e 's/@VERSION@/$(VERSION)/' data/README-windows.txt >$(WINDOWS_BUILD)/zip/README.txt
	@$(call CRLF_COPY,$(WINDOWS_BUILD)/zip/README.txt,$(WINDOWS_ZIP_DIR)/README.txt)
	@$(call CRLF_COPY,LICENSE,$(WINDOWS_ZIP_DIR)/LICENSE.txt)
	@$(foreach l,$(WINDOWS_LICENCES),$(call CRLF_COPY,$(word 2,$(subst =, ,$(l))),$(WINDOWS_ZIP_DIR)/licences/$(word 1,$(subst =, ,$(l)))) &&) true
	@rm $(WINDOWS_BUILD)/zip/README.txt
	@stamp=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null || date +%s)}; \
	  find $(WINDOWS_ZIP_DIR) -exec touch -h -d @$$stamp {} +; \
	  cd $(WINDOWS_BUILD)/zip && find $(WINDOWS_ZIP_NAME) | LC_ALL=C sort | TZ=UTC zip -q -X -@ ../$(notdir $(WINDOWS_ZIP))
	@echo "Windows zip: $(WINDOWS_ZIP)"

# The Windows program under Wine on a private display, beside the Linux layer's message order, and its zip.
test-windows: windows-zip
	@cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: fuzz

# Builds the fuzz target with clang and its sanitizers, seeds it with the reader tests' files, runs it FUZZ_SECONDS
# on files of up to 64 KiB, each of which must load within 128 MiB. ASan's quarantine, which keeps freed blocks resident
# (256 MiB by default) and so would count against that limit, is kept at 16 MiB.
fuzz:
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_TESTS=OFF -DVZ_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_dib_image dib_seeds
	@mkdir -p $(FUZZ_BUILD)/seeds/dib $(FUZZ_BUILD)/corpus/dib $(FUZZ_BUILD)/artifacts
	@$(FUZZ_BUILD)/dib_seeds $(FUZZ_BUILD)/seeds/dib
	ASAN_OPTIONS=quarantine_size_mb=16 $(FUZZ_BUILD)/fuzz_dib_image -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -rss_limit_mb=128 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/artifacts/ $(FUZZ_BUILD)/corpus/dib $(FUZZ_BUILD)/seeds/dib

.PHONY: deps-web web run-web test-web web-zip

WEB_BUILD := build-web
WEB_PACKAGES := $(shell grep -v '^\#' packages-web.txt)
# emscripten's optimising link runs Debian's node, which finds acorn only here
WEB_ENV := NODE_PATH=/usr/share/nodejs

deps-web: deps
	$(call INSTALL_MISSING,$(WEB_PACKAGES))

# The page: build-web/index.html, vornazava.js, vornazava.wasm and vornazava.data (the data and the caption's glyphs
# made by the native tools), from the same shell/, scene/ and textures/ sources with Debian's emscripten.
web: deps-web configure
	@$(call BUILD_TARGETS,vornazava-assets vornazava-glyphs)
	@JOBS=$(JOBS) bash tools/web/libopenmpt.sh $(WEB_BUILD)
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/cmake -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) \
	  -DVZ_LINUX_BUILD=$(abspath $(BUILD)) -DVZ_WEB_PAGE_DIR=$(abspath $(WEB_BUILD)) \
	  -DVZ_WEB_LIBOPENMPT=$(abspath $(WEB_BUILD))/libopenmpt/prefix >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD)/cmake -j $(JOBS) -- --no-print-directory
	@echo "Web page: $(WEB_BUILD)/index.html (make run-web serves it)"

run-web: web
	@python3 tools/web/serve.py $(WEB_BUILD)

WEB_ZIP_NAME := vornazava-$(VERSION)-web
WEB_ZIP_DIR := $(WEB_BUILD)/zip/$(WEB_ZIP_NAME)
WEB_ZIP := $(WEB_BUILD)/$(WEB_ZIP_NAME).zip
# The page's own files, all that a host serves.
WEB_PAGE_FILES := index.html vornazava.js vornazava.wasm vornazava.data
# The licences of what is linked into the page: libopenmpt's from its own build, emscripten's runtime (musl, LLVM's
# libc++, libc++abi and compiler-rt, under the Apache licence with the LLVM exception) and the caption font's, as
# Debian ships them.
WEB_LICENCES := libopenmpt.txt=$(WEB_BUILD)/libopenmpt/prefix/share/doc/libopenmpt/LICENSE \
  emscripten.txt=/usr/share/doc/emscripten/copyright Apache-2.0.txt=/usr/share/common-licenses/Apache-2.0 \
  fonts-liberation.txt=/usr/share/doc/fonts-liberation/copyright GPL-2.txt=/usr/share/common-licenses/GPL-2

# The page as a release: one folder that any static web host serves as it is (index.html at its top), with its
# README.txt, the licence and the licences of what is linked in.
web-zip: web
	@rm -rf $(WEB_BUILD)/zip $(WEB_ZIP) && mkdir -p $(WEB_ZIP_DIR)/licences
	@for f in $(WEB_PAGE_FILES); do install -m644 "$(WEB_BUILD)/$$f" "$(WEB_ZIP_DIR)/$$f" || exit 1; done
	@sed -e 's/@VERSION@/$(VERSION)/g' data/README-web.txt >$(WEB_ZIP_DIR)/README.txt
	@cp LICENSE $(WEB_ZIP_DIR)/LICENSE.txt
	@$(foreach l,$(WEB_LICENCES),cp $(word 2,$(subst =, ,$(l))) $(WEB_ZIP_DIR)/licences/$(word 1,$(subst =, ,$(l))) &&) true
	@stamp=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null || date +%s)}; \
	  find $(WEB_ZIP_DIR) -exec touch -h -d @$$stamp {} +; \
	  cd $(WEB_BUILD)/zip && find $(WEB_ZIP_NAME) | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ ../$(notdir $(WEB_ZIP))
	@echo "Web zip: $(WEB_ZIP)"

# The page in headless Chromium on Mesa's llvmpipe (ANGLE's GL backend under a private Xvfb), beside the capture.
test-web: web-zip
	@$(call BUILD_TARGETS,vornazava-capture vornazava-tune-pcm)
	@tests/with-display.sh -- python3 tests/web/run_tests.py --page $(WEB_BUILD) --linux-build $(BUILD)
