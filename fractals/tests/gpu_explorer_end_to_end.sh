#!/bin/bash
# The explorer scenario (explorer_end_to_end.sh) with the GPU forced
# (RIVAROZ_RENDERER=gpu: llvmpipe here): gestures, pause, save and full
# screen work on that path too, and the program said it drew on the GPU
# and never fell back to the CPU.
# Usage: gpu_explorer_end_to_end.sh path/to/doda0.exe
set -u
program=$1
here=$(dirname "$0")
work=$(mktemp -d /tmp/rivaroz-gpu-e2e.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The program as the scenario starts it, its stderr also kept here; exec
# keeps its process id, which the scenario watches.
cat >"$work/on_gpu" <<SCRIPT
#!/bin/bash
export RIVAROZ_RENDERER=gpu,verbose
exec "$program" "\$@" 2> >(tee -a "$work/stderr.txt" >&2)
SCRIPT
chmod +x "$work/on_gpu"
XDG_CACHE_HOME="$work/cache" "$here/explorer_end_to_end.sh" "$work/on_gpu"
status=$?
[ "$status" -eq 0 ] || exit "$status"
grep -q "^RIVAROZ: dibuja la GPU: " "$work/stderr.txt" ||
    { echo "FAIL: the program never said it drew on the GPU:"; cat "$work/stderr.txt"; exit 1; }
if grep -q "dibuja la CPU" "$work/stderr.txt"; then
    echo "FAIL: the GPU path fell back to the CPU:"
    cat "$work/stderr.txt"
    exit 1
fi
echo "ok   - drawn on the GPU: $(grep -m1 '^RIVAROZ: dibuja la GPU: ' "$work/stderr.txt")"
