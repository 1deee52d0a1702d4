# Sourced by the scripts that run our Windows programs under Wine (scripts/wumple.sh,
# scripts/play.sh, tests/wine/run-in-wine.sh: its kept prefixes and the template its fresh ones
# are copied from): the one way a kept prefix is made.
#   yw_wine_prefix WHO DIR
# exports the environment of the 32-bit Wine prefix DIR (no Mono or Gecko installers, no crash
# debugger: a program that crashes ends with its message and a status, never waits) and makes
# DIR on its first use, logging to DIR.log. One maker at a time: a second caller waits for the
# first one's prefix. WHO names the caller in its messages. Fails with status 2 when wineboot
# does. The caller sets WINEDEBUG and DISPLAY, which wineboot sees too. On a machine without a
# sound device (no /dev/snd) Wine gets no sound driver: its ALSA driver would find nothing and
# print a dozen "ALSA lib ..." complaints on the program's output; the play window then stays
# silent and still says which clip a toy played.
yw_wine_prefix() {
  local who=$1 dir=$2
  local sound=""
  [ -d /dev/snd ] || sound=";winealsa.drv,winepulse.drv=d"
  export WINEPREFIX=$dir WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d$sound"
  [ -f "$dir/system.reg" ] && return 0
  mkdir -p "$(dirname "$dir")"
  (
    flock 9
    if [ ! -f "$dir/system.reg" ]; then
      echo "$who: making the Wine prefix $dir (once)" >&2
      { wineboot --init && wineserver --wait; } >"$dir.log" 2>&1 ||
        { echo "$who: wineboot failed (log: $dir.log)" >&2; exit 2; }
    fi
  ) 9>"$dir.lock"
}
