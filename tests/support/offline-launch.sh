# Sourced by every script that launches the real program: what it sets in
# the program's preferences file before the launch. Usage statistics are
# off and the product's web service is looked for on this machine (a port
# where nothing answers), so that no launch of a test reaches the internet.
# The C++ tests do the same in tests/support/qt/OfflineLaunch.h.
# shellcheck shell=bash

# Adds the two values to the preferences file at $1, keeping what it holds;
# makes it (private, as the program makes it) when it is not there yet.
keep_launch_offline() {
    python3 - "$1" <<'PY'
import json, os, sys
path = sys.argv[1]
os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
preferences = {}
if os.path.exists(path):
    with open(path) as f:
        preferences = json.load(f)
preferences["shareUsageStats"] = False
preferences["serverURL"] = "https://127.0.0.1:1"
descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
with os.fdopen(descriptor, "w") as f:
    json.dump(preferences, f)
PY
}
