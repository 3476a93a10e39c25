#!/usr/bin/env bash
# Feeds every worked example to the real `vertora-calc --batch` and checks
# the messages, results and schedule rows it prints.
set -euo pipefail
calc=$1
examples=$2
python3 - "$calc" "$examples" <<'PY'
import json, pathlib, subprocess, sys
calc, folder = sys.argv[1], pathlib.Path(sys.argv[2])
cases = []
for path in sorted(folder.glob("*.jsonl")):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.strip() and not line.startswith("#"):
            cases.append((f"{path.name}:{number}", json.loads(line)))
requests = "".join(json.dumps({k: v for k, v in case.items() if k != "expect"}) + "\n"
                   for _, case in cases)
run = subprocess.run([calc, "--batch"], input=requests.encode(), capture_output=True)
outputs = run.stdout.decode().splitlines()
failed = 0
if len(outputs) != len(cases):
    print(f"expected {len(cases)} output lines, got {len(outputs)}; stderr: {run.stderr.decode()}")
    sys.exit(1)
for (where, case), line in zip(cases, outputs):
    got, expect = json.loads(line), case.get("expect", {})
    problems = []
    if "error" in got:
        problems.append(f"error: {got['error']}")
    else:
        if "messages" in expect and got["messages"] != expect["messages"]:
            problems.append(f"messages {got['messages']} != {expect['messages']}")
        for key, text in expect.get("results", {}).items():
            if got["results"].get(key) != text:
                problems.append(f"result {key}: {got['results'].get(key)!r} != {text!r}")
        if "report" in expect and got["report"] != expect["report"]:
            problems.append("report differs")
        for wanted in expect.get("report_lines", []):
            if got["report"] is None or wanted not in got["report"].split("\r\n"):
                problems.append(f"report lacks {wanted!r}")
        rows = (got.get("table") or {}).get("rows")
        for key, wanted in expect.get("table_rows", {}).items():
            index = int(key)
            if rows is None or not -len(rows) <= index < len(rows):
                problems.append(f"no schedule row {key}")
            elif rows[index] != wanted:
                problems.append(f"schedule row {key}: {rows[index]} != {wanted}")
    if problems:
        failed += 1
        print(where, *problems, sep="\n  ")
print(f"{len(cases) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
PY
