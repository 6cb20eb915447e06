#!/usr/bin/env python3
"""Writes src/shell/unicode_tables.inc from Python's Unicode database: the full lower-case
mapping (runs of characters that map by one offset, every character or every second one), the
letters and digits (alphabetic or numeric characters) as ranges, and the characters of Unicode's
Alphabetic property as ranges. Python's database has no Alphabetic property (letters, letter
numbers and the Other_Alphabetic marks such as vowel signs), so that table comes from Perl's copy
of the same Unicode version. Run it again when the tables should follow a newer Unicode version:
tools/unicode_tables.py > src/shell/unicode_tables.inc"""
import subprocess
import sys
import unicodedata

def lower_runs():
    pairs = [(c, ord(chr(c).lower())) for c in range(0x110000)
             if len(chr(c).lower()) == 1 and chr(c).lower() != chr(c)]
    runs = []  # first, last, stride, delta
    for c, l in pairs:
        d = l - c
        if runs:
            first, last, stride, delta = runs[-1]
            if delta == d and (c - last == stride or (first == last and c - last in (1, 2))):
                runs[-1] = (first, c, c - last if first == last else stride, delta)
                continue
        runs.append((c, c, 1, d))
    return runs

def alnum_ranges():
    out = []
    for c in range(0x110000):
        ch = chr(c)
        if ch.isalpha() or ch.isnumeric():
            if out and out[-1][1] == c - 1:
                out[-1][1] = c
            else:
                out.append([c, c])
    return out

def alphabetic_ranges():
    perl = subprocess.run(
        ["perl", "-CS", "-MUnicode::UCD", "-e",
         'print Unicode::UCD::UnicodeVersion(), "\\n";'
         'for my $c (0 .. 0x10FFFF) { next if $c >= 0xD800 && $c <= 0xDFFF;'
         ' print "$c\\n" if chr($c) =~ /\\p{Alphabetic}/ }'],
        check=True, capture_output=True, text=True).stdout.split()
    if perl[0] != unicodedata.unidata_version:
        sys.exit(f"Perl has Unicode {perl[0]}, Python {unicodedata.unidata_version}: the tables would disagree")
    out = []
    for c in map(int, perl[1:]):
        if out and out[-1][1] == c - 1:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out

w = sys.stdout.write
w(f"// Made by tools/unicode_tables.py from Unicode {unicodedata.unidata_version}; do not edit.\n")
w("// Lower case: {first, last, stride, delta}, for first <= c <= last with (c - first) % stride == 0.\n")
w("constexpr LowerRun kLowerRuns[] = {\n")
for first, last, stride, delta in lower_runs():
    w(f"    {{0x{first:X}, 0x{last:X}, {stride}, {delta}}},\n")
w("};\n")
w("// Letters and digits: {first, last}.\n")
w("constexpr CharRange kAlnumRanges[] = {\n")
for first, last in alnum_ranges():
    w(f"    {{0x{first:X}, 0x{last:X}}},\n")
w("};\n")
w("// Unicode's Alphabetic property: {first, last}.\n")
w("constexpr CharRange kAlphabeticRanges[] = {\n")
for first, last in alphabetic_ranges():
    w(f"    {{0x{first:X}, 0x{last:X}}},\n")
w("};\n")
