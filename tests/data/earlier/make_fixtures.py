#!/usr/bin/env python3
"""Writes the earlier-product workfile fixtures of this folder.

Every cell is worked out by hand from the formats' definitions, not taken
from any file of the original program:
  MBF single: |x| = b * 2^e with 0.5 <= b < 1, exponent byte E = e + 128,
  then the 23 bits of 2b - 1 (truncated), sign in bit 23; 1e-37 (NA) is
  0x06081CEA. Stored little-endian.
  Mac workfile: IEEE singles, big-endian; NA is 0x7F8000FF.
"""
import struct

# QUARTER.H / QUARTER.WF: quarterly from 1990Q2, 6 observations, series GDP
# and RATE, sample observations 2..5, RESID all NA.
#   GDP  1, 0.5, -2.5, 100, NA, 0.1 (0.1 = 0.8 * 2^-3: E 0x7D, bits 0x4CCCCC)
#   RATE -0.75, 2, 4, 8, 16, 0
cells = {
    'GDP': [0x81000000, 0x80000000, 0x82A00000, 0x87480000, 0x06081CEA, 0x7D4CCCCC],
    'RATE': [0x80C00000, 0x82000000, 0x83000000, 0x84000000, 0x85000000, 0x00000000],
}
resid = [0x06081CEA] * 6
with open('QUARTER.H', 'wb') as f:
    f.write(b'0,2,6,3,0,4,1990,2,0.100000,"####.#",0\n2,5\nGDP\nRATE\n')
data = b'QUORLIX' + b'\0' * 4
for c in resid + cells['GDP'] + cells['RATE']:
    data += struct.pack('<I', c)
data += b'\0' * 128
with open('QUARTER.WF', 'wb') as f:
    f.write(data)


# SMALL.MAC: monthly from 2001M11, 4 observations, X and Y, one sample range
# 2..3, no condition.
#   X 1, NA, -2.5, 3.25      Y 0.5, 2, +infinity (reads as NA), 0
def string(text):
    return struct.pack('>h', len(text)) + text


out = b'Quorelix workfile' + b'\0' * 6 + struct.pack('>hh', 2, 1)
out += struct.pack('>iiiii', 4, 2, 12, 2001, 11) + struct.pack('>f', 0.01) + string(b'####.##')
out += struct.pack('>iii', 0, 2, 3) + struct.pack('>iii', 0, 1, 4) + string(b'')
for c in [0x3F800000, 0x7F8000FF, 0xC0200000, 0x40500000, 0x3F000000, 0x40000000, 0x7F800000, 0x00000000]:
    out += struct.pack('>I', c)
out += string(b'X') + string(b'Y') + struct.pack('>iii', 1, 2, 0) + struct.pack('>h', 0) + string(b'')
with open('SMALL.MAC', 'wb') as f:
    f.write(out)
