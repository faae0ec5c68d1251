#include "engine/audio/AudioEngine.h"

#include "engine/base/Trace.h"
#include "engine/files/FileUtils.h"

namespace eng {

std::string AudioEngine::resolve(const std::string& file) const
{
    return m_files ? m_files->fullPathForFilename(file) : std::string();
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    if (m_trace) m_trace->emit("music", {{"op", "play"}, {"file", file}, {"loop", loop}});
    doPlayMusic(resolve(file), loop);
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

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    unsigned id = doPlayEffect(resolve(file), loop, pitch, pan, gain);
    if (m_trace) m_trace->emit("effect", {{"file", file}, {"loop", loop}, {"id", int64_t(id)}});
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

} // namespace eng
