#!/usr/bin/env bash
# The test command's audio servers start however many of its runs were killed before: each
# round starts them, kills its JACK server outright (so that its entry stays in the machine's
# JACK registry, which holds eight) and stops the rest; every round, the ninth too, must start
# a JACK server of its own that answers. Only the processes each round started are ended.
set -uo pipefail
source_dir=$1
rounds=${2:-9}

if ! command -v jackd >/dev/null || ! command -v pulseaudio >/dev/null; then
  echo "jackd or pulseaudio is not installed"
  [ "${CI:-}" = true ] && exit 1
  exit 0
fi

failed=0
for round in $(seq 1 "$rounds"); do
  (
    source "$source_dir/scripts/test-servers.sh"
    if ! zt_start_servers; then
      echo "round $round: the servers did not start"
      zt_stop_servers
      exit 1
    fi
    jackd_pid=""
    for pid in "${ZT_SERVER_PIDS[@]}"; do
      [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = jackd ] && jackd_pid=$pid
    done
    if [ -z "$jackd_pid" ] || ! timeout 15 jack_wait -c | grep -qx running; then
      echo "round $round: no JACK server of this round answers"
      zt_stop_servers
      exit 1
    fi
    echo "round $round: $JACK_DEFAULT_SERVER (pid $jackd_pid) answers; killing it outright"
    kill -KILL "$jackd_pid"
    while kill -0 "$jackd_pid" 2>/dev/null; do sleep 0.1; done
    zt_stop_servers
  ) || failed=1
done
exit "$failed"
