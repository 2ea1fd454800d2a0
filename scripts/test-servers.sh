# Sourced by scripts/test: starts the audio servers the end-to-end tests use, in a private
# runtime folder, and stops them by PID when the shell exits.
#   zt_start_servers    sets XDG_RUNTIME_DIR, PULSE_SERVER, JACK_DEFAULT_SERVER, starts
#                       pulseaudio, a keep-alive stream and jackd (dummy driver), and waits
#                       up to a minute for each to answer; fails when one does not
#   zt_stop_servers     stops what was started

ZT_SERVER_PIDS=()

# Runs `COMMAND...` every 0.2 s until it succeeds (true) or a minute has passed (false).
zt_wait_for() {
  local deadline=$((SECONDS + 60))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.2
  done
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
  # JACK keeps its sockets in /dev/shm whatever the runtime folder: a server name of this run's
  # own keeps its clients away from any other JACK server on the machine, and theirs from ours.
  export JACK_DEFAULT_SERVER="zt-test-${ZT_RUNTIME##*.}"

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
    # A loaded machine may leave a client unscheduled for seconds: with the default timeout
    # (half a second) the server would drop it for good and its ports would go silent.
    jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -t 10000 -d dummy -r 48000 -p 256 \
      >"$ZT_RUNTIME/jackd.log" 2>&1 &
    ZT_SERVER_PIDS+=("$!")
    # jack_wait can hang on a server that never answers: bound each try from outside too.
    if ! zt_wait_for timeout 15 jack_wait -w -t 5; then
      echo "error: jackd does not answer"
      sed 's/^/  jackd: /' "$ZT_RUNTIME/jackd.log" | tail -n 20
      rc=1
    fi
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
