"""The two text-to-speech engines the voices are made with, behind one call.

speak(voice, text, rate, wav) writes a mono 16-bit wav of `text` and returns
one (start, end) pair in seconds per whitespace-separated word of `text`
(the caption's words, punctuation attached), in the wav's own time.

- Festival (the HTS voice and its relatives): the utterance's tokens are the
  caption's words, each token's words carry their times.
- flite: it prints the end time of every phone of the whole line; each
  caption word is spoken alone to learn its phones, and the two phone lists
  are matched up so every word gets the span of its phones.

Both engines are deterministic: the same text gives the same samples."""

import difflib
import os
import subprocess
import tempfile


class SpeechError(Exception):
    pass


def caption_words(text):
    return text.split()


def _scheme_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


# Prints "W <token index> <start> <end>" for every spoken word of every
# top-level token; punctuation tokens carry no Word items and print nothing.
_FESTIVAL_SCRIPT = """
(%(voice)s)
(set! hts_engine_params (append hts_engine_params (list (list "-r" %(rate).4f))))
(set! utt (utt.synth (Utterance Text %(text)s)))
(utt.save.wave utt %(wav)s 'riff)
(set! tok (utt.relation.first utt 'Token))
(set! n 0)
(while tok
  (mapcar (lambda (d)
            (if (item.relation d 'Word)
                (format t "W %%d %%f %%f\\n" n (item.feat d "word_start") (item.feat d "word_end"))))
          (item.daughters tok))
  (set! n (+ n 1))
  (set! tok (item.next tok)))
"""


def _festival(voice, text, rate, wav):
    words = caption_words(text)
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "say.scm")
        with open(script, "w", encoding="utf-8") as f:
            f.write(_FESTIVAL_SCRIPT % dict(voice=voice, rate=rate, text=_scheme_string(text), wav=_scheme_string(wav)))
        r = subprocess.run(["festival", "-b", script], capture_output=True, text=True)
    if r.returncode != 0 or not os.path.exists(wav):
        raise SpeechError("festival failed on %r: %s" % (text, r.stderr.strip()))
    spans = {}
    for line in r.stdout.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[0] == "W":
            i, s, e = int(parts[1]), float(parts[2]), float(parts[3])
            a, b = spans.get(i, (s, e))
            spans[i] = (min(a, s), max(b, e))
    # Tokens are the caption's words in order (punctuation-only tokens spoke nothing).
    spoken = [spans[i] for i in sorted(spans)]
    if len(spoken) != len(words):
        raise SpeechError("festival spoke %d words of %d in %r" % (len(spoken), len(words), text))
    return spoken


def _flite_phones(voice, text, stretch, wav="none", durations=False):
    cmd = ["flite", "-voice", voice, "--setf", "duration_stretch=%.4f" % stretch,
           "-psdur" if durations else "-ps", "-t", text, "-o", wav]
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise SpeechError("flite failed on %r: %s" % (text, r.stderr.strip()))
    return r.stdout.split()


def _flite(voice, text, rate, wav):
    stretch = 1.0 / rate
    timed = []  # (phone, start, end)
    t = 0.0
    for item in _flite_phones(voice, text, stretch, wav, durations=True):
        name, end = item.rsplit(":", 1)
        timed.append((name, t, float(end)))
        t = float(end)
    line = [(p, s, e) for p, s, e in timed if p != "pau"]
    owner, alone = [], []
    for i, w in enumerate(caption_words(text)):
        ph = [p for p in _flite_phones(voice, w, stretch) if p != "pau"]
        alone += ph
        owner += [i] * len(ph)
    match = difflib.SequenceMatcher(None, [p for p, _, _ in line], alone, autojunk=False)
    spans = {}
    for blk in match.get_matching_blocks():
        for k in range(blk.size):
            _, s, e = line[blk.a + k]
            w = owner[blk.b + k]
            a, b = spans.get(w, (s, e))
            spans[w] = (min(a, s), max(b, e))
    n = len(caption_words(text))
    if sorted(spans) != list(range(n)):
        raise SpeechError("flite: no phones matched for some words of %r" % text)
    return [spans[i] for i in range(n)]


def speak(voice, text, rate, wav):
    """voice: "festival:<voice function>" or "flite:<voice name>"; rate > 1 speaks faster."""
    engine, _, name = voice.partition(":")
    if engine == "festival":
        return _festival(name, text, rate, wav)
    if engine == "flite":
        return _flite(name, text, rate, wav)
    raise SpeechError("unknown speech engine in %r" % voice)
