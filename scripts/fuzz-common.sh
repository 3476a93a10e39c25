# Sourced by scripts/fuzz.sh and scripts/fuzz-explore.sh, from the top of the repository:
# builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and names the targets to run.

fuzz_build=build-fuzz
fuzz_crashes=$PWD/$fuzz_build/crashes

build_fuzzers() {
  # Line tables only (-g1): a crash's stack names its lines, and the build takes less time.
  CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DVERTORA_BUILD_FUZZ=ON -DVERTORA_BUILD_GUI=OFF \
    -DVERTORA_BUILD_TESTS=OFF -DVERTORA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
  cmake --build "$fuzz_build" --target fuzzers --parallel "$(nproc)" >"$fuzz_build/build.log" ||
    { cat "$fuzz_build/build.log"; return 1; }
  mkdir -p "$fuzz_crashes"
}

# Sets `targets` to the targets named in the arguments, or to every one in fuzz/.
fuzz_targets() {
  targets=("$@")
  if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*_fuzz.cpp; do
      name=$(basename "$source" .cpp)
      targets+=("${name%_fuzz}")
    done
  fi
}

# Sets `options` to what every run of target $1 shares: limits, where a failing input goes,
# and the target's dictionary.
fuzz_options() {
  options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$fuzz_crashes/$1-")
  [ -f "fuzz/$1.dict" ] && options+=(-dict="fuzz/$1.dict")
  return 0
}
