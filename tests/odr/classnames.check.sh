#!/usr/bin/env bash
# Two classes of one program with the same name in the same namespace break
# the one-definition rule: the linker keeps one vtable and one type record for
# the name, and the other class quietly uses them. Nothing else catches it
# (-Wodr needs link-time optimisation), so every class or struct defined at
# namespace scope in a header or source file of the program or of the tests'
# support must have a name of its own there (a helper class written outside an
# anonymous namespace in a .cpp file clashes as surely as one in a header).
# Classes in anonymous namespaces are private to their file and do not count.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

sources=$(find MarrowdeckCore Stashwell tests/support \( -name '*.h' -o -name '*.cpp' \) | sort)

# Every definition as "namespace::Name<TAB>file".
# shellcheck disable=SC2086
definitions=$(awk '
    FNR == 1 { depth = 0; open = 0; comment = 0 }
    {
        line = $0
        # Block comments, line comments, character and string literals hold
        # no braces that count.
        if (comment) { if (sub(/^.*\*\//, "", line)) comment = 0; else next }
        gsub(/\/\*([^*]|\*[^\/])*\*\//, "", line)
        if (match(line, /\/\*/)) { line = substr(line, 1, RSTART - 1); comment = 1 }
        gsub(/\\./, "", line)
        gsub(/"[^"]*"/, "\"\"", line)
        gsub(/'"'"'[^'"'"']*'"'"'/, "", line)
        sub(/\/\/.*/, "", line)

        # A definition at namespace scope: the class keyword at the depth of
        # the innermost namespace, its body opened on this line or the next.
        if (depth == (open ? at[open] + 1 : 0) && \
            match(line, /^(template[ \t]*<.*>[ \t]*)?(class|struct)[ \t]+(\[\[[^]]*\]\][ \t]*)*[A-Za-z_][A-Za-z0-9_]*[ \t]*(final)?[ \t]*(:[^:;][^;]*|\{.*)?$/) && line !~ /^template[ \t]*<>/) {
            text = line
            sub(/^(template[ \t]*<.*>[ \t]*)?(class|struct)[ \t]+(\[\[[^]]*\]\][ \t]*)*/, "", text)
            match(text, /^[A-Za-z_][A-Za-z0-9_]*/)
            name = substr(text, 1, RLENGTH)
            scope = ""; anonymous = 0
            for (i = 1; i <= open; i++) {
                if (names[i] == "") anonymous = 1
                scope = scope names[i] "::"
            }
            if (!anonymous) printf "%s%s\t%s\n", scope, name, FILENAME
        }

        # Namespaces opened on this line, then the braces in order.
        rest = line
        while (match(rest, /(^|[^A-Za-z0-9_])namespace[ \t]*[A-Za-z0-9_:]*[ \t]*\{|[{}]/)) {
            token = substr(rest, RSTART, RLENGTH)
            rest = substr(rest, RSTART + RLENGTH)
            if (token == "}") {
                depth--
                if (open && depth == at[open]) open--
            } else if (token == "{") {
                depth++
            } else {
                sub(/^[^n]*namespace[ \t]*/, "", token); sub(/[ \t]*\{$/, "", token)
                open++; names[open] = token; at[open] = depth
                depth++
            }
        }
    }
' $sources)

clashes=$(awk -F'\t' '
    { files[$1] = files[$1] ? files[$1] ", " $2 : $2; count[$1]++ }
    END { for (name in count) if (count[name] > 1) printf "odr: %s is defined in %s\n", name, files[name] }
' <<<"$definitions" | sort)

if [ -z "$definitions" ]; then
    echo "odr: found no class definitions at all; the check is broken" >&2
    exit 1
fi
if [ -n "$clashes" ]; then
    echo "$clashes" >&2
    echo "odr: give each class a name of its own in its namespace" >&2
    exit 1
fi
echo "odr: $(wc -l <<<"$definitions") classes, each with a name of its own"
