#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the editor in a tmux pane, as a user at a terminal would, and checks what the pane shows
# and that the terminal is handed back in its normal state.
#   e2e_tmux.sh <krombix binary> <case> [tone analysis tool]
#   case: frame | small_terminal | resize | indexed_colours | direct_term | terminfo_rgb | suspend
#         | sigterm | sighup | sigsegv | break | typed_names | endless_files | library_chatter
#         | save_sigterm | save_sighup | save_sigint | save_sigquit | save_in_place_sigterm
#         | file_size_limit | stop_and_fg | few_descriptors | closed_stdout | tones
#         | tones_over_ssh
# Exit status 77 means skipped (tmux or perl missing).
set -u

binary=${1:?binary}
case_name=${2:?case}
analysis_tool=${3:-}  # the window tests' tone analysis, for the tone cases

command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
command -v perl >/dev/null 2>&1 || { echo "perl not installed: skipped"; exit 77; }
[ -x "$binary" ] || { echo "no binary at $binary"; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")  # the pane starts elsewhere

unset TMUX  # our own server, even when run from inside tmux
# tmux and perl read the pane as UTF-8 only in a UTF-8 locale; CI may have none set.
export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/krombix-e2e.XXXXXX")
socket="krombix-e2e-$case_name-$$"
failures=0
colour_term="COLORTERM=truecolor"
extra_unset=""
term=xterm-256color
extra_environment=""
limits=true         # ulimit settings for the editor alone
error_redirect=true # where the editor's standard error goes, when not to the pane

tmx() { tmux -f /dev/null -L "$socket" "$@"; }
cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The editor in a pane of the given size, in the empty folder $work/files. The pane records the
# editor's process id, then its exit status and the terminal settings it left behind. With job control, an interactive shell
# starts it (a stop needs one: without it the process group is orphaned and the kernel ignores
# stops); readline is off so that the shell leaves the terminal settings alone meanwhile.
start_editor() {
    local columns=$1 rows=$2 job_control=${3:-}
    mkdir -p "$work/files"
    cat >"$work/run.sh" <<RUN
ulimit -c 0
cd "$work/files"
sh -c 'echo \$\$ > "$work/pid"; $error_redirect; $limits; exec "\$0"' "$binary"
status=\$?
stty -a > "$work/stty" 2>&1
echo \$status > "$work/status.tmp" && mv "$work/status.tmp" "$work/status"
exec sleep 600
RUN
    local environment="env -u DISPLAY -u WAYLAND_DISPLAY -u COLORTERM -u SSH_CONNECTION -u SSH_TTY"
    environment="$environment -u TERMINFO -u TERMINFO_DIRS $extra_unset TERM=$term $colour_term $extra_environment"
    if [ -n "$job_control" ]; then
        tmx new-session -d -s e2e -x "$columns" -y "$rows" \
            "$environment PS1='$ ' bash --norc --noprofile --noediting -i"
        tmx send-keys -t e2e "sh $work/run.sh" Enter
    else
        tmx new-session -d -s e2e -x "$columns" -y "$rows" "$environment sh $work/run.sh"
    fi
    tmx set-option -t e2e status off >/dev/null
    tmx resize-window -t e2e -x "$columns" -y "$rows" >/dev/null 2>&1
}

screen_text() { tmx capture-pane -p -t e2e; }
screen_colours() { tmx capture-pane -p -e -t e2e; }

# Row r (from 1) of the pane, as text.
row_text() { screen_text | sed -n "${1}p"; }

# The characters of row r from column c (from 1), n of them.
cells_at() {
    row_text "$1" | perl -CSD -ne "print substr(\$_, $2 - 1, $3)"
}

wait_until() {
    local description=$1
    shift
    local tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ]; then
            fail "timed out waiting for $description"
            screen_text | sed 's/^/    | /'
            return 1
        fi
        sleep 0.1
    done
}

screen_contains() { screen_text | grep -qF -- "$1"; }
cells_equal() { [ "$(cells_at "$1" "$2" "${#3}")" = "$3" ]; }
editor_ended() { [ -f "$work/status" ]; }

expect_cells() {
    local row=$1 column=$2 expected=$3
    local actual
    actual=$(cells_at "$row" "$column" "${#expected}")
    [ "$actual" = "$expected" ] || fail "row $row column $column: expected '$expected', got '$actual'"
}

# A colour escape that tmux reports for some cell of the row. Blanks are left out of both:
# tmux may name a colour at a blank before the text when the blank kept it from earlier.
expect_colour_in_row() {
    local row=$1 pattern=$2 description=$3
    screen_colours | sed -n "${row}p" | tr -d ' ' | grep -qF -- "$(printf '%s' "$pattern" | tr -d ' ')" ||
        fail "row $row lacks $description"
}

# The exact colour escape and the blanks after it, as tmux reports the row.
expect_background_run() {
    local row=$1 pattern=$2 description=$3
    screen_colours | sed -n "${row}p" | grep -qF -- "$pattern" || fail "row $row lacks $description"
}

expect_status() {
    wait_until "the editor to end" editor_ended || return
    local status
    status=$(cat "$work/status")
    [ "$status" = "$1" ] || fail "exit status $status, expected $1"
}

expect_terminal_restored() {
    local alternate
    alternate=$(tmx display-message -p -t e2e '#{alternate_on}')
    [ "$alternate" = "0" ] || fail "still in the alternate screen"
    local setting missing=""
    for setting in icanon echo isig icrnl opost; do
        grep -qE "(^|[[:space:]])$setting([[:space:]]|$)" "$work/stty" || missing="$missing $setting"
    done
    [ -z "$missing" ] || fail "terminal left without$missing: $(tr '\n' ' ' <"$work/stty")"
    tmx display-message -p -t e2e '#{cursor_flag}' | grep -q 1 || fail "cursor left hidden"
}

wait_for_frame() {
    wait_until "the frame" screen_contains "RAY TRACE INFO"
}

# The editor asleep in its wait for a key, all that start-up does done.
editor_waits() { [ "$(sed 's/.*) //' "/proc/$(cat "$work/pid")/stat" | cut -d' ' -f1)" = S ]; }

# The settings of terminal $1, saved for expect_terminal_restored, are the cooked ones again.
settings_given_back() {
    stty -a -F "$1" >"$work/stty" 2>&1 || return 1
    local setting
    for setting in icanon echo isig icrnl opost; do
        grep -qE "(^|[[:space:]])$setting([[:space:]]|$)" "$work/stty" || return 1
    done
}

case_frame() {
    start_editor 80 30
    wait_for_frame || return
    expect_cells 1 1 "┌───────────────┬"
    expect_cells 4 19 "RED  :"
    expect_cells 14 12 "RED"
    expect_colour_in_row 14 $'\e[38;2;85;85;255mRED' "the highlighted RED in attribute 9"
    expect_colour_in_row 1 $'\e[38;2;255;255;255m' "the frame in attribute 15"
    screen_colours | grep -q $'\e\\[48;2;[^m]*[1-9]' && fail "a background other than black at start"

    tmx send-keys -t e2e Up
    wait_until "red stepped to 1" cells_equal 4 27 " 1 " || return
    expect_cells 4 27 " 1 "
    expect_cells 10 56 " 4  0  0 "
    expect_cells 10 27 " 1 "
    expect_colour_in_row 4 $'\e[38;2;85;255;85m1' "the value 1 in attribute 10"
    local window=$'\e[48;2;4;0;0m               '
    local row
    for row in 2 3 4 5 6 7 8; do expect_background_run "$row" "$window" "the colour window (4,0,0)"; done

    tmx send-keys -t e2e Right
    wait_until "the menu to move to green" cells_equal 14 17 "GREEN" || return
    expect_cells 14 12 "red"
    expect_colour_in_row 14 $'\e[38;2;85;85;255mGREEN' "the highlighted GREEN"

    tmx send-keys -t e2e Escape
    expect_status 0
    expect_terminal_restored
    [ -z "$(screen_text | tr -d ' \n')" ] || fail "the normal screen is not left empty"
}

case_small_terminal() {
    start_editor 80 24
    expect_status 0
    local expected=(
        "This program must be able to bring up"
        "screen mode 12 hex VGA 640 X 480 X 16"
        "It was unable to do so. the reasons for"
        "this may be one of the following:"
        "VGA card not installed,"
        "VGA card does not support this mode,"
        "or not enough memory."
        ""
        "Thank you for trying KROMBIX!"
    )
    local index
    for index in "${!expected[@]}"; do
        local actual
        actual=$(row_text $((index + 1)) | sed 's/ *$//')
        [ "$actual" = "${expected[$index]}" ] ||
            fail "line $((index + 1)): expected '${expected[$index]}', got '$actual'"
    done
    expect_terminal_restored
}

# The signal ends the editor as it asks (128 + its number as the shell reports it), after the
# terminal has been handed back.
end_by_signal() {
    local signal=$1 status=$2
    start_editor 80 30
    wait_for_frame || return
    kill -"$signal" "$(cat "$work/pid")"
    expect_status "$status"
    expect_terminal_restored
}

case_sigterm() { end_by_signal TERM 143; }
case_sighup() { end_by_signal HUP 129; }

# A crash: with a sanitizer's handler before it the status is the sanitizer's, so only its
# being a failure is checked.
case_sigsegv() {
    start_editor 80 30
    wait_for_frame || return
    kill -SEGV "$(cat "$work/pid")"
    wait_until "the editor to end" editor_ended || return
    [ "$(cat "$work/status")" != 0 ] || fail "a crash ended with status 0"
    expect_terminal_restored
}

alternate_screen_is() { [ "$(tmx display-message -p -t e2e '#{alternate_on}')" = "$1" ]; }

# Stopped, the editor lends the terminal back in its normal state, its title included; continued,
# it takes it again and draws the whole screen anew. A stop needs a shell with job control (without one the
# process group is orphaned and the kernel ignores stops); readline is off so that the shell
# leaves the terminal settings alone while it waits.
case_suspend() {
    colour_term=""
    start_editor 80 30 with_job_control
    wait_for_frame || return
    wait_until "the title to say the colours are approximated" title_says_approximated || return
    local tty
    tty=$(tmx display-message -p -t e2e '#{pane_tty}')
    kill -TSTP "$(cat "$work/pid")"
    wait_until "the normal screen while stopped" alternate_screen_is 0 || return
    wait_until "the terminal settings given back while stopped" settings_given_back "$tty" || return
    expect_terminal_restored
    kill -CONT "$(cat "$work/pid")"
    wait_until "the full screen again" alternate_screen_is 1 || return
    wait_for_frame || return
    expect_cells 19 1 "└─"
    title_says_approximated || fail "the title was not set again: $(pane_title)"
    tmx send-keys -t e2e Escape
    expect_status 0
    expect_terminal_restored
    title_says_approximated && fail "the title was not given back: $(pane_title)"
}

pane_title() { tmx display-message -p -t e2e '#{pane_title}'; }
title_says_approximated() { pane_title | grep -q "colours approximated"; }

# Nothing announces 24-bit colour and tmux does not report the SGR state: the nearest of the
# 256 colours, and a title that says so, until the end.
case_indexed_colours() {
    colour_term=""
    start_editor 80 30
    wait_for_frame || return
    expect_colour_in_row 14 $'\e[38;5;63mRED' "RED in the 256-colour form of attribute 9"
    expect_colour_in_row 1 $'\e[38;5;231m' "the frame in the 256-colour form of attribute 15"
    wait_until "the title to say the colours are approximated" title_says_approximated || return
    tmx send-keys -t e2e Escape
    expect_status 0
    expect_terminal_restored
    title_says_approximated && fail "the title was not given back: $(pane_title)"
}

# TERM names a direct-colour entry, or its terminfo entry (here a user's own) has RGB.
expect_direct_colour_without_colorterm() {
    colour_term=""
    start_editor 80 30
    wait_for_frame || return
    expect_colour_in_row 14 $'\e[38;2;85;85;255mRED' "RED in 24-bit colour"
    title_says_approximated && fail "the title says approximated"
    tmx send-keys -t e2e Escape
    expect_status 0
}

case_direct_term() {
    term=xterm-direct
    expect_direct_colour_without_colorterm
}

case_terminfo_rgb() {
    command -v tic >/dev/null 2>&1 || { echo "tic not installed: skipped"; exit 77; }
    printf 'krombix-rgb|test entry with RGB,\n\tam, colors#256, RGB,\n' >"$work/entry.src"
    tic -x -o "$work/terminfo" "$work/entry.src" 2>/dev/null || { fail "tic failed"; return; }
    term=krombix-rgb
    extra_environment="TERMINFO=$work/terminfo"
    expect_direct_colour_without_colorterm
}

case_break() {
    start_editor 80 30
    wait_for_frame || return
    local step
    for step in 1 2 3 4 5; do tmx send-keys -t e2e Right; done
    wait_until "ray# to be highlighted" cells_equal 14 41 "RAY#" || return
    local before
    before=$(row_text 16)
    tmx send-keys -t e2e Enter
    wait_until "the ray-trace question" eval '[ "$(row_text 16)" != "$before" ]' || return
    tmx send-keys -t e2e 0 . 5 C-c
    expect_status 0
    expect_terminal_restored
    screen_contains "*Break*" || fail "no *Break* on the normal screen"
}

# While the pane is too small, what changes beyond its edge cannot be drawn; once it grows back,
# the whole screen must be drawn again.
case_resize() {
    start_editor 80 30
    wait_for_frame || return
    local tty
    tty=$(tmx display-message -p -t e2e '#{pane_tty}')
    tmx resize-window -t e2e -x 60 -y 20
    # The editor hears of the new size (SIGWINCH) as the terminal takes it, before any key after.
    wait_until "the editor's terminal to shrink" eval '[ "$(stty size -F "$tty")" = "20 60" ]' || return
    tmx send-keys -t e2e Up
    wait_until "red stepped to 1" cells_equal 4 27 " 1 " || return
    tmx resize-window -t e2e -x 80 -y 30
    wait_until "the fraction beyond the old edge" cells_equal 4 56 " 1.587302E-02 " || return
    expect_cells 1 76 "┐"
    expect_cells 19 1 "└─"
    tmx send-keys -t e2e Escape
    expect_status 0
    expect_terminal_restored
}

# Menu moves to the right, Enter, and the answer typed as it stands (UTF-8 included), then Enter.
type_file_name() {
    local moves=$1 answer=$2 step
    for ((step = 0; step < moves; step++)); do tmx send-keys -t e2e Right; done
    tmx send-keys -t e2e Enter
    wait_until "the file name question" screen_contains "name of MAP file" || return
    tmx send-keys -t e2e -l "$answer"
}

run_file_command() {
    type_file_name "$@" || return
    tmx send-keys -t e2e Enter
}

# Answers the failure message with a key; the menu is back at RED afterwards.
dismiss_failure() {
    local message=$1 moves_back=$2 step
    wait_until "$message" screen_contains "$message" || return
    tmx send-keys -t e2e x
    wait_until "the message to go" eval '! screen_contains "$message"' || return
    for ((step = 0; step < moves_back; step++)); do tmx send-keys -t e2e Left; done
    wait_until "RED highlighted again" cells_equal 14 12 "RED"
}

folder_listing() { (cd "$work/files" && ls -A); }

# A character that code page 437 cannot hold is typed as '?', so the name is refused as a
# wildcard. Were it dropped, the user would lose ab.map to a save meant for another name, and a
# save to 日本.map would write a hidden .map.
case_typed_names() {
    start_editor 80 30
    printf '1 2 3\r\n' >"$work/files/ab.map"
    wait_for_frame || return
    local save_failure="UNABLE TO WRITE FILE TO DISK - HIT ANY KEY"
    local load_failure="UNABLE TO READ FILE FROM DISK - HIT ANY KEY"

    type_file_name 7 "ab€.map" || return
    wait_until "the typed name" cells_equal 16 32 "ab?.map" || return
    tmx send-keys -t e2e Enter
    dismiss_failure "$save_failure" 7 || return
    type_file_name 7 "日本.map" || return
    wait_until "the typed name" cells_equal 16 32 "??.map" || return
    tmx send-keys -t e2e Enter
    dismiss_failure "$save_failure" 7 || return
    run_file_command 6 "ab€.map" || return
    dismiss_failure "$load_failure" 6 || return
    expect_cells 4 27 " 0 "
    [ "$(folder_listing)" = "ab.map" ] || fail "the folder holds: $(folder_listing | tr '\n' ' ')"
    [ "$(cat "$work/files/ab.map")" = $'1 2 3\r' ] || fail "ab.map was changed"

    # In ray#, the mark ends the number: 1€5 is 1, accepted, not 15, refused.
    local step
    for step in 1 2 3 4 5; do tmx send-keys -t e2e Right; done
    wait_until "ray# to be highlighted" cells_equal 14 41 "RAY#" || return
    tmx send-keys -t e2e Enter
    wait_until "the red question" screen_contains "ray trace RED value?" || return
    tmx send-keys -t e2e -l "1€5"
    tmx send-keys -t e2e Enter
    wait_until "the green question" screen_contains "ray trace GREEN value?" || return
    tmx send-keys -t e2e 0 Enter
    wait_until "the blue question" screen_contains "ray trace BLUE value?" || return
    tmx send-keys -t e2e 0 Enter
    wait_until "red at 63" cells_equal 4 27 " 63 " || return
    tmx send-keys -t e2e Escape
    expect_status 0
}

# Bytes the editor has read from files and the terminal so far.
bytes_read() { awk '/^rchar:/ { print $2 }' "/proc/$(cat "$work/pid")/io"; }

# A file of NULs with no end in sight fails at once; a line of 32,767 blanks before its
# numbers loads them whole (it used to be cut to its blanks, losing the entry).
case_endless_files() {
    start_editor 80 30
    truncate -s 2G "$work/files/nuls.map"
    {
        printf '%32767s10 20 30\r\n' ''
        for ((entry = 1; entry < 256; entry++)); do printf '0 0 0\r\n'; done
    } >"$work/files/blanks.map"
    wait_for_frame || return
    local load_failure="UNABLE TO READ FILE FROM DISK - HIT ANY KEY"
    local most=$((64 * 1024 * 1024))

    run_file_command 6 "nuls.map" || return
    wait_until "the read failure" screen_contains "$load_failure" || return
    [ "$(bytes_read)" -lt "$most" ] || fail "read $(bytes_read) bytes of a file of NULs"
    dismiss_failure "$load_failure" 6 || return
    run_file_command 6 "/proc/self/pagemap" || return
    wait_until "the read failure" screen_contains "$load_failure" || return
    [ "$(bytes_read)" -lt $((2 * most)) ] || fail "read $(bytes_read) bytes of pagemap"
    dismiss_failure "$load_failure" 6 || return

    run_file_command 6 "blanks.map" || return
    wait_until "the palette name" screen_contains "BLANKS.MAP" || return
    expect_cells 10 56 " 10  20  30 "
    run_file_command 1 "out.map" || return  # PSAVE is next to PLOAD
    # The name shows once the tones have sounded and the file is closed.
    wait_until "the save to end" screen_contains "OUT.MAP" || return
    [ "$(head -n 1 "$work/files/out.map")" = $'10 20 30\r' ] ||
        fail "entry 0 saved as '$(head -n 1 "$work/files/out.map")'"
    tmx send-keys -t e2e Escape
    expect_status 0
}

# With a display that names no server the window cannot open and the terminal is used; what
# the libraries said on trying must not be left on the user's terminal.
case_library_chatter() {
    local display=90
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    extra_unset="-u XDG_RUNTIME_DIR"
    extra_environment="DISPLAY=:$display"
    start_editor 80 30
    wait_for_frame || return
    tmx send-keys -t e2e Escape
    expect_status 0
    [ -z "$(screen_text | tr -d ' \n')" ] ||
        fail "left on the terminal: $(screen_text | tr -s ' \n' ' ')"
}

# A save's 256 lines are written at once, then nine tones of a tick each sound before the file
# is closed. A signal in those tones must not lose the save: the user would lose the palette
# just saved and, writing in place, the old one too.
old_palette() { for _ in $(seq 256); do printf '1 2 3\r\n'; done; }
new_palette() { for _ in $(seq 256); do printf '0 0 0\r\n'; done; }

# Whether the editor has the file open: in place there is no new file to see.
editor_has_open() { ls -l "/proc/$(cat "$work/pid")/fd" 2>/dev/null | grep -qF -- "$1"; }
new_file_beside() { ls -a "$1" | grep -q '^\.krombix-.*\.tmp$'; }

# save_signal <signal> <status> [in_place]: in place, the editor runs as nobody in a folder
# that nobody may not write, on a file that nobody owns.
save_signal() {
    local signal=$1 status=$2 in_place=${3:-}
    local folder="$work/maps" target="$work/maps/saved.map"
    mkdir "$folder"
    old_palette >"$target"
    chmod 0640 "$target"
    if [ -n "$in_place" ]; then
        [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1 || { echo "needs root and setpriv: skipped"; exit 77; }
        chmod 0755 "$work" "$folder"
        chown nobody "$target"
        binary_as_nobody="$work/as-nobody.sh"
        printf '#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups "%s"\n' "$binary" >"$binary_as_nobody"
        chmod 0755 "$binary_as_nobody"
        binary=$binary_as_nobody
    fi
    local owner_before
    owner_before=$(stat -c '%u:%g %a %i' "$target")
    start_editor 80 30
    wait_for_frame || return
    local step
    for step in 1 2 3 4 5 6 7; do tmx send-keys -t e2e Right; done
    wait_until "psave to be highlighted" cells_equal 14 54 "PSAVE" || return
    tmx send-keys -t e2e Enter
    wait_until "the file name question" screen_contains "name of MAP file to save as?" || return
    tmx send-keys -t e2e -l "../maps/saved.map"  # from $work/files, the same length everywhere
    tmx send-keys -t e2e Enter
    if [ -n "$in_place" ]; then
        wait_until "the save to open its file" editor_has_open "$target" || return
    else
        wait_until "the new file beside the target" new_file_beside "$folder" || return
    fi
    kill -"$signal" "$(cat "$work/pid")"
    expect_status "$status"
    expect_terminal_restored
    cmp -s "$target" <(new_palette) || fail "the saved file holds $(wc -c <"$target") bytes, not the new palette"
    local owner_after
    owner_after=$(stat -c '%u:%g %a %i' "$target")
    if [ -n "$in_place" ]; then
        [ "$owner_after" = "$owner_before" ] || fail "owner, mode or file changed: $owner_before -> $owner_after"
    else
        [ "${owner_after% *}" = "${owner_before% *}" ] || fail "owner or mode changed: $owner_before -> $owner_after"
    fi
    [ "$(ls -A "$folder")" = "saved.map" ] || fail "the folder holds: $(ls -A "$folder" | tr '\n' ' ')"
}

case_save_sigterm() { save_signal TERM 143; }
case_save_sighup() { save_signal HUP 129; }
case_save_sigint() { save_signal INT 130; }
case_save_sigquit() { save_signal QUIT 131; }
case_save_in_place_sigterm() { save_signal TERM 143 in_place; }


# Under a file-size limit below a palette's 1,792 bytes, a save fails as on a full disk: the old
# file is kept, no new file is left beside it, and the editor goes on.
case_file_size_limit() {
    limits="ulimit -f 1"
    start_editor 80 30
    old_palette >"$work/files/saved.map"
    wait_for_frame || return
    run_file_command 7 "saved.map" || return
    dismiss_failure "UNABLE TO WRITE FILE TO DISK - HIT ANY KEY" 7 || return
    cmp -s "$work/files/saved.map" <(old_palette) || fail "the old file was changed"
    [ "$(folder_listing)" = "saved.map" ] || fail "the folder holds: $(folder_listing | tr '\n' ' ')"
    tmx send-keys -t e2e Up
    wait_until "red stepped to 1" cells_equal 4 27 " 1 " || return
    tmx send-keys -t e2e Escape
    expect_status 0
    expect_terminal_restored
}

terminal_is_raw() {
    stty -a -F "$1" | grep -qE '(^|[[:space:]])-icanon([[:space:]]|$)' &&
        stty -a -F "$1" | grep -qE '(^|[[:space:]])-echo([[:space:]]|$)'
}

# Stopped by SIGSTOP, which cannot be caught, the editor cannot hand the terminal back, and the
# shell takes it for itself in its own settings. Continued by fg, the editor takes it back
# whole: raw mode (a key acts without Enter), the alternate screen, the whole screen drawn
# again, and the title set once more without being pushed twice. The whole job is stopped so
# that the shell sees the stop, as it does when the editor is its own child.
case_stop_and_fg() {
    colour_term=""
    start_editor 80 30 with_job_control
    wait_for_frame || return
    wait_until "the title to say the colours are approximated" title_says_approximated || return
    local tty job
    tty=$(tmx display-message -p -t e2e '#{pane_tty}')
    job=$(sed 's/.*) //' "/proc/$(cat "$work/pid")/stat" | cut -d ' ' -f 3)  # its process group
    kill -STOP -- "-$job"
    wait_until "the shell to report the stop" screen_contains "Stopped" || return
    wait_until "the shell's own settings" eval '! terminal_is_raw "$tty"' || return
    tmx send-keys -t e2e "fg" Enter
    wait_until "the whole screen drawn again" cells_equal 1 1 "┌───" || return
    wait_for_frame || return
    terminal_is_raw "$tty" || fail "the terminal is not in raw mode again: $(stty -a -F "$tty" | tr '\n' ' ')"
    alternate_screen_is 1 || fail "not in the alternate screen again"
    tmx send-keys -t e2e Up
    wait_until "red stepped to 1 without Enter" cells_equal 4 27 " 1 " || return
    tmx send-keys -t e2e Escape
    expect_status 0
    expect_terminal_restored
    title_says_approximated && fail "the title was not given back: $(pane_title)"
}

# With too few descriptors for what the editor needs to give the terminal back on a signal (the
# two wake pipes, beside the standard streams and the kept standard error), it says so on
# standard error and ends without touching the terminal; with just enough, SIGTERM ends it
# through its end steps.
case_few_descriptors() {
    local limit
    error_redirect="exec 2>$work/errors"
    for limit in 5 6 7; do
        limits="ulimit -n $limit"
        rm -f "$work/status" "$work/errors"
        start_editor 80 30
        expect_status 1
        grep -q "Too many open files" "$work/errors" ||
            fail "ulimit -n $limit: standard error holds '$(cat "$work/errors")'"
        grep -qE '(^|[[:space:]])icanon([[:space:]]|$)' "$work/stty" ||
            fail "ulimit -n $limit: the terminal was left in raw mode"
        [ -z "$(screen_text | tr -d ' \n')" ] || fail "ulimit -n $limit: the pane shows $(screen_text | tr -s ' \n' ' ')"
        tmx kill-server >/dev/null 2>&1
    done
    # The sanitizers need descriptors of their own for their checks.
    limits="ulimit -n 8"
    grep -q __asan_init "$binary" && limits="ulimit -n 16"
    rm -f "$work/status"
    start_editor 80 30
    wait_for_frame || return
    kill -TERM "$(cat "$work/pid")"
    expect_status 143
    expect_terminal_restored
}

# Started on a terminal with standard output closed, the editor has no terminal to draw on: as
# with no display at all, it leaves the terminal alone and ends with status 0.
case_closed_stdout() {
    error_redirect="exec >&-"
    start_editor 80 30
    expect_status 0
    grep -qE '(^|[[:space:]])icanon([[:space:]]|$)' "$work/stty" || fail "the terminal was left in raw mode"
    [ -z "$(screen_text | tr -d ' \n')" ] || fail "the pane shows $(screen_text | tr -s ' \n' ' ')"
}

sdl_mapped() { grep -q libSDL2 "/proc/$(cat "$work/pid")/maps"; }

# psave, a file name, Enter: the nine success tones.
save_a_palette() {
    local step
    for step in 1 2 3 4 5 6 7; do tmx send-keys -t e2e Right; done
    wait_until "psave to be highlighted" cells_equal 14 54 "PSAVE" || return
    tmx send-keys -t e2e Enter
    wait_until "the file name question" screen_contains "name of MAP file" || return
    tmx send-keys -t e2e -l "tones.map"
    tmx send-keys -t e2e Enter
    wait_until "the saved file" test -s "$work/files/tones.map" || return
    # The name shows once the nine tones have been started and the file is closed; the last
    # one plays out as the editor ends.
    wait_until "the save to end" screen_contains "TONES.MAP" || return
}

# A local terminal plays the tones on the audio device (SDL's disk driver, which writes what it
# plays to a file), loading SDL only then; nothing of the audio libraries reaches the screen.
case_tones() {
    [ -x "$analysis_tool" ] || { echo "no tone analysis tool: skipped"; exit 77; }
    extra_environment="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw"
    start_editor 80 30
    wait_for_frame || return
    wait_until "the editor to wait for a key" editor_waits || return
    sdl_mapped && fail "SDL is mapped before any tone"
    save_a_palette || return
    sdl_mapped || fail "SDL was not loaded for the tones"
    screen_contains "SDL" && fail "SDL wrote on the screen"
    tmx send-keys -t e2e Escape
    expect_status 0
    expect_terminal_restored
    [ -s "$work/audio.raw" ] || { fail "the disk audio driver wrote nothing"; return; }
    "$analysis_tool" "$work/audio.raw" 48000 >/dev/null || fail "the success tones are not in the audio"
}

# Over SSH the speakers are not the user's: no device is opened, and SDL is never loaded.
case_tones_over_ssh() {
    extra_environment="SSH_CONNECTION=192.0.2.1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw"
    start_editor 80 30
    wait_for_frame || return
    save_a_palette || return
    sdl_mapped && fail "SDL was loaded over SSH"
    [ -e "$work/audio.raw" ] && fail "an audio device was opened over SSH"
    tmx send-keys -t e2e Escape
    expect_status 0
}


case "$case_name" in
    frame | small_terminal | resize | indexed_colours | direct_term | terminfo_rgb | suspend \
        | sigterm | sighup | sigsegv | break | typed_names | endless_files | library_chatter \
        | save_sigterm | save_sighup | save_sigint | save_sigquit | save_in_place_sigterm \
        | file_size_limit | stop_and_fg | few_descriptors | closed_stdout | tones | tones_over_ssh)
        "case_$case_name"
        ;;
    *) echo "unknown case $case_name"; exit 2 ;;
esac

if [ $failures -gt 0 ]; then
    echo "$case_name: $failures failure(s)"
    exit 1
fi
echo "$case_name: passed"
