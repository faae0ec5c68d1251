"""Recipes of the game's effects and music.

Each entry: render(sy) builds the sound with the synthesiser module `sy`
(tools/assets/synth.py) and returns its Buffer; rms is the loudness it is
matched to (dB RMS; peaks stay under PEAK_DB); sox is a list of sox effects
applied before the loudness match; loop marks sounds the game loops (they
are built to repeat without a seam and get no fades)."""


def tap_pop(sy, f0, f1, length=0.09, bright=0.0):
    b = sy.Buffer(length + 0.05)
    b.tone(0.0, f0, length, amp=0.8, attack=0.002, decay=length * 1.2, freq_end=f1,
           partials=((1, 1.0), (2, 0.2 + bright)))
    b.noise(0.0, 0.012, amp=0.25, attack=0.0005, lowpass=4000)
    return b


def tap_1(sy):  # taking a tool from the tray: a soft rising pop
    return tap_pop(sy, 520, 900, 0.09)


def tap_3(sy):  # buttons: a friendly wooden tock
    b = sy.Buffer(0.16)
    b.tone(0.0, 1250, 0.12, amp=0.6, attack=0.001, decay=0.07, partials=((1, 1), (1.5, 0.4), (2.4, 0.15)))
    b.tone(0.0, 520, 0.12, amp=0.4, attack=0.001, decay=0.09)
    return b


def tap_5(sy):  # back button of the map: a bubble pop
    return tap_pop(sy, 380, 1300, 0.11)


def tap_6(sy):  # closing a chooser: two little clicks, high then low
    b = sy.Buffer(0.22)
    b.tone(0.0, 1400, 0.07, amp=0.6, attack=0.001, decay=0.05)
    b.tone(0.08, 1000, 0.09, amp=0.6, attack=0.001, decay=0.06)
    return b


def tap_9(sy):  # a flake lands on the plate: china plink
    b = sy.Buffer(0.35)
    b.tone(0.0, 2100, 0.3, amp=0.5, attack=0.001, decay=0.22, partials=((1, 1), (1.5, 0.5), (2.7, 0.2)))
    b.noise(0.0, 0.01, amp=0.2, attack=0.0005, highpass=2000)
    return b


SPARKLE_RUNS = {
    1: (["C6", "E6", "G6", "C7"], 0.07),
    2: (["G5", "B5", "D6", "G6"], 0.07),
    3: (["E6", "G#6", "B6", "E7"], 0.06),
    4: (["A5", "C#6", "E6", "A6", "C#7"], 0.06),
    5: (["C6", "E6", "G6", "C7", "E7", "G7"], 0.06),
    6: (["F5", "A5", "C6", "F6", "A6"], 0.05),
    7: (["D6", "F#6", "A6", "D7", "F#7", "A7", "D8"], 0.04),
}


def sparkle(n):
    def render(sy):
        notes, step = SPARKLE_RUNS[n]
        b = sy.Buffer(step * len(notes) + 0.7, seed=n)
        for i, name in enumerate(notes):
            b.tone(i * step, sy.hz(name), 0.6, amp=0.35, attack=0.002, decay=0.45, partials=sy.BELL)
        # a breath of shimmer under the run
        b.noise(0.0, step * len(notes) + 0.3, amp=0.05, attack=0.05, decay=0.4, highpass=6000)
        return b
    return render


def not_yet(sy):  # a try that did not work: a soft, low "uh-uh", two falling hums
    b = sy.Buffer(0.5)
    b.tone(0.0, 330, 0.16, amp=0.5, attack=0.01, decay=0.12, freq_end=300, partials=((1, 1), (2, 0.15)))
    b.tone(0.2, 290, 0.22, amp=0.5, attack=0.01, decay=0.18, freq_end=240, partials=((1, 1), (2, 0.15)))
    return b


def giggle(sy):  # a touched character: a short bubbly giggle, four quick rising chirps
    b = sy.Buffer(0.55)
    for i, (f0, f1) in enumerate(((700, 900), (780, 980), (720, 940), (820, 1100))):
        b.tone(i * 0.1, f0, 0.08, amp=0.45, attack=0.004, decay=0.06, freq_end=f1, partials=((1, 1), (2, 0.25)))
    return b


def twizzer(sy):  # tweezers pinch: two bright metal ticks
    b = sy.Buffer(0.25)
    for t, f in ((0.0, 3200), (0.06, 4100)):
        b.tone(t, f, 0.12, amp=0.4, attack=0.0005, decay=0.06, partials=((1, 1), (1.33, 0.5)))
        b.noise(t, 0.008, amp=0.3, attack=0.0005, highpass=3000)
    return b


def mask(sy):  # rubbing, looped: soft scrub strokes, five per 1.6 s loop
    import math
    length = 1.6
    b = sy.Buffer(length, seed=7)
    b.noise(0.0, length, amp=0.7, attack=0.0, lowpass=2200, highpass=300,
            shape=lambda tt: 0.15 + 0.85 * math.sin(math.pi * ((tt * 5 / length * 1.6) % 1.0)) ** 2)
    return b


def shower(sy):  # liquid pouring / washing, looped: steady bright hiss
    import math
    length = 2.0
    b = sy.Buffer(length + 0.3, seed=11)
    b.noise(0.0, length + 0.3, amp=0.6, attack=0.0, lowpass=7000, highpass=900,
            shape=lambda tt: 0.85 + 0.15 * math.sin(math.tau * 3 * tt))
    for i in range(18):  # droplets
        t = b.rnd.uniform(0, length)
        b.tone(t, b.rnd.uniform(900, 1800), 0.06, amp=0.12, attack=0.002, decay=0.04,
               freq_end=b.rnd.uniform(1900, 2600))
    crossfade_loop(b, length, 0.3)
    return b


def crossfade_loop(b, length, xfade):
    """Blends the part after `length` into the start so a noise loop has no seam."""
    n = int(length * b.rate)
    x = int(xfade * b.rate)
    for i in range(x):
        w = i / x
        b.data[i] = b.data[i] * w + b.data[n + i] * (1 - w)
    b.data = b.data[:n]


def slide(sy):  # the sprayer's squirt: a quick soft "pssh"
    b = sy.Buffer(0.4, seed=3)
    b.noise(0.0, 0.35, amp=0.7, attack=0.02, decay=0.45, lowpass=(9000, 5000), highpass=(2500, 1500))
    return b


def bubbles(sy):  # bubbling, looped: rising blips
    length = 2.0
    b = sy.Buffer(length + 0.2, seed=5)
    t = 0.0
    while t < length:
        f = b.rnd.uniform(350, 800)
        b.tone(t, f, 0.09, amp=0.35, attack=0.004, decay=0.08, freq_end=f * b.rnd.uniform(1.8, 2.6))
        t += b.rnd.uniform(0.07, 0.2)
    b.wrap_tail(length)
    return b


def crunch(sy):  # munching, looped: crisp bites, four per loop
    length = 1.6
    b = sy.Buffer(length + 0.2, seed=13)
    for i in range(4):
        t0 = i * length / 4
        for k in range(6):
            t = t0 + k * 0.022 + b.rnd.uniform(0, 0.01)
            b.noise(t, 0.03, amp=0.55, attack=0.001, decay=0.03, lowpass=3500, highpass=400)
        b.tone(t0, 160, 0.12, amp=0.3, attack=0.003, decay=0.1)
    b.wrap_tail(length)
    return b


def well_done(sy):  # level complete: a short, warm fanfare
    b = sy.Buffer(2.2, seed=17)
    seq = [("G4", 0.0, 0.16), ("C5", 0.16, 0.16), ("E5", 0.32, 0.16), ("G5", 0.48, 0.9)]
    for name, t, d in seq:
        b.tone(t, sy.hz(name), d + 0.3, amp=0.3, attack=0.02, decay=0.9, partials=sy.BRASS,
               vibrato=0.004)
    for name in ("C4", "E4", "G4", "C5"):
        b.tone(0.48, sy.hz(name), 1.6, amp=0.14, attack=0.05, decay=1.6, partials=sy.SOFT)
    for i, name in enumerate(["C7", "E7", "G7", "C8"]):
        b.tone(0.5 + i * 0.05, sy.hz(name), 0.6, amp=0.08, attack=0.002, decay=0.4, partials=sy.BELL)
    return b


def title_sound(sy):  # the title jingle
    b = sy.Buffer(3.0, seed=19)
    melody = [("E5", 0.0), ("G5", 0.18), ("C6", 0.36), ("B5", 0.54), ("G5", 0.72),
              ("A5", 0.9), ("C6", 1.08), ("E6", 1.26)]
    for name, t in melody:
        b.tone(t, sy.hz(name), 0.9, amp=0.3, attack=0.003, decay=0.8, partials=sy.MUSIC_BOX)
    for name in ("C4", "G4", "E5"):
        b.tone(1.26, sy.hz(name), 1.6, amp=0.12, attack=0.05, decay=1.6, partials=sy.SOFT)
    for i in range(6):
        b.tone(1.3 + i * 0.06, sy.hz("C7") * (1 + 0.12 * i), 0.4, amp=0.06, attack=0.002, decay=0.3,
               partials=sy.BELL)
    return b


def play_s(sy):  # the big play button: swoosh up and a bell
    b = sy.Buffer(0.9, seed=23)
    b.tone(0.0, 300, 0.25, amp=0.5, attack=0.01, decay=0.4, freq_end=1200, partials=sy.SOFT)
    b.noise(0.0, 0.25, amp=0.12, attack=0.05, highpass=(800, 4000))
    b.tone(0.22, sy.hz("C6"), 0.6, amp=0.35, attack=0.002, decay=0.5, partials=sy.BELL)
    b.tone(0.30, sy.hz("G6"), 0.5, amp=0.25, attack=0.002, decay=0.45, partials=sy.BELL)
    return b


def background(sy):
    """A gentle sea lullaby in F major, 3/4 at 84 bpm, 16 bars (34.3 s),
    music box over soft pads, seamless when looped."""
    beat = 60.0 / 84
    bar = 3 * beat
    bars = 16
    length = bars * bar
    b = sy.Buffer(length + 3.0, rate=22050, seed=29)
    chords = [["F3", "A3", "C4"], ["D3", "F3", "A3"], ["Bb2", "D3", "F3"], ["C3", "E3", "G3"]] * 4
    chords[7] = ["C3", "E3", "Bb3"]
    chords[15] = ["C3", "E3", "G3"]
    tune = [
        "A5 C6 F6", "F6 E6 D6", "D6 F6 Bb5", "C6 E6 G6",
        "A5 C6 F6", "A6 G6 F6", "D6 C6 Bb5", "C6 - -",
        "F5 A5 C6", "D6 C6 A5", "Bb5 D6 F6", "E6 D6 C6",
        "A5 C6 F6", "G6 F6 D6", "Bb5 A5 G5", "G5 A5 C6",
    ]
    for i, ch in enumerate(chords):
        t = i * bar
        for name in ch:  # pad: slow swell, two slightly detuned voices
            f = sy.hz(name)
            b.tone(t, f, bar + 0.6, amp=0.06, attack=0.6, release=0.6, partials=sy.SOFT)
            b.tone(t, f * 1.003, bar + 0.6, amp=0.04, attack=0.7, release=0.6, partials=sy.SOFT)
        root = sy.hz(ch[0]) / 2
        b.tone(t, root, bar, amp=0.1, attack=0.02, decay=2.5, partials=SOFT_BASS)
        for k, name in enumerate(tune[i].split()):
            if name == "-":
                continue
            b.tone(t + k * beat, sy.hz(name), 1.6, amp=0.16, attack=0.003, decay=1.5,
                   partials=sy.MUSIC_BOX)
            # a quiet echo an eighth later
            b.tone(t + k * beat + beat / 2, sy.hz(name), 1.2, amp=0.04, attack=0.003, decay=1.1,
                   partials=sy.MUSIC_BOX)
    b.wrap_tail(length)
    return b


SOFT_BASS = ((1, 1.0), (2, 0.3), (3, 0.05))

# Highest peak of any effect or music, dBFS. With the voices' own ceiling
# (speakers.py) and the music lowered under a voice, the loudest moments
# (an announcement or praise over a sparkle, a tool loop and the music)
# still peak below -1 dBFS in the mix. Loops, sparkles and the music sit
# well under the voices (about -18 dB RMS) so a spoken line leads.
PEAK_DB = -6.0

SOUNDS = {
    "Tap_1.mp3": dict(render=tap_1, rms=-22),
    "Tap_3.mp3": dict(render=tap_3, rms=-22),
    "Tap_5.mp3": dict(render=tap_5, rms=-22),
    "Tap_6.mp3": dict(render=tap_6, rms=-22),
    "Tap_9.mp3": dict(render=tap_9, rms=-22),
    "Twizzer.mp3": dict(render=twizzer, rms=-23),
    "Not_Yet.mp3": dict(render=not_yet, rms=-30),
    "Giggle.mp3": dict(render=giggle, rms=-28),
    "Mask.mp3": dict(render=mask, rms=-28, loop=True),
    "Shower.mp3": dict(render=shower, rms=-28, loop=True),
    "Slide.mp3": dict(render=slide, rms=-23),
    "Bubble_SFX.mp3": dict(render=bubbles, rms=-28, loop=True),
    "Crush_S.mp3": dict(render=crunch, rms=-28, loop=True),
    "Well_Done.mp3": dict(render=well_done, rms=-19),
    "Title_Sound.mp3": dict(render=title_sound, rms=-19),
    "Play_S.mp3": dict(render=play_s, rms=-20),
    "BG.mp3": dict(render=background, rms=-27, loop=True),
}
for _n in range(1, 8):
    SOUNDS["Sparkle_S_%d.mp3" % _n] = dict(render=sparkle(_n), rms=-27)
