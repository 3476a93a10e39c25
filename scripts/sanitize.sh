#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs them all, the GUI tests on Qt's offscreen platform
# included. The first memory error, leak or undefined behaviour fails its test.
# Qt on the offscreen platform leaks nothing LeakSanitizer reports, so leak
# detection stays on for every executable, without suppressions.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VERTORA_SANITIZE_BUILD:-build-sanitize}

# clang builds this a third faster than g++ (the fuzz stage uses it too; a
# folder made before keeps its compiler, as CMake reads CXX only at first);
# -O1 keeps the build and the run quick; -g1's line tables give the reports
# their lines, at a quarter less build time than full debug information.
CXX=clang++ cmake -S . -B "$build" -G Ninja -DVERTORA_SANITIZE=ON -DVERTORA_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$build" --parallel "$(nproc)" > "$build/build.log" ||
  { cat "$build/build.log"; exit 1; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
