/*
 * Resolves sound names, traces the requests and hands the playing to the do... hooks, while
 * keeping music and effects below any voice. playVoice puts its id among m_duckers, and update,
 * run once a frame, drops the ids that no longer sound and glides two decibel levels, one for
 * music and one for effects, down or back up. playEffect consults the same list to choose between
 * a fixed lower start and following the shared effect level.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::string AudioEngine::resolve(const std::string& file) const
{
    // With no FileUtils attached every name resolves to "", which the callers treat as a missing
    // file.
    return m_files ? m_files->fullPathForFilename(file) : std::string();
}

bool AudioEngine::reportMissing(const std::string& file, const std::string& fullPath)
{
    if (!fullPath.empty()) return false;
    if (m_reportedMissing.insert(file).second) log("Missing sound: %s", file.c_str());
    return true;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    const std::string full = resolve(file);
    const bool missing = reportMissing(file, full);
    if (m_trace) {
        std::vector<Trace::Field> fields = {{"op", "play"}, {"file", file}, {"loop", loop}};
        if (missing) fields.emplace_back("missing", true);
        m_trace->emit("music", std::move(fields));
    }
    doPlayMusic(full, loop);
}

void AudioEngine::pauseBackgroundMusic()
{
    if (m_trace) m_trace->emit("music", {{"op", "pause"}});
    doPauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    if (m_trace) m_trace->emit("music", {{"op", "resume"}});
    doResumeMusic();
}

void AudioEngine::stopBackgroundMusic()
{
    if (m_trace) m_trace->emit("music", {{"op", "stop"}});
    doStopMusic();
}

bool AudioEngine::voiceSounding() const
{
    // Ids stay in m_duckers until the next update, so a voice that has just finished is still
    // listed and has to be asked.
    return m_voiceComing ||
           std::any_of(m_duckers.begin(), m_duckers.end(), [this](unsigned id) { return doIsEffectSounding(id); });
}

unsigned AudioEngine::startEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    const std::string full = resolve(file);
    const bool missing = reportMissing(file, full);
    // Played before it is traced, because the trace entry carries the id this call returns.
    unsigned id = doPlayEffect(full, loop, pitch, pan, gain);
    if (m_trace) {
        // A missing file sounds nothing; the trace says so rather than that it played.
        std::vector<Trace::Field> fields = {{"file", file}, {"loop", loop}, {"id", int64_t(id)}};
        if (missing) fields.emplace_back("missing", true);
        m_trace->emit("effect", std::move(fields));
    }
    return id;
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    // -10 dB is a factor of about 0.316, so a gain of 0.5 starts at about 0.158. Such an effect is
    // not set to follow the shared level, or it would be lowered twice.
    if (voiceSounding()) return startEffect(file, loop, pitch, pan, gain * std::pow(10.0f, kEffectDuckDb / 20.0f));
    const unsigned id = startEffect(file, loop, pitch, pan, gain);
    doSetEffectDucks(id, true);
    return id;
}

unsigned AudioEngine::playVoice(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    // Cleared first: from here on the voice's own id in m_duckers does the holding.
    m_voiceComing = false;
    unsigned id = startEffect(file, loop, pitch, pan, gain);
    duckMusicWhile(id);
    return id;
}

void AudioEngine::stopEffect(unsigned id)
{
    if (m_trace) m_trace->emit("effect_stop", {{"id", int64_t(id)}});
    doStopEffect(id);
}

void AudioEngine::pauseAllEffects()
{
    if (m_trace) m_trace->emit("effects", {{"op", "pause"}});
    doPauseAllEffects();
}

void AudioEngine::resumeAllEffects()
{
    if (m_trace) m_trace->emit("effects", {{"op", "resume"}});
    doResumeAllEffects();
}

void AudioEngine::stopAllEffects()
{
    if (m_trace) m_trace->emit("effects", {{"op", "stop"}});
    doStopAllEffects();
}

void AudioEngine::duckMusicWhile(unsigned id)
{
    doSetEffectDucks(id, false);
    if (std::find(m_duckers.begin(), m_duckers.end(), id) == m_duckers.end()) m_duckers.push_back(id);
}

namespace {
/// One frame's step of a level (dB) toward 0 or toward `lowDb` (< 0): down in
/// `downSeconds`, up in AudioEngine::kRestoreSeconds, whatever the depth.
float glide(float db, bool down, float lowDb, float downSeconds, float dt)
{
    const float target = down ? lowDb : 0.0f;
    // At 60 frames a second the music falls 8 / 0.06 / 60, about 2.2 dB a frame, and rises about
    // 0.44 dB. The clamp lands exactly on the target, so update can compare levels with != and
    // stop calling the hooks once a level has settled.
    if (db > target) return std::max(target, db + lowDb / downSeconds * dt);
    if (db < target) return std::min(target, db - lowDb / AudioEngine::kRestoreSeconds * dt);
    return db;
}
} // namespace

void AudioEngine::update(float dt)
{
    m_voiceComing = false;
    std::erase_if(m_duckers, [this](unsigned id) { return !doIsEffectSounding(id); });
    const bool down = !m_duckers.empty();
    if (const float db = glide(m_duckDb, down, kDuckDb, kDuckSeconds, dt); db != m_duckDb) {
        m_duckDb = db;
        doSetMusicGain(std::pow(10.0f, db / 20.0f));
    }
    if (const float db = glide(m_effectDuckDb, down, kEffectDuckDb, kEffectDuckSeconds, dt); db != m_effectDuckDb) {
        m_effectDuckDb = db;
        doSetEffectGain(std::pow(10.0f, db / 20.0f));
    }
}

} // namespace eng
