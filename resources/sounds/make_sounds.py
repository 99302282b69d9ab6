#!/usr/bin/env python3
"""Writes the program's two event sounds, error.wav and success.wav.

Both are short sine-tone pairs, 16-bit mono at 22050 Hz, with a soft attack
and release so they do not click. The output is the same on every run:
rerun this script only to change a sound, and commit the WAV files with it.
"""
import math
import pathlib
import struct
import wave

RATE = 22050
PEAK = 0.45 * 32767
RAMP_SECONDS = 0.008

# (frequency in Hz, seconds) per tone, played one after the other.
SOUNDS = {
    # A falling minor third: something went wrong.
    "error.wav": [(659.3, 0.11), (523.3, 0.15)],
    # A rising fifth: done.
    "success.wav": [(523.3, 0.09), (784.0, 0.14)],
}


def tone(frequency, seconds):
    count = round(RATE * seconds)
    ramp = round(RATE * RAMP_SECONDS)
    samples = []
    for i in range(count):
        envelope = min(1.0, i / ramp, (count - 1 - i) / ramp)
        samples.append(round(PEAK * envelope * math.sin(2 * math.pi * frequency * i / RATE)))
    return samples


def main():
    folder = pathlib.Path(__file__).resolve().parent
    for name, tones in SOUNDS.items():
        samples = [s for f, secs in tones for s in tone(f, secs)]
        with wave.open(str(folder / name), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(struct.pack("<%dh" % len(samples), *samples))


if __name__ == "__main__":
    main()
