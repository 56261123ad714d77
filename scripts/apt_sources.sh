# shellcheck shell=bash
# debian_sources: the Debian archives this machine's apt is configured with,
# one "deb URI SUITE COMPONENT" line each, for mmdebstrap to make trees from
# the same mirror and release. Source it, then call debian_sources.
debian_sources() {
    apt-get indextargets --format '$(ORIGIN) $(SITE) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        awk '$1 == "Debian" || $1 == "Debian-Security" { print "deb " $2 " " $3 " " $4 }' | sort -u
}
