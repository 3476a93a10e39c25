#!/usr/bin/env bash
# Start-up of one vertora-calc run against the mawk line a user would write
# for the same figure: whole processes, each timed by the CPU the kernel
# charged it (user + system), run in turn A B A B ... so that a change in the
# machine's speed hits both alike. Prints the medians and the median of the
# ratios taken pair by pair. Goal: within 1.5 times the mawk line.
#
#   bench/single_run.sh [path/to/vertora-calc] [pairs]      (default: build/vertora-calc 200)
set -euo pipefail
vertora_calc=${1:-build/vertora-calc}
pairs=${2:-200}
for tool in mawk python3; do
  command -v $tool >/dev/null || { echo "$tool missing: run scripts/install-deps.sh" >&2; exit 1; }
done
[ -x "$vertora_calc" ] || { echo "$vertora_calc missing: build first (scripts/build.sh)" >&2; exit 1; }

python3 - "$pairs" "$vertora_calc" <<'PY'
import os, statistics, subprocess, sys

pairs = int(sys.argv[1])
calc = [sys.argv[2], "ROA_3_2", "net_profit=15", "total_assets=300"]
awk = ["mawk", "BEGIN { print 15 / 300 * 100 }"]

def cpu_seconds(command):
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"{command[0]} failed")
    return usage.ru_utime + usage.ru_stime

for command in (calc, awk):  # warms the file cache
    cpu_seconds(command)
calc_times, awk_times, ratios = [], [], []
for _ in range(pairs):
    calc_times.append(cpu_seconds(calc))
    awk_times.append(cpu_seconds(awk))
    if awk_times[-1] > 0:
        ratios.append(calc_times[-1] / awk_times[-1])

print(f"one run of ROA_3_2, {pairs} pairs (user + system CPU, median)")
print(f"  {'vertora-calc ROA_3_2 net_profit=15 total_assets=300':55} {statistics.median(calc_times) * 1000:6.2f} ms")
print(f"  {'mawk ' + repr(awk[1]):55} {statistics.median(awk_times) * 1000:6.2f} ms")
ratio = statistics.median(ratios)
print(f"vertora-calc / mawk = {ratio:.2f} (goal: 1.5 or less)")
PY
