#!/usr/bin/env bash
# A script that installs a package of its own, for the package-list check to refuse.
apt-get install -y -q cmake \
    katalox-no-such-package
