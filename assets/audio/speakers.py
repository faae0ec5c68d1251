"""The game's text-to-speech voices (espeak-ng), one per speaker.

voice: espeak-ng voice+variant; pitch: 0..99; rate: words per minute to try
first; post: sox effects that give the speaker a colour of its own."""

SPEAKERS = {
    # the young mermaid: bright, young, American
    "mermaid": dict(voice="en-us+f3", pitch=72, rate=165, post=[]),
    # Nimo the fish: high and bubbly, a little watery wobble
    "fish": dict(voice="en-us+m3", pitch=80, rate=175, post=["pitch", "350", "tremolo", "7", "18"]),
    # the elder sister: warm, lower, British
    "sister": dict(voice="en-gb+f2", pitch=52, rate=160, post=[]),
    # the sea witch: low, husky, with a small cave echo (friendly, not scary)
    "witch": dict(voice="en+f4", pitch=28, rate=150, post=["echo", "0.8", "0.75", "45", "0.22"]),
    # the prince: a young man's voice, British
    "prince": dict(voice="en-gb+m1", pitch=42, rate=160, post=[]),
    # praise and level announcements: a cheerful narrator
    "cheer": dict(voice="en-us+f2", pitch=85, rate=150, post=[]),
}

# Clips must end this much before their line's seconds run out: the mp3
# frame padding adds a few tens of milliseconds when decoded.
MARGIN_SECONDS = 0.2
# Above this many words per minute espeak-ng stops being clear to a child;
# a line that is still too long there is time-stretched by sox instead.
MAX_RATE = 290
# Longest pause kept inside a line; a line that would not end in time keeps
# only MIN_PAUSE before it is spoken faster.
MAX_PAUSE = 0.22
MIN_PAUSE = 0.07
# Loudness of speech, dB RMS (peaks are held below -1 dBFS).
TARGET_RMS_DB = -16.0
