#include "engine/audio/recording/RecordingAudioEngine.h"

namespace eng {

bool RecordingAudioEngine::isPlaying(unsigned id) const
{
    auto it = m_effects.find(id);
    return it != m_effects.end() && !it->second.path.empty();
}

size_t RecordingAudioEngine::playingCount() const
{
    size_t n = 0;
    for (const auto& [id, e] : m_effects)
        if (!e.path.empty()) ++n;
    return n;
}

void RecordingAudioEngine::doPlayMusic(const std::string& path, bool loop)
{
    m_musicPath = path;
    m_musicLoop = loop;
    m_musicPaused = false;
}

void RecordingAudioEngine::doPauseMusic()
{
    if (!m_musicPath.empty()) m_musicPaused = true;
}

void RecordingAudioEngine::doResumeMusic() { m_musicPaused = false; }

void RecordingAudioEngine::doStopMusic()
{
    m_musicPath.clear();
    m_musicPaused = false;
}

unsigned RecordingAudioEngine::doPlayEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    unsigned id = ++m_next;
    // Finished one-shot clips are not modelled: a clip "plays" until stopped.
    m_effects[id] = {path, loop, pitch, pan, gain};
    return id;
}

void RecordingAudioEngine::doStopEffect(unsigned id) { m_effects.erase(id); }

} // namespace eng
