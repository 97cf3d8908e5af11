#!/usr/bin/env bash
# Writes a program's manual page from its own --help and --version, so that the two never
# disagree and a new option is in the page at the next build:
#   man_page.sh PROGRAM SUMMARY DATE EXTRA OUTPUT
# PROGRAM is run; SUMMARY is the NAME line's text; DATE the release date; EXTRA a roff file of
# further sections (examples, files, see also) appended when it exists; OUTPUT the page, gzipped
# as Debian installs them when it ends in .gz.
#
# The help text's layout is read as follows. Its first line is "Usage: NAME ARGUMENTS". A line
# "Word:" or "Two words:" on its own starts a section ("Options:" gives OPTIONS); a paragraph that
# starts with one ("Exit status: 0 when ...") starts a section with its text. In a section of its
# own, lines indented by two spaces are a list: a term, two or more spaces, its description, and
# lines indented further continue the description. Elsewhere an indented block is kept as it is
# written; unindented lines are filled as prose.
set -euo pipefail
program=$1 summary=$2 date=$3 extra=$4 output=$5
name=$(basename "$program")

help=$(LC_ALL=C.UTF-8 "$program" --help)
version=$(LC_ALL=C.UTF-8 "$program" --version | head -n1)
[[ $help == "Usage: $name"* ]] || {
    echo "man_page.sh: $name --help does not start with \"Usage: $name\"" >&2
    exit 1
}

page=$(
    printf '.\\" Made from "%s --help" at build time: change the help text, not this page.\n' "$name"
    printf '.TH %s 1 %s "%s" "User Commands"\n' "${name^^}" "$date" "$version"
    printf '.SH NAME\n%s \\- %s\n' "${name//-/\\-}" "$summary"
    awk -v name="$name" '
    # Roff text: backslashes and minus signs escaped.
    function roff(text) {
        gsub(/\\/, "\\e", text)
        gsub(/-/, "\\-", text)
        return text
    }
    # A line of text that roff must not read as a request.
    function text_line(text) {
        return text ~ /^[.'\'']/ ? "\\&" text : text
    }
    # Options in bold and the synopsis placeholders (DIR, FILE, N) in italics, as whole words.
    function marked(text,   out, word, before) {
        out = ""
        while (match(text, /[A-Za-z0-9_-]+/)) {
            word = substr(text, RSTART, RLENGTH)
            before = substr(text, 1, RSTART - 1)
            text = substr(text, RSTART + RLENGTH)
            if (word ~ /^--?[a-z]/ && (before == "" || before ~ /[ [(|]$/))
                word = "\\fB" roff(word) "\\fR"
            else if (word in placeholder)
                word = "\\fI" word "\\fR"
            else
                word = roff(word)
            out = out roff(before) word
        }
        return out roff(text)
    }
    # A list term: an option in bold and its value in italics, or a key in bold.
    function term_of(text,   option) {
        if (text !~ /^-/)
            return "\\fB" roff(text) "\\fR"
        option = text
        sub(/ .*/, "", option)
        text = substr(text, length(option) + 1)
        return "\\fB" roff(option) "\\fR" (text == "" ? "" : " \\fI" roff(substr(text, 2)) "\\fR")
    }
    function indent_of(text) {
        match(text, /^ */)
        return RLENGTH
    }
    function end_literal() {
        if (literal) {
            print ".fi\n.RE"
            literal = 0
        }
    }
    function heading(text) {
        end_literal()
        print ".SH " toupper(text)
        in_list = text != "DESCRIPTION"
        new_paragraph = 1
    }
    NR == 1 {
        sub(/^Usage: [^ ]* */, "")
        for (rest = $0; match(rest, /[A-Z][A-Z]*/); rest = substr(rest, RSTART + RLENGTH))
            placeholder[substr(rest, RSTART, RLENGTH)] = 1
        print ".SH SYNOPSIS\n.B " roff(name)
        if ($0 != "")
            print marked($0)
        heading("DESCRIPTION")
        in_list = 0
        next
    }
    /^$/ {
        end_literal()
        new_paragraph = 1
        next
    }
    # A heading on its own line, or at the start of a paragraph.
    /^[A-Z][a-z]*( [a-z]+)?:( |$)/ && (new_paragraph || $0 ~ /:$/) {
        title = $0
        sub(/:.*/, "", title)
        heading(title)
        sub(/^[^:]*: */, "")
        if ($0 == "")
            next
        in_list = 0
    }
    # A list item: a term, two or more spaces and its description, or a continuation.
    in_list && /^  [^ ]/ {
        text = substr($0, 3)
        if (match(text, /  +/)) {
            term = substr(text, 1, RSTART - 1)
            description = substr(text, RSTART + RLENGTH)
        } else {
            term = text
            description = ""
        }
        print ".TP"
        print term_of(term)
        if (description != "")
            print text_line(roff(description))
        new_paragraph = 0
        next
    }
    in_list && /^   / {
        sub(/^ +/, "")
        print text_line(roff($0))
        next
    }
    # An indented block outside a list: kept line for line.
    /^  / {
        if (!literal) {
            print ".RS 2\n.nf"
            literal = 1
            base = indent_of($0)
        }
        print text_line(roff(substr($0, base + 1)))
        new_paragraph = 0
        next
    }
    {
        end_literal()
        if (new_paragraph)
            print ".PP"
        print text_line(marked($0))
        new_paragraph = 0
    }
    END { end_literal() }
    ' <<<"$help"
    if [[ -f $extra ]]; then
        cat "$extra"
    fi
)
if [[ $output == *.gz ]]; then
    gzip -9n <<<"$page" >"$output"
else
    printf '%s\n' "$page" >"$output"
fi
