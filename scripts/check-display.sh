#!/usr/bin/env bash
# Whether the program will find a display to open its windows on, tried as far as a shell can
# before anything is installed: with bash, coreutils and perl (perl-base is on every Debian system).
# Prints the line the program itself would print and exits with 1 when no display can be used;
# exits with 0, silently, otherwise.
#
# What it tries, in the program's order (QT_QPA_PLATFORM's entries when it is set, else the X11
# display of DISPLAY and then the Wayland display of WAYLAND_DISPLAY):
# - a local X11 display (":0", "unix:0.0"): connects to its socket, /tmp/.X11-unix/X<n> (and the
#   abstract socket of that name that X servers on Linux also listen on);
# - an X11 display on a host ("localhost:10.0", as ssh -X sets it): connects to its TCP port 6000 + n;
# - a Wayland display: connects to its socket, and looks for Qt's Wayland plugin;
# - any other platform of QT_QPA_PLATFORM (offscreen, vnc...) needs no display server.
# What only the program can tell: whether an X server that answers lets this user in (its
# authorization), and any display name of another form.
set -uo pipefail

# Connects to the Unix socket $1 (with a second argument, to the abstract socket of that name);
# prints nothing when something listens there, else why not. Without perl only the socket file
# itself can be looked at.
unix_connect() {
  if command -v perl >/dev/null 2>&1; then
    perl -e 'use Socket;
      my $path = @ARGV > 1 ? "\0$ARGV[0]" : $ARGV[0];
      socket(my $s, PF_UNIX, SOCK_STREAM, 0) or do { print "$!"; exit };
      connect($s, pack_sockaddr_un($path)) or print "$!";' -- "$@"
  elif [ -n "${2:-}" ]; then
    printf 'Connection refused'
  elif [ ! -e "$1" ]; then
    printf 'No such file or directory'
  elif [ ! -S "$1" ]; then
    printf 'Connection refused'
  fi
}

# Connects to a TCP port; fails when nothing answers there within a few seconds.
tcp_connect() {
  timeout 5 bash -c 'exec 3<>"/dev/tcp/$1/$2"' -- "$1" "$2" 2>/dev/null
}

# Empty when the X11 display $1 answers (or is of a form left to the program), else why not.
x11_problem() {
  local display=$1
  if [[ "$display" =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]]; then
    local socket="/tmp/.X11-unix/X${BASH_REMATCH[2]}"
    if [ -z "$(unix_connect "$socket" abstract)" ]; then return; fi
    if [ -z "$(unix_connect "$socket")" ]; then return; fi
    echo "it does not answer"
  elif [[ "$display" =~ ^([A-Za-z0-9._-]+):([0-9]+)(\.[0-9]+)?$ ]]; then
    if tcp_connect "${BASH_REMATCH[1]}" $((6000 + 10#${BASH_REMATCH[2]})); then return; fi
    echo "it does not answer"
  fi
}

# Whether Qt's Wayland plugin is installed where Qt looks for its platform plugins.
wayland_plugin() {
  local folders=() folder
  IFS=: read -r -a folders <<<"${QT_QPA_PLATFORM_PLUGIN_PATH:-}"
  folders+=(/usr/lib/*/qt6/plugins/platforms)
  for folder in "${folders[@]}"; do
    if compgen -G "$folder/libqwayland*.so" >/dev/null; then return 0; fi
  done
  return 1
}

# Prints what was tried and why it failed when the platform $1 cannot be used; nothing when it can.
platform_problem() {
  case "$1" in
  xcb)
    if [ -z "${DISPLAY:-}" ]; then
      echo "DISPLAY is not set for X11"
      return
    fi
    local why
    why=$(x11_problem "$DISPLAY")
    [ -z "$why" ] || echo "the X11 display $DISPLAY (DISPLAY): $why"
    ;;
  wayland*)
    if [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "WAYLAND_DISPLAY is not set for Wayland"
      return
    fi
    local named="the Wayland display $WAYLAND_DISPLAY (WAYLAND_DISPLAY)" socket=$WAYLAND_DISPLAY why
    if [[ "$socket" != /* ]]; then
      if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        echo "$named: XDG_RUNTIME_DIR is not set"
        return
      fi
      socket="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
    fi
    why=$(unix_connect "$socket")
    if [ -n "$why" ]; then
      echo "$named: no compositor listens at $socket ($why)"
    elif ! wayland_plugin; then
      echo "$named: Qt's Wayland plugin (package qt6-wayland) is not installed"
    fi
    ;;
  esac
}

# The tried platforms' failures, joined as the program joins them.
join() {
  printf '%s' "${1//$'\n'/; }"
}

display_problem() {
  local chosen entry name problem tried=""
  chosen=$(printf '%s' "${QT_QPA_PLATFORM:-}" | sed 's/^[[:space:]]*//; s/[[:space:]]*$//')
  if [ -n "$chosen" ]; then
    # Qt tries the entries of a ';' list in turn; each may carry options after ':'.
    local entries=()
    IFS=';' read -r -a entries <<<"$chosen"
    for entry in "${entries[@]}"; do
      name=$(printf '%s' "${entry%%:*}" | tr -d '[:space:]' | tr '[:upper:]' '[:lower:]')
      [ -n "$name" ] || continue
      problem=$(platform_problem "$name")
      [ -n "$problem" ] || return 0
      tried+="$problem"$'\n'
    done
    echo "ORVELLE cannot open its windows on QT_QPA_PLATFORM=$chosen: $(join "${tried%$'\n'}")."
    return 1
  fi
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "ORVELLE needs a graphical session: no display found (DISPLAY and WAYLAND_DISPLAY are not set)."
    return 1
  fi
  # X11 first (XWayland on a Wayland desktop), as the program does.
  for name in xcb wayland; do
    if [ "$name" = xcb ] && [ -z "${DISPLAY:-}" ]; then continue; fi
    if [ "$name" = wayland ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then continue; fi
    problem=$(platform_problem "$name")
    [ -n "$problem" ] || return 0
    tried+="$problem"$'\n'
  done
  echo "ORVELLE needs a graphical session: $(join "${tried%$'\n'}")."
  return 1
}

display_problem
