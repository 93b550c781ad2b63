#!/bin/sh
# Takes one picture with the kerbside program and checks it.
#   render-test.sh offscreen|xvfb KERBSIDE SCENES DATA PICTURE SCENARIO PICTURE_CHECK CHECK...
# offscreen: SDL's offscreen video driver over EGL, no X server at all;
# offscreen-es: the same on an OpenGL ES 3.0 context (the dialect of phones and WebGL 2);
# offscreen-ads: offscreen with the advertising configuration beside the scenario
# (ads-config.json) kept in the data folder as if fetched before, and an address for the
# fetch where nothing listens, so every run sees the same networks;
# xvfb: a private X server for the run (xvfb-run -a).
set -eu
mode=$1 kerbside=$2 scenes=$3 data=$4 picture=$5 scenario=$6 check=$7
shift 7
mkdir -p "$(dirname "$picture")"
# The picture and any a script took on the way ("NAME-STEP.png"), so none is left from before.
rm -f "$picture" "${picture%.png}"-*.png
case "$mode" in
  offscreen) env -u DISPLAY SDL_VIDEODRIVER=offscreen "$kerbside" --screenshot "$picture" --scenario "$scenario" \
               --scenes "$scenes" --data-dir "$data" --fresh ;;
  offscreen-es) env -u DISPLAY SDL_VIDEODRIVER=offscreen KERBSIDE_GL=es "$kerbside" --screenshot "$picture" \
                  --scenario "$scenario" --scenes "$scenes" --data-dir "$data" --fresh ;;
  offscreen-ads) mkdir -p "$data" && cp "$(dirname "$scenario")/ads-config.json" "$data/ads-config.json"
                 env -u DISPLAY SDL_VIDEODRIVER=offscreen "$kerbside" --screenshot "$picture" --scenario "$scenario" \
                   --scenes "$scenes" --data-dir "$data" --fresh --ads-config http://127.0.0.1:1/config ;;
  xvfb) xvfb-run -a "$kerbside" --screenshot "$picture" --scenario "$scenario" --scenes "$scenes" \
          --data-dir "$data" --fresh ;;
  *) echo "render-test.sh: unknown mode $mode" >&2; exit 2 ;;
esac
exec "$check" "$picture" "$@"
