# Shell helpers of the tests that run on a display: a private Xvfb on a free display number, stopped
# when the test ends. Source it, then call start_xvfb WORKDIR; it exports DISPLAY, or exits with 77
# (the test is skipped) and says why when no X server can start here.

start_xvfb() {
  xvfb_work=$1
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is not installed (scripts/install-deps installs it)"
    exit 77
  fi
  if ! command -v xdotool >/dev/null 2>&1; then
    echo "SKIP: xdotool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
  # -displayfd: the server picks a free display number and writes it to the descriptor.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_work/display-number" \
    >"$xvfb_work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  n=0
  while [ ! -s "$xvfb_work/display-number" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ $n -ge 200 ]; then
      echo "SKIP: Xvfb cannot start here: $(tail -n 3 "$xvfb_work/xvfb.log" | tr '\n' ' ')"
      exit 77
    fi
    n=$((n + 1))
    sleep 0.05
  done
  DISPLAY=":$(head -n 1 "$xvfb_work/display-number")"
  export DISPLAY
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
