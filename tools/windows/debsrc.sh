#!/usr/bin/env bash
# Prints deb-src entries for the machine's own Debian release, derived from its apt sources
# (the one-line sources.list and deb822 *.sources files), so that `apt-get source` reaches
# the same archive the binary packages came from. No host is written anywhere else.
set -euo pipefail
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")

# One-line form: "deb [options] URI suite components..." -> the same line as deb-src.
one_line() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '
      $1 == "deb" {
        i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) ~ "^" c) { $1 = "deb-src"; print }
      }' "$f"
  done
}

# deb822 form: every stanza whose Types has "deb" and whose Suites name this release.
stanzas() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && suites ~ "(^| )" c) {
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uris, suites, comps
          if (signed != "") printf "Signed-By: %s\n", signed
          print ""
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
        if (key == "Types") types = $0
        else if (key == "URIs") uris = $0
        else if (key == "Suites") suites = $0
        else if (key == "Components") comps = $0
        else if (key == "Signed-By") signed = $0
        else if (key == "Enabled") enabled = $0
      }
      END { flush() }' "$f"
  done
}

case "${1:-}" in
  list) one_line ;;
  sources) stanzas ;;
  *) echo "usage: $0 list|sources" >&2; exit 2 ;;
esac
