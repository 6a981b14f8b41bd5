#!/usr/bin/env bash
# Runs one fuzz target for N minutes; see fuzz/README.md. Build the targets first (one build at
# a time: several runs at once would each rebuild the same tree):
#     cmake --preset fuzz && cmake --build build-fuzz -j6
#     fuzz/run.sh TARGET MINUTES [extra libFuzzer options]
# The growing corpus and any crash go to build-fuzz/work/; the last lines of the log give the
# execs per second and the total.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1 minutes=$2
shift 2
case "$target" in
  font) max_len=262144 ;;
  *) max_len=65536 ;;
esac
mkdir -p "build-fuzz/work/$target"
exec "build-fuzz/fuzz/fuzz_$target" "build-fuzz/work/$target" "fuzz/corpus/$target" \
  -max_total_time=$((minutes * 60)) -max_len=$max_len -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="build-fuzz/work/$target-" "$@"
