#!/bin/bash
# The shell completions of twk made by the build: bash and fish complete subcommands, options,
# folders and files where the usage of each subcommand puts them; zsh's parses.
#   twk_completion_test.sh COMPLETION_DIR
set -eu
completion=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir "site a" siteb
touch photo.jpg

failures=0
check() { # SHELL WORDS EXPECTED GOT
    if [ "$3" != "$4" ]; then
        echo "FAIL: $1 completes '$2' as '$4', not '$3'"
        failures=$((failures + 1))
    fi
}

# The command line typed so far, the last word the one completed, and what it completes to.
cases=(
    "twk ge|generate"
    "twk un|unscramble"
    "twk new-site s|site a siteb"
    "twk generate si|site a siteb"
    "twk gallery |"
    "twk gallery trip p|photo.jpg"
    "twk gallery trip photo.jpg p|photo.jpg"
    "twk publish --|--dry-run --trust --yes"
    "twk publish --yes s|site a siteb"
    "twk scramble ph|photo.jpg"
    "twk new-site siteb |"
)

bash_complete() {
    source "$completion/twk"
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _twk
    local IFS=$'\n'
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}
for entry in "${cases[@]}"; do
    line=${entry%|*}
    check bash "$line" "${entry#*|}" "$(bash_complete "$line")"
done

if command -v fish >/dev/null; then
    for entry in "${cases[@]}"; do
        line=${entry%|*}
        got=$(fish --no-config -c "source '$completion/twk.fish'; complete -C '$line'" |
            cut -f1 | sed 's|/$||' | sort | paste -sd ' ')
        check fish "$line" "${entry#*|}" "$got"
    done
else
    echo "twk_completion_test: fish is not installed, its completion is not checked"
fi
if command -v zsh >/dev/null; then
    zsh -n "$completion/_twk" || { echo "FAIL: the zsh completion does not parse"; failures=$((failures + 1)); }
fi
[ "$failures" -eq 0 ] || exit 1
echo "twk_completion_test: ok"
