#!/usr/bin/env bash
# Runs every program's terminal sessions on a pseudo-terminal twice: with the
# Linux build, and with a Windows build under wine, where the program gets a
# real Windows console (wine's console host). Each line is typed as a user
# types it, once the program waits for it; the screens, as tmux renders
# them, are compared, and so are the exit codes; each session's report and
# exit code must also be the expected ones.
#
#   tests/console_sessions.sh LINUX_BUILD WINDOWS_BUILD WINE [ARGS...]
#
# e.g. tests/console_sessions.sh build/default build/windows /usr/lib/wine/wine64
# tests/compare_builds.sh runs it when its runner is wine.
#
# The end-of-input key: where the Windows session types Ctrl-Z then Enter,
# the Linux session types its terminal's end-of-input key, Ctrl-D. The
# console draws its two keys as "^Z" and a line end, the Linux terminal its
# one key as nothing: that drawing is taken out of the Windows screen before
# the screens are compared. Everything else on the screens must be the same.
# With SHOW_SCREENS set, each session's Linux screen is shown.
set -uo pipefail

if [[ $# -lt 3 ]]; then
  sed -n '2,12p' "$0" >&2
  exit 2
fi
linux=$(realpath "$1")
windows=$(realpath "$2")
shift 2
wine=("$@")
export WINEDEBUG=-all
command -v tmux >/dev/null || {
  echo "console sessions: tmux is required (apt-get install tmux)" >&2
  exit 2
}

work=$(mktemp -d)
socket=$work/tmux
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
# Wide enough that no line of a session wraps (the longest typed is 131).
columns=200
rows=50
# Bounds on every wait, so that nothing can hang: a program's start (wine's
# is the slow one) and each later change of the screen.
start_timeout=30
step_timeout=10

# The rendered screen, without the empty rows below the last written one.
screen() {
  tmux_ capture-pane -p -t s |
    awk '{ row[NR] = $0 } NF { last = NR } END { for (i = 1; i <= last; i++) print row[i] }'
}
cursor() { tmux_ display-message -p -t s '#{cursor_x} #{cursor_y}'; }

# Waits until `condition` (a command) holds, polling the screen; false after
# `timeout` seconds.
wait_for() {  # timeout condition...
  local timeout=$1
  shift
  local deadline=$((SECONDS + timeout))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

ended() { [[ -s $work/code ]]; }
# The program waits for a line: the text `$wait_text` is on the screen
# `$wait_count` times, and the cursor stands at the start of a line (the
# input statement has written the line end it owed to the prompt).
waits_for_line() {
  ended && return 0
  local count
  count=$(screen | grep -cF -- "$wait_text")
  [[ $count -ge $wait_count && $(cursor) == "0 "* ]]
}
# The typed line's Enter has been drawn: the cursor is on a later line.
line_drawn() {
  ended && return 0
  local x y
  read -r x y < <(cursor)
  [[ $x -eq 0 && $y -gt $typed_row ]]
}

# Types one line. A line ending in ^Z ends it with the end-of-input key.
type_line() {  # side line
  local side=$1 line=$2
  if [[ $line == *^Z ]]; then
    line=${line%^Z}
    [[ -n $line ]] && tmux_ send-keys -t s -l -- "$line"
    if [[ $side == windows ]]; then
      tmux_ send-keys -t s C-z Enter
    else
      tmux_ send-keys -t s C-d
    fi
    return
  fi
  [[ -n $line ]] && tmux_ send-keys -t s -l -- "$line"
  tmux_ send-keys -t s Enter
}

# Runs one session on one side; leaves the screen in $work/screen.$side and
# the exit code in $work/code.$side. Steps: "@TEXT" waits for the next
# showing of TEXT with the program waiting for a line; any other step is a
# line, typed once the program waits for it (after the previous line's
# Enter, when no @ step comes between).
run_session() {  # side program steps...
  local side=$1 program=$2
  shift 2
  local -a command
  if [[ $side == windows ]]; then
    command=("${wine[@]}" "$windows/programs/$program.exe")
  else
    command=("$linux/programs/$program")
  fi
  rm -f "$work/code"
  # Ctrl-Z must reach the console as a key, not stop the job.
  {
    echo 'stty susp undef'
    printf '%q ' "${command[@]}"
    printf '\necho $? >%q\nexec sleep 600\n' "$work/code"
  } >"$work/run.sh"
  tmux_ new-session -d -s s -x "$columns" -y "$rows" "sh $(printf %q "$work/run.sh")"
  local -A seen=()
  local step timeout=$start_timeout ok=1
  for step in "$@"; do
    if [[ $step == @* ]]; then
      wait_text=${step#@}
      wait_count=$((${seen[$wait_text]:-0} + 1))
      seen[$wait_text]=$wait_count
      wait_for "$timeout" waits_for_line || {
        ok=0
        break
      }
      timeout=$step_timeout
      continue
    fi
    ended && break
    typed_row=$(cursor)
    typed_row=${typed_row#* }
    type_line "$side" "$step"
    wait_for "$step_timeout" line_drawn || {
      ok=0
      break
    }
  done
  if ((ok)) && wait_for "$step_timeout" ended; then
    cat "$work/code" >"$work/code.$side"
  else
    echo "timed out" >"$work/code.$side"
  fi
  screen >"$work/screen.$side"
  tmux_ kill-session -t s
}

sessions=0
failures=0
fail() {  # session what
  failures=$((failures + 1))
  printf 'DIFFERENT %s: %s\n' "$1" "$2"
}

# One session: its name, program, the report it must end with ("-" for
# none), its exit code, and its steps.
session() {  # name program report code steps...
  local name=$1 program=$2 report=$3 code=$4
  shift 4
  sessions=$((sessions + 1))
  run_session linux "$program" "$@"
  run_session windows "$program" "$@"
  # The console's drawing of Ctrl-Z then Enter, which the Linux terminal
  # draws as nothing.
  sed -i -e 's/\^Z$//' -e 'tz' -e 'b' -e ':z' -e 'N' -e 's/\n//' \
    "$work/screen.windows"
  if [[ -n ${SHOW_SCREENS:-} ]]; then
    printf '== %s (linux exit %s, windows exit %s)\n' "$name" \
      "$(cat "$work/code.linux")" "$(cat "$work/code.windows")"
    cat "$work/screen.linux"
  fi
  if ! cmp -s "$work/screen.linux" "$work/screen.windows"; then
    fail "$name" "screens"
    diff "$work/screen.linux" "$work/screen.windows" | head -n 20
  fi
  if ! cmp -s "$work/code.linux" "$work/code.windows"; then
    fail "$name" "exit codes $(cat "$work/code.linux") and $(cat "$work/code.windows")"
  fi
  local side
  for side in linux windows; do
    local shown
    shown=$(grep -o 'run-time error [FM][0-9]*' "$work/screen.$side" |
      tr '\n' ' ')
    if [[ $report == - ]]; then
      [[ -z $shown ]] || fail "$name" "$side shows $shown"
    elif [[ $shown != "run-time error $report " ]]; then
      fail "$name" "$side shows '${shown:-no report}' for $report"
    fi
    [[ $(cat "$work/code.$side") == "$code" ]] ||
      fail "$name" "$side exit code $(cat "$work/code.$side"), not $code"
  done
}

long130=$(printf 'q%.0s' {1..130})
long131=${long130}q

# The README's five sessions.
session readme-najveci najveci - 0 @"Unesi brojeve" "5 1 5"
session readme-sumversus sumversus - 0 @"uneti tri broja" "0.6 3 4.5"
session readme-squareband squareband - 0 @"unesi vrednost za k" "46341"
session readme-letterband letterband - 0 @"uneti jedan karakter" "q"
session readme-rootiter rootiter - 0 \
  @"uneti broj ciji se koren racuna" "2" \
  @"uneti tacnost izracunavanja e" "0.001" @"NE ---- uneti 0" "0"
# Every report a typed line can cause.
session invalid-real najveci F6103 1 @"Unesi brojeve" "abc"
session invalid-integer squareband F6101 1 @"unesi vrednost za k" "abc"
session integer-overflow squareband F6100 1 @"unesi vrednost za k" "2147483648"
session repeat-not-positive najveci F6502 1 @"Unesi brojeve" "0*5"
session multiple-repeat najveci F6503 1 @"Unesi brojeve" "2*3*4"
session line-of-131 letterband F6407 1 @"uneti jedan karakter" "$long131"
session line-of-130 letterband - 0 @"uneti jedan karakter" "$long130"
session ctrl-z-alone najveci F6501 1 @"Unesi brojeve" "^Z"
session ctrl-z-after-values najveci F6501 1 @"Unesi brojeve" "1 2" "^Z"
session ctrl-z-ending-values najveci F6501 1 @"Unesi brojeve" "1 2 3^Z"
# Lines the input statement reads on over.
session empty-lines-first squareband - 0 @"unesi vrednost za k" "" "" "5"
session repeat-across-lines najveci - 0 @"Unesi brojeve" "1" "2*7"
# An arithmetic fault, and the repeat dialogue to STOP.
session math-overflow sumversus M6104 1 @"uneti tri broja" "2e38 2e38 0"
session rootiter-repeat rootiter - 0 \
  @"uneti broj ciji se koren racuna" "2" \
  @"uneti tacnost izracunavanja e" "0.001" @"NE ---- uneti 0" "1" \
  @"uneti tacnost izracunavanja e" "0.1" @"NE ---- uneti 0" "0"

echo "$sessions console sessions compared, $failures differences"
[[ $failures -eq 0 ]]
