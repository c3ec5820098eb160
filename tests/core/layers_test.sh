#!/usr/bin/env bash
# Every include points down the layers of docs/architecture.md: a folder includes only the folders
# below it, and nothing but app/ includes Qt. Prints each include that points the wrong way.
set -u
root=${1:?usage: layers_test.sh SOURCE_DIR}
cd "$root" || exit 2

status=0
# folder, then the project folders it must not include
check() {
    local folder=$1; shift
    local pattern
    pattern=$(printf '|%s' "$@"); pattern=${pattern:1}
    local hits
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](${pattern})" \
        --include='*.h' --include='*.cpp' "$folder" 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "$folder includes what lies above it:"
        echo "$hits"
        status=1
    fi
}

qt='Q[A-Za-z]+>|Qt[A-Za-z]+/'
check platform 'drawing/' 'diagram/' 'tools/' 'app/' "$qt"
check drawing 'diagram/' 'tools/' 'app/' "$qt"
check diagram 'tools/' 'app/' "$qt"
check tools 'app/' "$qt"
[ $status -eq 0 ] && echo "every include points down"
exit $status
