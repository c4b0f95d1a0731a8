#!/usr/bin/env python3
"""The beat of a mix: reads raw 16-bit mono samples (low-passed, e.g. by sox) on stdin at the
rate given, takes their level in 10 ms frames and prints the period in seconds between 0.25 s and
1 s at which the level repeats best, with how well it repeats (autocorrelation, 0..1):
    sox mix.wav -t raw -e signed -b 16 -c 1 -r 4000 - trim 4 lowpass 150 | beat.py 4000
"""
import array
import math
import sys

rate = int(sys.argv[1])
data = array.array("h")
data.frombytes(sys.stdin.buffer.read())
hop = rate // 100
env = []
for i in range(0, len(data) - hop, hop):
    s = 0
    for v in data[i:i + hop]:
        s += v * v
    env.append(math.sqrt(s / hop))
if len(env) < 200:
    print("0 0")
    sys.exit(0)
mean = sum(env) / len(env)
env = [e - mean for e in env]
power = sum(e * e for e in env) or 1.0
best, strength = 0, -1.0
for lag in range(25, 101):
    c = sum(env[i] * env[i + lag] for i in range(len(env) - lag)) / power
    if c > strength:
        best, strength = lag, c
print(f"{best / 100:.2f} {strength:.2f}")
