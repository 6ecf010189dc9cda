#!/usr/bin/env bash
# The desktop game against the build of an earlier commit (default 7ca9a80,
# the last release), measured side by side in one run:
# - start-up: the whole process from its start to its first written frame
#   (`perch --screenshot F --frames 1` under Xvfb), wall time, at most 1.0
#   times the earlier build's;
# - its peak memory (the kernel's peak resident figure), at most the earlier
#   build's;
# - the busiest frame (bench_frame's forty birds and ten coins flying), CPU
#   time, at most 1.0 times the earlier build's.
# The machine is shared, so the runs are paired (the two builds one after the
# other, in turns, RUNS times, default 9) and the medians of the pairs'
# ratios count. With --instructions the start-up is also counted in machine
# instructions under callgrind (slow, but unmoved by what else runs).
# The earlier build is made from the repository's history into
# build/against-<commit> (a worktree of its own, kept for the next run).
#   bench/against.sh [--instructions] [COMMIT]
# Prints every figure with met/missed; exits 1 when one is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
instructions=0
commit=7ca9a80
for arg in "$@"; do
  case "$arg" in
    --instructions) instructions=1 ;;
    *) commit=$arg ;;
  esac
done
runs=${RUNS:-9}
jobs=$(scripts/jobs)

# The whole run under one virtual screen.
if [ -z "${PERCH_AGAINST_SCREEN:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x2400x24" env PERCH_AGAINST_SCREEN=1 "$0" "$@"
fi

old=${AGAINST_DIR:-$root/build/against-$commit}
if [ ! -d "$old" ]; then
  git worktree add --detach "$old" "$commit" >/dev/null
fi
echo "== building this tree and $commit (release)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target perch bench_frame >/dev/null
(cd "$old" && cmake --preset release >/dev/null &&
  cmake --build --preset release -j "$jobs" --target perch bench_frame >/dev/null)
new_bin=$root/build/release
old_bin=$old/build/release

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One start-up: "wall_ms peak_kib" of the whole process.
startup() { # build dir
  local data=$tmp/data
  rm -rf "$data"
  mkdir -p "$data"
  local t0 t1
  t0=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$tmp/rss" "$1/app/perch" --data-dir "$data" \
    --screenshot "$tmp/shot.png" --frames 1 2>"$tmp/err" >/dev/null
  t1=$(date +%s%N)
  echo "$(((t1 - t0) / 1000)) $(cat "$tmp/rss")"
}

# The busiest frame's CPU time in microseconds (google benchmark prints
# "name  time us  CPU us  iterations ...").
frame_cpu() {
  "$1/bench/bench_frame" --benchmark_filter=BirdsAndCoins --benchmark_min_time=0.5 2>/dev/null |
    awk '/^BM_FrameBirdsAndCoinsFlying .* us a frame/ { print $2; exit }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

startup "$new_bin" >/dev/null  # the disk caches warm for both
startup "$old_bin" >/dev/null
: >"$tmp/wall" >"$tmp/mem" >"$tmp/frame"
declare -A w m f
for i in $(seq "$runs"); do
  if [ $((i % 2)) -eq 1 ]; then order="new old"; else order="old new"; fi
  for which in $order; do
    bin=$new_bin
    [ "$which" = old ] && bin=$old_bin
    read -r w[$which] m[$which] < <(startup "$bin")
    f[$which]=$(frame_cpu "$bin")
  done
  echo "   run $i: start-up ${w[new]} us / ${w[old]} us, peak ${m[new]} KiB / ${m[old]} KiB, frame ${f[new]} us / ${f[old]} us"
  echo "${w[new]} ${w[old]}" | awk '{ printf "%.4f %d %d\n", $1 / $2, $1, $2 }' >>"$tmp/wall"
  echo "${m[new]} ${m[old]}" >>"$tmp/mem"
  echo "${f[new]} ${f[old]}" | awk '{ printf "%.4f %s %s\n", $1 / $2, $1, $2 }' >>"$tmp/frame"
done

verdict() { if [ "$1" = 1 ]; then echo met; else echo MISSED; fi; }
missed=0
report() { # name ratio limit detail
  local ok
  ok=$(awk -v r="$2" -v l="$3" 'BEGIN { print (r <= l) ? 1 : 0 }')
  [ "$ok" = 1 ] || missed=1
  printf '%-58s %s (at most %s: %s)%s\n' "$1" "$2" "$3" "$(verdict "$ok")" "$4"
}
echo
wr=$(cut -d' ' -f1 "$tmp/wall" | median)
wn=$(cut -d' ' -f2 "$tmp/wall" | median)
wo=$(cut -d' ' -f3 "$tmp/wall" | median)
report "start to first written frame, wall, this/$commit" "$wr" 1.0 \
  "; medians $((wn / 1000)) ms / $((wo / 1000)) ms"
mn=$(cut -d' ' -f1 "$tmp/mem" | median)
mo=$(cut -d' ' -f2 "$tmp/mem" | median)
mr=$(awk -v a="$mn" -v b="$mo" 'BEGIN { printf "%.4f", a / b }')
report "peak memory, this/$commit" "$mr" 1.0 \
  "; medians $(awk -v a="$mn" -v b="$mo" 'BEGIN { printf "%.1f MiB / %.1f MiB", a / 1024, b / 1024 }')"
fr=$(cut -d' ' -f1 "$tmp/frame" | median)
fn=$(cut -d' ' -f2 "$tmp/frame" | median)
fo=$(cut -d' ' -f3 "$tmp/frame" | median)
report "busiest frame (bench_frame), CPU, this/$commit" "$fr" 1.0 \
  "; medians ${fn} us / ${fo} us"

if [ "$instructions" = 1 ]; then
  count() { # build dir
    rm -rf "$tmp/data" && mkdir -p "$tmp/data"
    valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" "$1/app/perch" \
      --data-dir "$tmp/data" --screenshot "$tmp/shot.png" --frames 1 2>&1 >/dev/null |
      awk '/Collected :/ { print $NF }'
  }
  in_new=$(count "$new_bin")
  in_old=$(count "$old_bin")
  report "start to first written frame, instructions, this/$commit" \
    "$(awk -v a="$in_new" -v b="$in_old" 'BEGIN { printf "%.4f", a / b }')" 1.0 \
    "; $in_new / $in_old"
fi
exit "$missed"
