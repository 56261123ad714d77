# Runs clang-tidy, with the checks of .clang-tidy, over the given sources of
# the build in $1 (whose compile_commands.json gives the flags); any finding
# fails.
set -euo pipefail
build=$1
shift
command -v clang-tidy >/dev/null || { echo "FAIL: clang-tidy is not installed" >&2; exit 1; }
cd "$(dirname "$0")/../.."
set +e
findings=$(printf '%s\n' "$@" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1)
status=$?
set -e
grep -v '^[0-9]* warnings\( and [0-9]* errors\)\? generated\.$' <<<"$findings" || true
((status == 0)) || { echo "FAIL: clang-tidy has findings" >&2; exit 1; }
echo "clang-tidy: no findings in $# files"
