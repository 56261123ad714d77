# shellcheck shell=bash
# The Debian archives this machine's apt is configured with, for mmdebstrap to
# make trees from the same mirror and release. Source it, then call the
# functions.

# debian_sources: one "deb URI SUITE COMPONENT" line for each archive.
debian_sources() {
    apt-get indextargets --format '$(ORIGIN) $(SITE) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        awk '$1 == "Debian" || $1 == "Debian-Security" { print "deb " $2 " " $3 " " $4 }' | sort -u
}

# debian_suite SOURCE-LINE...: the release those lines name, the suite that
# is not one of its -updates or -security parts.
debian_suite() {
    printf '%s\n' "$@" | awk '$3 !~ /-/ { print $3; exit }'
}
