# Sourced by scripts/test: starts the audio servers the end-to-end tests use, in a private
# runtime folder, and stops them by PID when the shell exits.
#   zt_start_servers    sets XDG_RUNTIME_DIR, PULSE_SERVER, JACK_DEFAULT_SERVER, starts
#                       pulseaudio, a keep-alive stream and jackd (dummy driver), and waits
#                       up to a minute for each to answer; fails when one does not
#   zt_stop_servers     stops what was started
#
# The JACK server takes the first free name of a pool (zt-test-1, zt-test-2, ...). The machine's
# JACK registry holds eight servers, and a server killed before it could clean up keeps its entry
# until a server of the same name starts: names of our own pool, taken again, give those entries
# back, however many killed runs came before.

ZT_SERVER_PIDS=()

# Runs `COMMAND...` every 0.2 s until it succeeds (true) or a minute has passed (false).
zt_wait_for() {
  local deadline=$((SECONDS + 60))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}

# Starts jackd (dummy driver) under the first name of the pool that no live server of this user
# holds, and waits for it to answer. JACK keeps its sockets in /dev/shm whatever the runtime
# folder: a name of the run's own keeps its clients away from any other JACK server on the
# machine, and theirs from ours. Runs of this user choose their names one at a time (a lock
# file), so that two runs starting together never both take the same name.
zt_start_jackd() {
  local rc=0
  # Descriptor 9 holds the lock; the server is started without it, or it would hold the lock
  # for as long as it runs.
  exec 9>"${TMPDIR:-/tmp}/zt-test-jackd-$(id -u).lock"
  flock -w 120 9 || echo "warning: another run of the tests holds the JACK name lock"
  zt_start_jackd_named || rc=$?
  exec 9>&-
  return "$rc"
}

zt_start_jackd_named() {
  local n log pid
  for n in $(seq 1 16); do
    export JACK_DEFAULT_SERVER="zt-test-$n"
    # A live server of this user holds the name (another run of the tests): try the next.
    if timeout 15 jack_wait -c 2>/dev/null | grep -qx running; then
      continue
    fi
    log="$ZT_RUNTIME/jackd-$n.log"
    # A loaded machine may leave a client unscheduled for seconds: with the default timeout
    # (half a second) the server would drop it for good and its ports would go silent.
    jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -t 10000 -d dummy -r 48000 -p 256 \
      >"$log" 2>&1 9>&- &
    pid=$!
    if zt_jackd_answers "$pid"; then
      ZT_SERVER_PIDS+=("$pid")
      return 0
    fi
    if kill -0 "$pid" 2>/dev/null; then
      echo "error: jackd ($JACK_DEFAULT_SERVER) started but does not answer"
      ZT_SERVER_PIDS+=("$pid")
      sed 's/^/  jackd: /' "$log" | tail -n 20
      return 1
    fi
    wait "$pid" 2>/dev/null || true
    # A server that the check above did not reach (it was still starting) holds the name.
    grep -q "' server already active" "$log" && continue
    echo "error: jackd ($JACK_DEFAULT_SERVER) could not start:"
    grep -v -E '^jackdmp |Copyright|WARRANTY|free software|certain conditions' "$log" |
      tail -n 20 | sed 's/^/  jackd: /'
    if grep -qi "too many servers" "$log"; then
      echo "  The machine's JACK registry has room for eight servers, and all are taken, by"
      echo "  running servers or by killed ones of other names: a server killed before it"
      echo "  cleaned up gives its entry back only to a server of its own name. The entries:"
      tr -c '[:print:]' '\n' </dev/shm/jack-shm-registry 2>/dev/null | grep '^jack-[0-9]*:' |
        sed 's/^/    /'
    fi
    return 1
  done
  echo "error: jackd could not start: every name from zt-test-1 to zt-test-16 is taken"
  return 1
}

# Waits up to a minute for the JACK server of process `pid` to answer (true); false at once
# when that process ends first.
zt_jackd_answers() {
  local deadline=$((SECONDS + 60))
  while kill -0 "$1" 2>/dev/null; do
    # jack_wait can hang on a server that never answers: bound each try from outside too.
    timeout 15 jack_wait -w -t 2 >/dev/null 2>&1 && kill -0 "$1" 2>/dev/null && return 0
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.2
  done
  return 1
}

zt_start_servers() {
  local rc=0
  ZT_RUNTIME=$(mktemp -d /tmp/zt-runtime.XXXXXX)
  chmod 0700 "$ZT_RUNTIME"
  export XDG_RUNTIME_DIR="$ZT_RUNTIME"
  # Tests give programs runtime folders of their own: name the server's socket directly.
  export PULSE_SERVER="unix:$ZT_RUNTIME/pulse/native"
  export JACK_NO_AUDIO_RESERVATION=1
  export JACK_NO_START_SERVER=1
  # Set again once the JACK server has a name; until then no client finds one.
  export JACK_DEFAULT_SERVER="zt-test-none"

  if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit=yes \
      -L "module-native-protocol-unix auth-anonymous=1" \
      -L "module-null-sink sink_name=nullsink rate=48000 sink_properties=device.description=NullSink" \
      >/dev/null 2>&1 || echo "warning: pulseaudio did not start"
    if ! zt_wait_for pactl info; then
      echo "error: pulseaudio does not answer"
      rc=1
    fi
    if [ -f "$XDG_RUNTIME_DIR/pulse/pid" ]; then
      ZT_SERVER_PIDS+=("$(cat "$XDG_RUNTIME_DIR/pulse/pid")")
    fi
    pactl set-default-sink nullsink >/dev/null 2>&1 || true
    # Without a stream already running, the first stream on the null sink stalls for seconds.
    pacat --raw --latency-msec=10 --rate=48000 --channels=2 --format=s16le /dev/zero \
      >/dev/null 2>&1 &
    ZT_SERVER_PIDS+=("$!")
  else
    echo "error: pulseaudio is not installed"
    rc=1
  fi

  if command -v jackd >/dev/null; then
    zt_start_jackd || rc=1
  else
    echo "error: jackd is not installed"
    rc=1
  fi
  sleep 2.5
  return "$rc"
}

zt_stop_servers() {
  local pid
  for pid in "${ZT_SERVER_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  # A JACK server killed outright keeps its entry in the machine's JACK registry, which has room
  # for eight servers and frees an entry only for a server of the same name: give each server up
  # to half a minute to end on its own.
  for pid in "${ZT_SERVER_PIDS[@]}"; do
    for _ in $(seq 1 300); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  done
  ZT_SERVER_PIDS=()
  [ -n "${ZT_RUNTIME:-}" ] && rm -rf "$ZT_RUNTIME"
}
