#!/usr/bin/env bash
# The precision guard end to end: three 30 m spans under one 100 kN axle,
# meshed with 20, 100 or 500 members per span. Single precision is accurate
# at 20 (the report carries no note); at 100 its round-off would show and at
# 500 it cannot factorise the matrix, so those runs compute in double, say
# so once after the echo, and print the exact values. Program A steps the
# axle one foot at a time in a model kept in feet, program C (ORVALDB) 1/1.64 m
# at a time in metres.
# Usage: precision_cases.sh ORVALDA1|ORVALDB MEMBERS_PER_SPAN [A|C]
set -u
exe=$1
n=$2
program=${3:-A}

. "$(dirname "${BASH_SOURCE[0]}")/case_helpers.sh"
enter_work_folder

joints=$((3 * n + 1))
dx=$(awk -v n="$n" 'BEGIN { printf "%.9g", 30 / n }')
if [ "$program" = C ]; then
    header="$joints,0,4,0
SYMMETRY,$joints"
    truck_line='LIVE LOAD:'
else
    header="$joints,0,4,0,1
SYMMETRY,$joints
LANE,N
DEAD,N
PRESTRESS,N
SETTLEMENT,N"
    truck_line='LIVE LOAD TYPE'
fi
cat > mesh.dat <<DATA
THREE SPANS
ONE AXLE
$header
POINTS,0
COORDINATES,1
$joints,1,0,$dx
MODULUS (MPa)
30000
INERTIA,1
1,$joints,2.5
SUPPORTS
1
$((n + 1))
$((2 * n + 1))
$joints
TRUCK,1
LR
100
DATA
printf '\nF\nreport.txt\nmesh.dat\n' | "$exe" > console.txt || fail "exit status $?"

notes=$(grep -c '^NOTE: ' report.txt)
if [ "$n" -le 20 ]; then
    [ "$notes" = 0 ] || fail "a mesh of $n members per span needs no double precision"
else
    [ "$notes" = 1 ] || fail "expected one note on the report, found $notes"
    [ "$(grep -c '^NOTE: .*RESULTS COMPUTED IN DOUBLE PRECISION$' console.txt)" = 1 ] ||
        fail "the console does not say the run computed in double"
    # The note stands after the echo and before the truck.
    awk -v t="$truck_line" '/Beam Moment of Inertia/ { echo = NR } /^NOTE: / { note = NR } index($0, t) { truck = NR }
         END { exit !(echo < note && note < truck) }' report.txt || fail "note out of place"

    # Hand calculation (three-moment equation, equal spans L = 30 m = 98.4252 ft,
    # P = 100 kN; program A's axle on whole feet, program C's on steps of
    # 1/1.64 m, L = 30 m, moments printed as computed). Axle at a in span 1:
    #   M_B = -(4/15) P a (L^2 - a^2) / L^2,  M_C = -M_B / 4,
    #   moment at x = L/2 (a <= x): P a (L - x) / L + M_B x / L;
    # the largest is at a = 49 ft: 1958.6 kN.ft = 597.0 kN.m (program C:
    # at a = 25 / 1.64 m, 587.0 kN.m).
    #   reaction at B: P a / L - 9/4 M_B / L.
    # Axle at b from B in span 2 (c = L - b): r1 = -P b c (L + c) / L^2,
    # r2 = -P b c (L + b) / L^2, M_B = (4 r1 - r2) / 15, M_C = (4 r2 - r1) / 15,
    #   reaction at B: -M_B / L + P c / L + (M_C - M_B) / L.
    # The largest reaction at B: over the axle positions of spans 1 and 2
    # (the influence line peaks inside span 1, not over B).
    if [ "$program" = C ]; then unit=1; step=$(awk 'BEGIN { printf "%.17g", 1 / 1.64 }'); else unit=3.28084; step=1; fi
    expected=$(awk -v unit="$unit" -v step="$step" 'function mb1(a) { return -(4/15) * P * a * (L*L - a*a) / (L*L) }
        BEGIN { P = 100; L = 30 * unit; x = L / 2
                best = 0; rb = 0
                for (k = 1; k * step < L; k++) {
                    a = k * step
                    m = (a <= x) ? P*a*(L-x)/L + mb1(a)*x/L : P*(L-a)*x/L + mb1(a)*x/L
                    if (m > best) best = m
                    r = P*a/L - 9/4*mb1(a)/L
                    if (r > rb) rb = r
                }
                for (k = 1; k * step < 2 * L; k++) {
                    if (k * step <= L) continue
                    b = k * step - L; c = L - b; r1 = -P*b*c*(L+c)/(L*L); r2 = -P*b*c*(L+b)/(L*L)
                    m_b = (4*r1 - r2)/15; m_c = (4*r2 - r1)/15
                    r = -m_b/L + P*c/L + (m_c - m_b)/L
                    if (r > rb) rb = r
                }
                printf "%.3f %.3f\n", best / unit, rb }')
    moment=${expected% *}
    reaction=${expected#* }
    # The moment row at x = 15.0 m (the middle of span 1), its MAX MOM field.
    found=$(awk '/MAXIMUM AND MINIMUM MOMENTS/ { t = 1 } /MAXIMUM AND MINIMUM SHEARS/ { t = 0 }
                 t && $3 == "15.0" { print $4; exit }' report.txt)
    awk -v f="$found" -v e="$moment" 'BEGIN { exit !(f != "" && f - e <= 0.1 && e - f <= 0.1) }' ||
        fail "maximum moment at the middle of span 1: expected $moment, found \"$found\""
    # The second reaction row is support B; its MAX VERT R field.
    found=$(awk '/MAX VERT R/ { t = 1; next } t && NF >= 6 && $2 ~ /^-?[0-9]+[.][0-9]$/ { if (++row == 2) { print $3; exit } }' report.txt)
    awk -v f="$found" -v e="$reaction" 'BEGIN { exit !(f != "" && f - e <= 0.1 && e - f <= 0.1) }' ||
        fail "largest reaction at joint $((n + 1)): expected $reaction, found \"$found\""
    found=$(awk '/MAX VERT R/ { t = 1; next } t && NF >= 6 && $2 ~ /^-?[0-9]+[.][0-9]$/ { print $3; exit }' report.txt)
    [ "$found" = "100.0" ] || fail "largest reaction at joint 1 (the axle on it): expected 100.0, found $found"
fi
echo "PASS: $n members per span"
