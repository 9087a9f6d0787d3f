#!/usr/bin/env bash
# Writes the largest input data file the reader accepts, for measuring peak
# memory by hand: 16383 joints 0.6 m apart (9829.2 m, so a one-axle truck
# takes INT(32248.0 + 2) = 32250 one-foot positions), a support at every
# tenth joint and at the last one (1640 supports), one 100 kN axle.
#   bash bench/largest_bridge.sh [INTERMEDIATE_POINTS] > largest.dat
#   printf '\nF\nlargest.report.txt\nlargest.dat\n' | /usr/bin/time -v build/bin/ORVALDA1
set -euo pipefail
points=${1:-0}
joints=16383
echo "LARGEST ACCEPTED BRIDGE"
echo "16383 JOINTS, 1640 SUPPORTS, ONE AXLE"
echo "$joints,0,1640,0,1"
echo "SYMMETRY JOINT,$joints"
echo "LANE LOADING,N"
echo "DEAD LOAD,N"
echo "PRESTRESSING,N"
echo "SETTLEMENT,N"
echo "INTERMEDIATE POINTS,$points"
echo "COORDINATE LINES,1"
echo "$joints,1,0,0.6"
echo "MODULUS OF ELASTICITY (MPa)"
echo "30000"
echo "INERTIA GROUPS,1"
echo "1,$joints,0.5"
echo "SUPPORTS"
for ((j = 1; j <= joints; j += 10)); do echo "$j"; done
echo "$joints"
echo "\"ONE AXLE\",1"
echo "LR"
echo "100"
