#!/usr/bin/env bash
# Writes a program's bash completion from its own --help, so that a new option completes at the
# next build:   completion.sh PROGRAM OUTPUT
# The options are those of the usage line and of the help's option list ("  --name VALUE  ...").
# An option's value completes from what the usage line writes for it: words for "a|b" (as in
# "--format bmp|png"), folders for DIR or FOLDER, files for FILE, nothing for anything else (N).
# Arguments that are not options complete the same way from the usage line's last [WORD].
# shellcheck disable=SC2016  # the single-quoted text is the completion code, expanded when it runs
set -euo pipefail
program=$1 output=$2
name=$(basename "$program")
help=$(LC_ALL=C.UTF-8 "$program" --help)
usage=$(head -n1 <<<"$help")
[[ $usage == "Usage: $name"* ]] || {
    echo "completion.sh: $name --help does not start with \"Usage: $name\"" >&2
    exit 1
}

# What completes for a value written as VALUE: compgen's arguments, or nothing.
value_completion() {
    case $1 in
    *'|'*) printf -- "-W '%s'" "${1//|/ }" ;;
    DIR | FOLDER) printf -- '-d' ;;
    FILE) printf -- '-f' ;;
    esac
}

declare -A value=()
options=()
add_option() {
    [[ -v value[$1] ]] || options+=("$1")
    if [[ -n $2 && ! -v value[$1] ]] || [[ $2 == *'|'* ]]; then
        value[$1]=$2
    elif [[ ! -v value[$1] ]]; then
        value[$1]=""
    fi
}
# The usage line first: its values say most ("bmp|png" rather than "F").
rest=${usage#"Usage: $name"}
while [[ $rest =~ \[(--?[a-z][a-z-]*)( ([^]]+))?\] ]]; do
    add_option "${BASH_REMATCH[1]}" "${BASH_REMATCH[3]}"
    rest=${rest#*"${BASH_REMATCH[0]}"}
done
positional=""
if [[ $rest =~ \[([A-Z]+)\][^[]*$ ]]; then
    positional=${BASH_REMATCH[1]}
fi
while IFS= read -r line; do
    if [[ $line =~ ^\ \ (--?[a-z][a-z-]*)(\ ([^ ]+))?(\ \ |$) ]]; then
        add_option "${BASH_REMATCH[1]}" "${BASH_REMATCH[3]}"
    fi
done <<<"$help"

function_name=_${name//-/_}
{
    printf '# bash completion for %s, made from its --help at build time.\n' "$name"
    printf '%s()\n{\n' "$function_name"
    printf '    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}\n'
    printf '    # "--name=value": bash splits at "=", so the option is one or two words back.\n'
    printf '    if [[ $current == = ]]; then\n        current=""\n'
    printf '    elif [[ $previous == = ]]; then\n        previous=${COMP_WORDS[COMP_CWORD-2]}\n    fi\n'
    printf '    case $previous in\n'
    for option in "${options[@]}"; do
        [[ -n ${value[$option]} ]] || continue
        completion=$(value_completion "${value[$option]}")
        if [[ -z $completion ]]; then
            printf '    %s) return ;;\n' "$option"
        else
            printf '    %s)\n        mapfile -t COMPREPLY < <(compgen %s -- "$current")\n' "$option" "$completion"
            [[ $completion == -W* ]] || printf '        compopt -o filenames\n'
            printf '        return\n        ;;\n'
        fi
    done
    printf '    esac\n'
    printf '    if [[ $current == -* ]]; then\n'
    printf '        mapfile -t COMPREPLY < <(compgen -W '\''%s'\'' -- "$current")\n' "${options[*]}"
    printf '        return\n    fi\n'
    completion=$(value_completion "$positional")
    if [[ -n $completion ]]; then
        printf '    mapfile -t COMPREPLY < <(compgen %s -- "$current")\n    compopt -o filenames\n' "$completion"
    fi
    printf '}\ncomplete -F %s %s\n' "$function_name" "$name"
} >"$output"
