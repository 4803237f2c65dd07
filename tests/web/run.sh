#!/usr/bin/env bash
# Runs one of the page's browser tests (NAME.test.mjs here) with Node's test
# runner, saying what to install when something it needs is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v node >/dev/null; then
  echo "web tests: node not found; scripts/setup.sh test installs it" >&2
  exit 1
fi
if [[ ! -d $here/../../node_modules/puppeteer-core ]]; then
  echo "web tests: puppeteer-core is missing; scripts/setup.sh test installs it (npm ci)" >&2
  exit 1
fi
exec node --test "$here/$1.test.mjs"
