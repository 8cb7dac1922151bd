# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the web checks: web_npm_packages ROOT installs the npm packages
# of ROOT/web/package-lock.json into ROOT/web/node_modules, but only when they
# are missing or the lock file changed since the last install, so that a
# second run needs no network. No npm package downloads a browser.
web_npm_packages()
{
    local root="$1"
    local stamp="$root/web/node_modules/.installed-lock.sha256"
    local want
    want="$(cd "$root/web" && sha256sum package.json package-lock.json)"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
        echo "web/node_modules is up to date"
        return 0
    fi
    (cd "$root/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefer-offline --no-audit --no-fund)
    echo "$want" >"$stamp"
}
