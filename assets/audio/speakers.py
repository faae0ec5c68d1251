"""The game's text-to-speech voices, one per speaker.

voice: "festival:<voice>" (the HTS voice, the most natural one) or
"flite:<voice>"; rate: how fast to speak, 1 = the voice's own pace (a line
that does not fit its seconds is spoken faster, up to MAX_RATE); post: sox
effects that give the speaker a character of its own. Pitch changes stay
within a few semitones so the voice keeps its shape instead of going
cartoon-thin."""

SLT = "festival:voice_cmu_us_slt_arctic_hts"

SPEAKERS = {
    # the young mermaid: a bright girl's voice, the female voice raised and
    # given a little sparkle on top
    "mermaid": dict(voice=SLT, rate=1.05, post=["pitch", "300", "treble", "2", "4000"]),
    # Nimo the fish: high and bubbly, a quick watery wobble
    "fish": dict(voice=SLT, rate=1.1, post=["pitch", "550", "tremolo", "9", "15"]),
    # the elder sister: clearly female and warm, unhurried, a little fuller below
    "sister": dict(voice=SLT, rate=0.95, post=["pitch", "200", "bass", "3", "220", "treble", "-1", "5000"]),
    # the sea witch: low but female and friendly, with a small cave echo
    "witch": dict(voice=SLT, rate=0.95, post=["pitch", "-250", "bass", "2", "200", "echo", "0.8", "0.75", "45", "0.2"]),
    # the prince: a young man
    "prince": dict(voice="flite:awb", rate=1.0, post=["bass", "2", "180"]),
    # praise and level announcements: a cheerful narrator, lifted and lively
    "cheer": dict(voice=SLT, rate=1.05, post=["pitch", "250", "treble", "2", "4000"]),
}

# Clips must end this much before their line's seconds run out: the mp3
# frame padding adds a few tens of milliseconds when decoded.
MARGIN_SECONDS = 0.2
# Fastest rate that stays clear to a child; a line still too long there is
# gently time-stretched by sox instead.
MAX_RATE = 1.35
# Longest pause kept inside a line; a line that would not end in time keeps
# only MIN_PAUSE before it is spoken faster.
MAX_PAUSE = 0.22
MIN_PAUSE = 0.07
# Loudness of speech, dB RMS, and its highest peak, dBFS: the headroom lets a
# voice sound over a sparkle, a tool loop and the (lowered) music unclipped.
TARGET_RMS_DB = -18.0
PEAK_DB = -5.0
