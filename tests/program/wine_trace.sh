# shellcheck shell=bash
# What Wine traced of the program's calls (wine/run.sh's WINE_RELAY).

# message_box_calls: the MessageBoxW calls and results of Wine's trace in
# $WORK/err, one a line, without thread ids, return addresses and string
# addresses, the texts' escapes (\201e, \") decoded to UTF-8. -a, since the
# trace can hold bytes that make grep take it for binary.
message_box_calls() {
    grep -aE '^[0-9a-f]+:(Call|Ret) +user32\.MessageBoxW' "$WORK/err" |
        sed -E 's/^[0-9a-f]*://; s/ ret=[0-9a-f]*$//; s/[0-9a-f]{8} L"/L"/g' |
        python3 -c 'import re, sys
escape = re.compile(r"\\(?:([0-9a-f]{4})|(.))")
text = escape.sub(lambda m: chr(int(m[1], 16)) if m[1] else {"n": "\n", "r": "\r", "t": "\t"}.get(m[2], m[2]),
                  sys.stdin.read())
sys.stdout.write(text)'
}
