#!/usr/bin/env bash
# What a run of the test command left behind: the processes it started that
# still run (they carry the run's mark, ZUB_TEST_RUN=RUN_ID, in their
# environment) and the scratch folders it made (everything in the run's
# temporary folder, and whatever in /tmp or /dev/shm carries the run's id in
# its name). Only this run's: other runs and other people's work on the same
# machine carry other marks. Whatever it finds it names, ends and removes;
# the status is 1 when it found anything.
#
# usage: test_leftovers.sh RUN_ID RUN_FOLDER
# Run it without the mark in its own environment (env -u ZUB_TEST_RUN), or it
# would find itself and its own commands.
set -u
run_id=${1:?usage: test_leftovers.sh RUN_ID RUN_FOLDER}
run_folder=${2:?usage: test_leftovers.sh RUN_ID RUN_FOLDER}
mark="ZUB_TEST_RUN=$run_id"
found=0

# The processes with the mark, read with the shell's own means only: a
# command started here would carry nothing, but reads as little as it needs.
marked_processes() {
    local entry pid variables variable
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ] && continue
        variables=()
        mapfile -d "" -t variables 2>/dev/null < "$entry/environ" || continue
        for variable in "${variables[@]}"; do
            if [ "$variable" = "$mark" ]; then
                echo "$pid"
                break
            fi
        done
    done
}
command_of() { tr '\0' ' ' < "/proc/$1/cmdline" 2>/dev/null; }

# A process that is ending as the suite ends (a server its wrapper has just
# stopped) gets ten seconds to go.
for _ in $(seq 100); do
    [ -z "$(marked_processes)" ] && break
    sleep 0.1
done
mapfile -t pids < <(marked_processes)
if [ ${#pids[@]} -gt 0 ]; then
    found=1
    echo "leftovers: ${#pids[@]} process(es) of this run still run:"
    for pid in "${pids[@]}"; do echo "  $pid: $(command_of "$pid")"; done
    kill -TERM "${pids[@]}" 2>/dev/null
    for _ in $(seq 50); do
        alive=0
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [ "$alive" -eq 0 ] && break
        sleep 0.1
    done
    kill -KILL "${pids[@]}" 2>/dev/null
fi

shopt -s nullglob dotglob
left=("$run_folder"/*)
for folder in /tmp/*"$run_id"* /dev/shm/*"$run_id"*; do
    [ "$folder" = "$run_folder" ] || left+=("$folder")
done
if [ ${#left[@]} -gt 0 ]; then
    found=1
    echo "leftovers: ${#left[@]} scratch file(s) or folder(s) of this run are left:"
    printf '  %s\n' "${left[@]}"
    rm -rf "${left[@]}"
fi
rmdir "$run_folder" 2>/dev/null || rm -rf "$run_folder"

[ "$found" -eq 0 ] && echo "leftovers: none (no process of this run runs, no scratch folder is left)"
exit "$found"
