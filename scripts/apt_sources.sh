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

# release_sources RELEASE: the source lines of RELEASE (bookworm, trixie,
# sid) from the mirrors this machine's apt is configured with, whatever
# release the machine itself runs: the release, its -updates and its
# -security parts (unstable has neither).
release_sources() {
    local release=$1
    debian_sources | awk -v release="$release" '
        $3 ~ /-security$/ { if (release != "sid") security[$2 " " $4] = 1; next }
        $3 !~ /-/ { archive[$2 " " $4] = 1 }
        END {
            for (key in archive) {
                split(key, part, " ")
                print "deb " part[1] " " release " " part[2]
                if (release != "sid") print "deb " part[1] " " release "-updates " part[2]
            }
            for (key in security) {
                split(key, part, " ")
                print "deb " part[1] " " release "-security " part[2]
            }
        }' | sort -u
}

# release_apt_options RELEASE: mmdebstrap's options for apt in a tree of
# RELEASE. A mirror may serve an unstable whose Release file is past its
# Valid-Until (no one signs it again while nothing changes); apt refuses it
# unless told not to check.
release_apt_options() {
    [[ "$1" != sid ]] || echo '--aptopt=Acquire::Check-Valid-Until "false"'
}
