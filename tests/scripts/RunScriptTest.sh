#!/usr/bin/env bash
# Runs scripts/run in a copy of the tree whose build is a stand-in: a server that logs its own name and a client
# that stays until it is let go. Checks that a run names both of the server's ports, that two runs at once on
# one home log their servers into files of their own, and that an interrupt ends a run with 130 also when the client outlives the interrupted wait.
set -uo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
marks=$tree/marks
home=$tree/home
mkdir -p "$tree/scripts" "$tree/build/release/bin/content" "$tree/build/release/sample/served" "$marks"
cp "$source/scripts/run" "$tree/scripts/run"
printf '#!/usr/bin/env bash\nexit 0\n' >"$tree/scripts/build"
cat >"$tree/build/release/bin/orvane-sample-server" <<'SERVER'
#!/usr/bin/env bash
while (($#)); do
    [[ $1 == --ports-file ]] && ports=$2
    shift
done
echo "server $$"
printf 'http 1\nsocket 2\n' >"$ports"
trap 'exit 143' TERM
while :; do sleep 1 & wait $!; done
SERVER
cat >"$tree/build/release/bin/orvane" <<'CLIENT'
#!/usr/bin/env bash
terminated=0
trap 'terminated=1; touch "$FAKE_MARKS/termed.$$"' TERM
touch "$FAKE_MARKS/client.$$"
until [[ -e $FAKE_MARKS/release ]]; do sleep 0.02; done
((terminated)) && exit 143
exit 0
CLIENT
chmod +x "$tree/scripts/"* "$tree/build/release/bin/"*
export FAKE_MARKS=$marks
# With job control on, a run in the background takes interrupts as one in the foreground does.
set -m

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Waits, for at most about a minute, until `count` files match the pattern in the marks' folder.
await() { # pattern count
    for (( tries = 0; tries < 3000; ++tries )); do
        (($(compgen -G "$marks/$1" | wc -l) >= $2)) && return 0
        sleep 0.02
    done
    return 1
}

# Two runs at once on one home.
"$tree/scripts/run" --home "$home" 2>"$tree/first.err" & first=$!
await 'client.*' 1 || fail "the first client did not start"
"$tree/scripts/run" --home "$home" 2>/dev/null & second=$!
await 'client.*' 2 || fail "the second client did not start"
touch "$marks/release"
wait "$first"; wait "$second"
# A second client and a restart by hand need both ports.
grep -q 'http://127.0.0.1:1/ and the field on socket port 2,' "$tree/first.err" ||
    fail "the run did not name both ports: $(head -n 3 "$tree/first.err")"
logs=("$home"/Orvane/Logs/server_*.txt)
((${#logs[@]} == 2)) || fail "two runs at once wrote ${#logs[@]} server logs: ${logs[*]##*/}"
for log in "${logs[@]}"; do
    (($(grep -c '^server ' "$log") == 1)) || fail "${log##*/} holds the lines of $(grep -c '^server ' "$log") servers"
done

# An interrupt while the client runs, with the client still alive when the interrupted wait returns.
for try in 1 2 3; do
    rm -f "$marks"/*
    "$tree/scripts/run" --home "$home" 2>/dev/null & run=$!
    await 'client.*' 1 || fail "try $try: the client did not start"
    kill -INT "$run"
    await 'termed.*' 1 || fail "try $try: the client was not asked to quit"
    touch "$marks/release"
    status=0
    wait "$run" || status=$?
    ((status == 130)) || fail "try $try: an interrupt ended the run with $status"
done

if ((failures)); then
    echo "$failures failed" >&2
    exit 1
fi
echo "RunScriptTest: 3 passed, 0 failed"
