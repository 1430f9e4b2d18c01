#!/usr/bin/env bash
# Whole-process timing of `hifz due --json` over a data folder of 604 memorized pages and 20,000
# grades, against `where 2 255 --json`: wall clock and CPU time averaged by `perf stat` (Debian
# package linux-perf), and their ratio. The store is filled with python3's sqlite3 module.
#
#   bench/hifz_cli_timing.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: hifz_cli_timing.sh BUILD_DIR [RUNS]}
runs=${2:-20}
cli="$build/bin/nurvelo-cli"
command -v perf >/dev/null || { echo "perf is missing (apt-get install linux-perf)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The schema, made by the program itself, then the grades: pages in turn, a few days apart.
"$cli" hifz add --juz 1 --date 2024-01-01T06:00 --data "$data" >/dev/null
python3 - "$data/quran_notes.db" <<'PY'
import sqlite3, sys, datetime
db = sqlite3.connect(sys.argv[1])
start = datetime.datetime(2024, 1, 1, 6, 0)
db.executemany("INSERT OR IGNORE INTO hifz_cards (page, added) VALUES (?, ?)",
               [(p, start.strftime("%Y-%m-%dT%H:%M:%S")) for p in range(1, 605)])
day = [0] * 604
rows = []
for i in range(20000):
    page, step = i % 604, i // 604
    day[page] += 1 + (step * 7 + page) % 40
    grade = 1 if (step + page) % 10 == 0 else 2 if (step + page) % 5 == 1 else 4 if (step + page) % 7 == 2 else 3
    at = (start + datetime.timedelta(days=day[page], minutes=page)).strftime("%Y-%m-%dT%H:%M:%S")
    rows.append((page + 1, at, grade, at + ".000"))
db.executemany("INSERT INTO hifz_grades (page, reviewed, grade, recorded) VALUES (?, ?, ?, ?)", rows)
db.commit()
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
wall_ms() {
  { perf stat -r "$runs" "$cli" "$@" 2>&1 >/dev/null || true; } |
    awk '/seconds time elapsed/ {printf "%.1f", $1 * 1000}'
}
cpu_ms() {
  { perf stat -r "$runs" -x, -e task-clock "$cli" "$@" 2>&1 >/dev/null || true; } |
    awk -F, '/task-clock/ {printf "%.1f", $1}'
}
due_wall=$(wall_ms hifz due --json --date 2027-01-01 --data "$data")
due_cpu=$(cpu_ms hifz due --json --date 2027-01-01 --data "$data")
where_wall=$(wall_ms where 2 255 --json)
where_cpu=$(cpu_ms where 2 255 --json)
echo "pages due: $("$cli" hifz due --date 2027-01-01 --data "$data" | wc -l)"
printf '%-45s wall %7s ms   cpu %7s ms\n' "hifz due --json (20,000 grades)" "$due_wall" "$due_cpu"
printf '%-45s wall %7s ms   cpu %7s ms\n' "where 2 255 --json" "$where_wall" "$where_cpu"
awk -v a="$due_wall" -v b="$where_wall" -v c="$due_cpu" -v d="$where_cpu" \
  'BEGIN {printf "ratio: wall %.2f, cpu %.2f\n", a / b, c / d}'
