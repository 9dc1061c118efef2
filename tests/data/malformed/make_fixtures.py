#!/usr/bin/env python3
"""Writes the damaged workfiles of this folder from a sound two-page
workfile (first page: C, RESID, X, M and its page record; second page: C,
RESID, Y and its page record), as saved by:

    wfcreate(page=first) q 1990q1 1991q4
    genr x = 1.5
    matrix(2,2) m = 3
    pagecreate(page=second) a 2001 2003
    genr y = 4
    wfsave base.kwf

Usage: make_fixtures.py base.kwf   (writes the fixtures beside this script)
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def directory(b, header):
    (offset,) = struct.unpack_from('<I', b, header + 70 + 10)
    first, last = struct.unpack_from('<ii', b, offset)
    return offset, last - first + 1


def slot_v4(b, header, index):
    offset, _ = directory(b, header)
    return offset + 30 + 70 * (index - 1)


def slot_ext(b, header, index):
    offset, n = directory(b, header)
    return offset + 30 + 70 * n + 360 * (index - 1)


def slot_named(b, header, name):
    _, n = directory(b, header)
    for i in range(1, n + 1):
        at = slot_v4(b, header, i)
        if b[at + 18:at + 48].split(b'\0')[0] == name:
            return i
    raise KeyError(name)


def set_entry(b, header, index, **fields):
    """Changes type, length or offset of a slot's entry in both its short
    (version-4) and its long (extension) form."""
    short = slot_v4(b, header, index)
    long_ = slot_ext(b, header, index) + 12
    if 'type' in fields:
        struct.pack_into('<H', b, short, fields['type'])
        struct.pack_into('<H', b, long_, fields['type'] | 0x8000)
    if 'length' in fields:
        struct.pack_into('<i', b, short + 2, fields['length'])
        struct.pack_into('<i', b, long_ + 2, fields['length'])
    if 'offset' in fields:
        struct.pack_into('<I', b, short + 10, fields['offset'] & 0xFFFFFFFF)
        struct.pack_into('<Q', b, long_ + 10, fields['offset'])


def entry_of(b, header, index):
    at = slot_v4(b, header, index)
    return struct.unpack_from('<hiIII', b, at)


def main():
    base = bytearray(open(sys.argv[1], 'rb').read())
    second = struct.unpack_from('<I', base, 112 + 32)[0]
    page_record = struct.unpack_from('<i', base, 112 + 2)[0]
    fixtures = {}

    fixtures['not_a_workfile.kwf'] = b'This is a text file that someone named as a workfile.\n' * 8
    b = bytearray(base)
    b[0:22] = b'Korvan File V99'.ljust(22, b'\0')
    fixtures['newer_magic.kwf'] = b
    fixtures['empty.kwf'] = b''
    fixtures['truncated_header.kwf'] = base[:100]
    dir_offset, _ = directory(base, 0)
    fixtures['truncated_directory.kwf'] = base[:dir_offset + 30 + 100]
    x = slot_named(base, 0, b'X')
    _, _, _, x_offset, _ = entry_of(base, 0, x)
    fixtures['truncated_body.kwf'] = base[:x_offset + 40]

    b = bytearray(base)
    struct.pack_into('<i', b, 112 + 2, 0)
    fixtures['no_page_record.kwf'] = b
    b = bytearray(base)
    set_entry(b, 0, page_record, type=5)
    fixtures['page_record_wrong_type.kwf'] = b
    b = bytearray(base)
    _, _, _, record_offset, _ = entry_of(base, 0, page_record)
    struct.pack_into('<i', b, record_offset + 4, 999)
    fixtures['bad_directory_index.kwf'] = b
    b = bytearray(base)
    struct.pack_into('<i', b, record_offset, -5)
    fixtures['negative_object_count.kwf'] = b
    b = bytearray(base)
    set_entry(b, 0, x, type=200)
    fixtures['unknown_record_type.kwf'] = b
    b = bytearray(base)
    struct.pack_into('<i', b, 112 + 28, 120000001)
    fixtures['too_many_observations.kwf'] = b
    b = bytearray(base)
    struct.pack_into('<I', b, second + 112 + 32, second)
    fixtures['segment_loop.kwf'] = b
    b = bytearray(base)
    set_entry(b, 0, page_record, length=300000000)
    fixtures['huge_record_part.kwf'] = b
    b = bytearray(base)
    set_entry(b, 0, x, offset=len(base) + 1000)
    fixtures['entry_past_end.kwf'] = b

    for name, data in fixtures.items():
        with open(os.path.join(HERE, name), 'wb') as out:
            out.write(bytes(data))


if __name__ == '__main__':
    main()
