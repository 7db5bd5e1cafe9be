#!/usr/bin/python3
"""The tones and silences of a recording of the game's sound device (SDL's disk audio
driver: mono 32-bit floats in the machine's order), in samples.

  tune_gaps.py FILE

Prints one line per tone: its length and the silence after it (the last: none). A silence
is a run of at least 50 samples of exactly 0 (the device renders a silence as zeros; a
square wave, even at 2 kHz, never stays on 0 that long); the silence before the first tone
is left out (the device writes nothing while it is idle, then starts on the first tone).
"""

import array
import sys

SHORTEST_SILENCE = 50


def segments(samples):
    """(tone length, silence after it) for each tone, the last silence None."""
    tones = []
    start = None   # of the current tone
    zeros = 0      # zeros in a row so far
    for i, value in enumerate(samples):
        if value == 0.0:
            zeros += 1
            continue
        if start is None:
            start = i
        elif zeros >= SHORTEST_SILENCE:
            tones.append((i - zeros - start, zeros))
            start = i
        zeros = 0
    if start is not None:
        tones.append((len(samples) - zeros - start, None))
    return tones


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    samples = array.array("f")
    with open(argv[1], "rb") as f:
        samples.frombytes(f.read())
    for tone, silence in segments(samples):
        print(tone, "-" if silence is None else silence)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
