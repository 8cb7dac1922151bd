# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/setup.sh and scripts/setup-cross.sh: installs the Debian
# packages of a list that are missing, with one dpkg query for the whole list.
#
# A name is a package of the machine's own architecture (or of none, "all"),
# or NAME:ARCH for the twin of another architecture installed beside it
# (multiarch). Once such twins are there, a bare name would match both, so
# each name is checked for its one architecture.

# Runs a command as root: directly when this is root, otherwise through sudo.
as_root()
{
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Prints the names of the list that are not installed, one a line.
missing_packages()
{
    local native
    native="$(dpkg --print-architecture)"
    dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Abbrev}\n' "$@" 2>/dev/null |
        awk -v native="$native" -v wanted="$*" '
            BEGIN { n = split(wanted, list, " ") }
            $3 == "ii" { installed[$1 ":" $2] = 1 }
            END {
                for (i = 1; i <= n; ++i) {
                    name = list[i]
                    if (index(name, ":")) {
                        if (!installed[name]) print name
                    } else if (!installed[name ":" native] && !installed[name ":all"]) {
                        print name
                    }
                }
            }'
}

# Installs the missing packages of the list through apt-get, as root or
# through sudo; says which it installs, and nothing when none is missing.
install_missing_packages()
{
    local missing=()
    mapfile -t missing < <(missing_packages "$@")
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    # A twin of another architecture must have its native package's version,
    # so this may also update native packages to the archive's point release.
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
        --no-install-recommends "${missing[@]}"
}
