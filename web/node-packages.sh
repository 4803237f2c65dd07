#!/usr/bin/env bash
# Installs the node packages that package-lock.json pins into node_modules/,
# unless they are there already at those versions: puppeteer-core, which
# drives the system's Chromium for the page's tests and benchmark. It
# downloads no browser, and no package's install script is run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
stamp="$root/node_modules/.installed-package-lock.json"
if cmp -s "$root/package-lock.json" "$stamp"; then
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "setup: npm not found; install Node.js with npm (Debian: nodejs and npm)" >&2
  exit 1
fi
echo "setup: installing the node packages of package-lock.json" >&2
(cd "$root" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
cp "$root/package-lock.json" "$stamp"
