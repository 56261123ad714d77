# shellcheck shell=bash
# lintian_findings RELEASE < LINTIAN-OUTPUT: of what the lintian of RELEASE
# (bookworm, trixie, sid) said with every tag shown (-EIL +pedantic), the
# findings that count: all of unstable's; of Debian 12 and 13's, all but
# those they give only because the package follows unstable's Policy, which
# they do not know yet: Standards-Version 4.7.4, no Priority (optional by
# default since Policy 4.7.3), and the overrides that only unstable's lintian
# uses (one of a tag they do not know). Source it.
lintian_findings() {
    local older='newer-standards-version 4\.7\.4 |recommended-field .*Priority'
    older+='|unused-override package-uses-old-debhelper-compat-version 13 '
    older+='|alien-tag redundant-rules-requires-root-no-field '
    grep -v '^N: ' | if [[ "$1" == sid ]]; then cat; else grep -vE ": ($older)"; fi || true
}

# lintian_failed WHAT STATUS ERRORS: for a lintian run with --fail-on none,
# whose status is then 0 whatever it finds: any other status means it could
# not check the package (no .changes, a broken install), and nothing it
# printed is a verdict. WHAT fails then, with what lintian said.
lintian_failed() {
    (($2 == 0)) && return 1
    fail "$1: lintian could not run, status $2: $(cat "$3")"
}
