#!/bin/bash
# Installs the build into a fresh prefix and runs the installed program on the installed
# example, from a folder outside the build, with a bare environment: what is installed has to
# be enough. It sees the first page, a page's command answered and a clean end.
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail

cmake_command=$1
build_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
app_pid=
server_pid=
finish() {
    for pid in $app_pid $server_pid; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid"
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "install test: $*" >&2
    for log in "$work/app.err" "$work/journal" "$work/server.log"; do
        [[ -f $log ]] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
    done
    exit 1
}

# Waits up to a minute for a condition, a command line run again and again.
wait_for() {
    for _ in $(seq 600); do
        if eval "$1"; then return 0; fi
        kill -0 "$app_pid" 2>/dev/null || fail "the installed program ended early"
        sleep 0.1
    done
    fail "timed out waiting for: $1"
}

prefix=$work/prefix
"$cmake_command" --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"

bin=$prefix/bin/appshell
example=$prefix/share/appshell/example
for file in "$bin" "$prefix/bin/appshell-pack" "$example/Setting.txt" "$example/Info.plist" \
    "$example/device.json" "$example/LocalResource/index.html"; do
    [[ -e $file ]] || fail "$file was not installed"
done
[[ ! -e $example/CMakeFiles && ! -e $example/.packed ]] || fail "build files were installed"
if readelf -d "$bin" | grep -qF "$build_dir"; then fail "the program's run path names the build"; fi
# Video and the code reader are modules loaded on first use; the program itself does not link
# their libraries.
if readelf -d "$bin" | grep -q Multimedia; then fail "the program links Qt Multimedia"; fi
if readelf -d "$bin" | grep -q ZXing; then fail "the program links ZXing"; fi
compgen -G "$prefix/lib*/appshell/libappshell_codes.so" >/dev/null ||
    fail "the code reader module was not installed"

# A bare environment: no build paths, no Qt or engine variables but the headless ones.
bare=(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/data"
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu)
run() { (cd "$work" && exec "${bare[@]}" "$@"); }
mkdir -p "$work/home"
mkdir -m 700 "$work/runtime"
data=$work/data
# Started as one process, so that the signals below reach the program itself.
(cd "$work" && exec "${bare[@]}" "$bin" --bundle "$example" --device "$example/device.json" \
    --data "$data" --journal "$work/journal") >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

wait_for 'run "$bin" --data "$data" --send ping >/dev/null 2>&1'
# The launch picture goes once the first page is there.
wait_for 'grep -q "\"gone\":true" "$work/journal" 2>/dev/null'
run "$bin" --data "$data" --send screenshot >/dev/null 2>&1 || fail "the screenshot event failed"
wait_for 'ls "$data"/device/album/* >/dev/null 2>&1'

# A page on loopback, opened through the example's own scheme, asks for the app's version and
# reports the answer back to the server.
mkdir "$work/site"
cat >"$work/site/index.html" <<'PAGE'
<html><body><script>
window.onVersion = function (v) { new Image().src = '/answer?version=' + encodeURIComponent(v); };
ZVTJSBridge({methodName: 'getVersion', callbackMethod: 'onVersion'});
</script></body></html>
PAGE
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/site" 0 >"$work/server.log" 2>&1 &
server_pid=$!
wait_for 'grep -q "port [0-9]*" "$work/server.log"'
port=$(grep -o 'port [0-9]*' "$work/server.log" | head -n 1 | cut -d' ' -f2)
run "$bin" --data "$data" --send open-url "exampleapp://url=http://127.0.0.1:$port/index.html" \
    >/dev/null 2>&1 || fail "the open-url event failed"
wait_for 'grep -q "GET /answer?version=1.0.0 " "$work/server.log"'

# A video, played in the native player, comes through the installed media module.
cp "$example/demo.mp4" "$work/site/demo.mp4"
cat >"$work/site/video.html" <<PAGE
<html><body><script>
ZVTJSBridge({methodName: 'playVideo', videoUrl: 'http://127.0.0.1:$port/demo.mp4', title: 'demo'});
</script></body></html>
PAGE
run "$bin" --data "$data" --send open-url "exampleapp://url=http://127.0.0.1:$port/video.html" \
    >/dev/null 2>&1 || fail "the open-url event failed"
wait_for 'grep -q "GET /demo.mp4 " "$work/server.log"'
grep -q "$prefix/.*/libappshell_media.so" "/proc/$app_pid/maps" ||
    fail "the video did not play through the installed media module"

# Asked to end, the program ends cleanly.
kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status after SIGTERM"
echo "install test: the installed program ran from $prefix"
