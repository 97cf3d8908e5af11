#!/usr/bin/env bash
# What a bash completion file offers, one word a line, as bash would ask it at the end of a
# command line:   complete.sh FILE PROGRAM WORD... CURRENT
set -euo pipefail
file=$1
shift
# compopt works only while bash itself completes; its display hints do not change the words.
compopt() { :; }
# shellcheck source=/dev/null  # the completion under test, named on the command line
source "$file"
function=$(complete -p "$1" | sed -E 's/.* -F ([^ ]+) .*/\1/')
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMPREPLY=()
"$function"
printf '%s\n' "${COMPREPLY[@]}" | sort
