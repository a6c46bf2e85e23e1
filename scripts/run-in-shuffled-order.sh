#!/bin/sh
# Runs a test program once with its suites and tests in a new order.
# The seed is printed first, so a failing order can be run again; only the
# tests that fail print their output, so a failure stands at the top of the
# log, where a truncated log still shows it.
program=$1
shift
seed=$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')
seed=$((seed % 99999 + 1))
echo "order: $program --gtest_shuffle --gtest_random_seed=$seed"
exec "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 "$@"
