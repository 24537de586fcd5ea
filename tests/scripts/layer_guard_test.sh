#!/bin/bash
# The layer guard: each library sees only its own folder and the folders
# below it, so that an include the wrong way fails to build, and no include
# climbs out of its folder by a relative path (which the compiler would
# resolve beside the including file, past the guard).
# Usage: layer_guard_test.sh SOURCE_DIR BUILD_DIR CXX [OTHER_BUILD:LAYER=FOLDERS ...]
set -u
source_dir=$1
build_dir=$2
cxx=$3
shift 3
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# What each library of the native build may see: the layers in order.
declare -A layers=(
    [console]="console"
    [vt]="console vt"
    [ui]="console ui"
    [driver]="console driver ui"
    [terminal]="console terminal vt"
    [windows_portable]="console windows"
    [render]="console render"
    [web]="console render web"
)
# A header of each folder that needs nothing but the folders below it.
declare -A probe=(
    [console]="console/text_screen.h"
    [vt]="vt/screen_writer.h"
    [ui]="ui/screen.h"
    [driver]="driver/catalogue.h"
    [terminal]="terminal/key_decoder.h"
    [windows]="windows/key_mapping.h"
    [render]="render/psf_font.h"
    [web]="web/browser_keys.h"
)

# Every include folder holds exactly the layers its library may see.
check_folder() {
    local folder=$1 expected=$2
    if [ ! -d "$folder" ]; then
        fail "$folder does not exist"
        return
    fi
    local found
    found=$(ls "$folder" | sort | tr '\n' ' ')
    expected=$(tr ' ' '\n' <<<"$expected" | sort | tr '\n' ' ')
    [ "$found" = "$expected" ] || fail "$folder holds '$found', not '$expected'"
}

for layer in "${!layers[@]}"; do
    check_folder "$build_dir/include-$layer" "${layers[$layer]}"
done
# The other builds' libraries (the web device by em++, the Windows device).
for other in "$@"; do
    other_build=${other%%:*}
    rest=${other#*:}
    check_folder "$other_build/include-${rest%%=*}" "${rest#*=}"
done

# A header of a folder the library may see builds; one of any other folder
# is not found (GCC says "No such file", clang "file not found").
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for layer in "${!layers[@]}"; do
    for folder in "${!probe[@]}"; do
        header=${probe[$folder]}
        printf '#include "%s"\n' "$header" >"$scratch/probe.cpp"
        output=$("$cxx" -std=c++20 -fsyntax-only -I "$build_dir/include-$layer" \
            "$scratch/probe.cpp" 2>&1)
        status=$?
        if [[ " ${layers[$layer]} " == *" $folder "* ]]; then
            [ $status -eq 0 ] || fail "$layer cannot include its own $header: $output"
        elif [ $status -eq 0 ] || [[ "$output" != *"No such file"* && "$output" != *"file not found"* ]]; then
            fail "$layer includes $header, which stands above it (status $status)"
        fi
    done
done

# No include leaves its folder by a relative path, nor names a file by an
# absolute one.
# A tree without git (an unpacked archive) is searched whole, builds aside.
include_escape='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(/|([^"]*/)?\.\.(/|"))'
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    escaping=$(git -C "$source_dir" grep -nE "$include_escape" -- '*.cpp' '*.h')
else
    escaping=$(grep -rnE "$include_escape" --include='*.cpp' --include='*.h' \
        --exclude-dir='build*' "$source_dir")
fi
[ -z "$escaping" ] || fail "includes that leave their folder:"$'\n'"$escaping"

[ $failed -eq 0 ] && echo "every layer sees only the layers below it"
exit $failed
