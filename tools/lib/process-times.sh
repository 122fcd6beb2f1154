# shellcheck shell=bash
# Sourced by the bench scripts: the processor time a running process has
# used so far.

# run_ns PID: the scheduler's run time, in nanoseconds (/proc/PID/schedstat).
run_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
# cpu_ticks PID: user plus system time, in clock ticks (/proc/PID/stat).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
