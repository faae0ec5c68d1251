"""The game's voices, one per speaker, all made from the one full-band HTS
voice of Debian (the most natural English voice it has; its male voices are
16 kHz and sound muffled beside it).

voice: "festival:<voice>" or "flite:<voice>"; rate: how fast to speak,
1 = the voice's own pace (slowed where a line still goes faster than
PACE_GOAL, a little faster only where a line must fit its seconds).
Praat then makes the character: pitch: the median pitch, Hz; range: how
much wider than the voice's own the intonation swings (2 = twice the
semitones); formant: the formant shift, > 1 a smaller, younger throat,
< 1 a bigger one. post: a touch of sox colour after that (tone, a faint
echo), never an effect that hides the voice."""

SLT = "festival:voice_cmu_us_slt_arctic_hts"

SPEAKERS = {
    # the young mermaid: a bright, lively girl, the widest tune of all
    "mermaid": dict(voice=SLT, rate=0.9, pitch=250, range=2.0, formant=1.10, post=["treble", "1.5", "4000"]),
    # Nimo the fish: small and bubbly, the highest and the smallest throat
    "fish": dict(voice=SLT, rate=0.95, pitch=315, range=1.8, formant=1.18, post=["treble", "1", "5000"]),
    # the elder sister: warm and calm, a young woman, lower and fuller
    "sister": dict(voice=SLT, rate=0.88, pitch=200, range=1.6, formant=1.03,
                   post=["bass", "2", "220", "treble", "-1", "5000"]),
    # the sea witch: low, slow and kindly, with a faint cave around her
    "witch": dict(voice=SLT, rate=0.85, pitch=165, range=1.5, formant=0.94,
                  post=["bass", "2", "200", "echo", "0.8", "0.8", "45", "0.12"]),
    # the prince: a young man, the same voice with a longer throat
    "prince": dict(voice=SLT, rate=0.9, pitch=118, range=1.5, formant=0.84, post=["bass", "1.5", "180"]),
    # praise and level announcements: a cheerful narrator, a little louder
    # than the dialogue (each of its clips starts with a sparkle)
    "cheer": dict(voice=SLT, rate=0.9, pitch=240, range=1.8, formant=1.06, post=["treble", "1.5", "4000"],
                  lufs=-19.2),
}

# Clips must end this much before their line's seconds run out: the mp3
# frame padding adds about 40 ms when decoded.
MARGIN_SECONDS = 0.1
# Words a second a child follows easily (first word's start to last word's
# end); a line goes slower than this wherever its seconds allow.
PACE_GOAL = 3.1
# Slowest and fastest speaking rates: slower drags the vowels, faster is
# hard to follow. A line that does not fit even at MAX_RATE needs shorter
# wording.
MIN_RATE = 0.6
MAX_RATE = 1.15
# Pause between two sentences, and its least where a line is short of time;
# other pauses (after a comma) are kept up to MAX_PAUSE, squeezed to
# MIN_PAUSE where the line is short of time.
SENTENCE_PAUSE = 0.36
MIN_SENTENCE_PAUSE = 0.30
MAX_PAUSE = 0.22
MIN_PAUSE = 0.10
# Every clip is levelled to this integrated loudness (a speaker's "lufs"
# where it has one), its true peak kept under the ceiling: the same loudness
# for every line, with the headroom to sound over a sparkle, a tool loop and
# the (lowered) music.
TARGET_LUFS = -20.0
TRUE_PEAK_DBTP = -5.0
