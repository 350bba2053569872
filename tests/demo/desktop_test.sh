#!/bin/sh
# The demo program on a display (a private Xvfb): the print commands through the print dialog, Cancel
# in the abort dialog while the main window is disabled, the links opening the local site, and the
# print preview opened by its shortcut and printing.
# Usage: desktop_test.sh BIN_DIR SOURCE_DIR
set -eu
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
work=$(mktemp -d)
demo_pid=""
cleanup() {
  if [ -n "$demo_pid" ]; then
    kill "$demo_pid" 2>/dev/null || true
    wait "$demo_pid" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# Without a display the program cannot show anything: one line that says so and names prnprint, status 2.
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u PRN_HOST "$bin/TVantorellDemo") >"$work/out" 2>&1 || status=$?
if [ "$status" -ne 2 ] || [ "$(wc -l <"$work/out")" -ne 1 ] || ! grep -q "needs a display.*prnprint" "$work/out"; then
  echo "FAIL: without a display: status $status, said: $(cat "$work/out")"
  exit 1
fi

. "$src/tests/support/xvfb.sh"
start_xvfb "$work"

fail() {
  echo "FAIL: $*"
  echo "--- the program's messages:"
  cat "$work/demo.err"
  exit 1
}

# The links go to a recording xdg-open: one line per call, the argument count and the arguments.
mkdir "$work/fakebin" "$work/run"
cat >"$work/fakebin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s' "\$#" >>"$work/xdg-open.log"
printf ' %s' "\$@" >>"$work/xdg-open.log"
printf '\n' >>"$work/xdg-open.log"
SCRIPT
chmod +x "$work/fakebin/xdg-open"
cp "$src/demo/test.bmp" "$work/run/"
cd "$work/run"
PATH="$work/fakebin:$PATH" "$bin/TVantorellDemo" 2>"$work/demo.err" &
demo_pid=$!

find_window() { timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
click() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
press() { xdotool windowfocus --sync "$1" key "$2"; }
# Waits for the n-th line of the program's messages that holds the text.
wait_for_message() {
  i=0
  while [ "$(grep -c -- "$1" "$work/demo.err" || true)" -lt "$2" ]; do
    kill -0 "$demo_pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
    [ $i -ge 600 ] && fail "no \"$1\" (number $2)"
    i=$((i + 1))
    sleep 0.1
  done
}
confirm_print_dialog() {
  dialog=$(find_window '^Print$')
  [ -n "$dialog" ] || fail "no print dialog"
  press "$dialog" Return
}
close_message_box() {
  box=$(find_window '^TVantorellDemo$')
  [ -n "$box" ] || fail "no message box"
  press "$box" Return
  i=0
  while xdotool search --onlyvisible --name '^TVantorellDemo$' >/dev/null 2>&1; do
    [ $i -ge 100 ] && fail "the message box stays after OK"
    i=$((i + 1))
    sleep 0.1
  done
}

main=$(find_window '^TVantorell Form & Image Printer')
[ -n "$main" ] || fail "the main window does not show"

# "Print the image!" (client 8,278, 217 x 25), confirmed in the print dialog.
click "$main" 116 290
confirm_print_dialog
wait_for_message "Printing Completed!" 1
close_message_box
[ -s document.pdf ] || fail "the image job left no document.pdf: $(ls)"
rm -f document.pdf

# "Print this form!" (client 8,242).
click "$main" 116 254
confirm_print_dialog
wait_for_message "Printing Completed!" 2
close_message_box
[ -s document.pdf ] || fail "the form job left no document.pdf: $(ls)"
rm -f document.pdf

# With SleepBlt (a second's pause after every band) the job runs long enough to cancel. While it runs
# the main window is disabled: a click on "Print the image!" must not start or refuse anything.
click "$main" 406 481
click "$main" 116 254
confirm_print_dialog
abort=$(find_window '^Printing')
[ -n "$abort" ] || fail "no abort dialog"
click "$main" 116 290
click "$abort" 85 44
wait_for_message "Printing Aborted!" 1
close_message_box
if grep -q "Already printing" "$work/demo.err"; then fail "the disabled main window took a click"; fi
[ ! -e document.pdf ] || fail "the cancelled job left its output"

# The links: "Go to the TVantorell Homepage!" (client 9,315) and the sales mail link (group box at
# 235,401, label at 6,14 in it) each run xdg-open once with one argument, a page of the local site.
click "$main" 116 327
click "$main" 260 421
i=0
while [ "$(wc -l <"$work/xdg-open.log" 2>/dev/null || echo 0)" -lt 2 ]; do
  [ $i -ge 100 ] && fail "xdg-open was not run twice: $(cat "$work/xdg-open.log" 2>/dev/null)"
  i=$((i + 1))
  sleep 0.1
done
home=$(sed -n 1p "$work/xdg-open.log")
mail=$(sed -n 2p "$work/xdg-open.log")
case "$home" in
  "1 file://"*/TVantorellDemo-site/tvantorell/index.htm) ;;
  *) fail "home page link opened: $home" ;;
esac
page=${home#1 file://}
[ -s "$page" ] || fail "the local home page $page is missing"
case "$mail" in
  "1 file://"*/TVantorellDemo-site/cgi-bin/emg.cgi\?WebRet=file://*/tvantorell/index.htm\&EmTo=sales\&GetForm=TRUE) ;;
  *) fail "sales link opened: $mail" ;;
esac

# The image job's preview (Ctrl+Shift+I) opens in a window of its own; Ctrl+P in it prints through the
# print dialog as the button does, and Escape closes it.
press "$main" ctrl+shift+i
preview=$(find_window '^Print Preview - Image$')
[ -n "$preview" ] || fail "Ctrl+Shift+I opened no preview"
press "$preview" ctrl+p
confirm_print_dialog
wait_for_message "Printing Completed!" 3
close_message_box
[ -s document.pdf ] || fail "printing from the preview left no document.pdf: $(ls)"
# The window goes while xdotool may still ask about it: its error is no failure, the wait below is
# the check.
press "$preview" Escape || true
i=0
while xdotool search --onlyvisible --name '^Print Preview' >/dev/null 2>&1; do
  [ $i -ge 100 ] && fail "Escape leaves the preview open"
  i=$((i + 1))
  sleep 0.1
done
echo "PASS"
