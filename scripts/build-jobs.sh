#!/usr/bin/env bash
# Prints how many compile jobs to run: the machine's cores, at most 8 (the machine is shared).
cores=$(nproc 2>/dev/null || echo 2)
echo $((cores < 8 ? cores : 8))
