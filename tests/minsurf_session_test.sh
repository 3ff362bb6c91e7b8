#!/usr/bin/env bash
# Whole sessions against a second working of the dialogs, the search and the
# texts of its picture (tests/minsurf_session.py).
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
exec python3 "$2/tests/minsurf_session.py" "$1" "$2"
