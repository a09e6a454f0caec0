# The built development server for the scripts that walk the app against it; sourced, not run.
# Without --port the server takes the developer-machine port of the build settings, the one the
# app's "Developer machine" environment connects to.
#   start_devserver BIN LOG ARGUMENT...  starts BIN/velkaro-devserver with the arguments, its
#                                        output in LOG, and waits until it listens; exits with 1
#                                        and the log's end when it does not within 60 s
#   stop_devserver                       ends the server started, only it, by its pid
# A script that starts one puts stop_devserver in its EXIT trap.

devserver_pid=""
devserver_log=""

stop_devserver() {
  if [ -n "$devserver_pid" ] && kill -0 "$devserver_pid" 2>/dev/null; then
    kill -TERM "$devserver_pid"
    wait "$devserver_pid" 2>/dev/null || true
  fi
  devserver_pid=""
}

devserver_log_tail() {
  echo "The development server's log ($devserver_log) ends with:" >&2
  tail -n 20 "$devserver_log" >&2 || true
}

start_devserver() {
  local bin=$1
  devserver_log=$2
  shift 2
  "$bin/velkaro-devserver" "$@" >"$devserver_log" 2>&1 &
  devserver_pid=$!
  # A large data set takes a few seconds to generate.
  for _ in $(seq 600); do
    grep -q '^url ' "$devserver_log" && return 0
    kill -0 "$devserver_pid" 2>/dev/null || break
    sleep 0.1
  done
  if grep -q 'is taken' "$devserver_log"; then
    echo "The development server cannot listen: its port, the developer-machine port of the" \
      "build setting VELKARO_API_HOST_DEVELOPER_MACHINE, is taken." >&2
  elif ! kill -0 "$devserver_pid" 2>/dev/null; then
    echo "The development server ended before it listened." >&2
  else
    echo "The development server did not report that it listens within 60 s." >&2
  fi
  devserver_log_tail
  exit 1
}
