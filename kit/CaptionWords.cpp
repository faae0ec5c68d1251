/*
 * Turns a clip's word timings into one-shot timers that light a caption's words in turn. Starting
 * a line first clears the previous one, then books the words and a last step that puts the light
 * out. Timings that are missing, unreadable or different in number from the caption's words leave
 * it unlit.
 */
#include "kit/CaptionWords.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"

#include <cstdio>
#include <fstream>
#include <set>

namespace kit {

namespace {

std::string wordsFileOf(const std::string& voiceFile)
{
    // Only the last dot counts, so "a.b.mp3" becomes "a.b.words"; a name without a dot just gains
    // the ending.
    const size_t dot = voiceFile.rfind('.');
    return (dot == std::string::npos ? voiceFile : voiceFile.substr(0, dot)) + ".words";
}

/// Logs a file's trouble once per run, so a caption shown every few seconds
/// does not fill the log.
void reportOnce(const char* what, const std::string& file)
{
    static std::set<std::string> reported;
    if (reported.insert(file).second) eng::log("%s: %s", what, file.c_str());
}

std::string stepKey(int word)
{
    return "Word_Light_" + std::to_string(word);
}

} // namespace

std::vector<WordTime> loadWordTimes(const std::string& voiceFile)
{
    const std::string name = wordsFileOf(voiceFile);
    const std::string path = eng::Engine::get()->files().fullPathForFilename(name);
    if (path.empty()) {
        reportOnce("Missing word timings", name);
        return {};
    }
    std::ifstream in(path);
    std::vector<WordTime> out;
    std::string row;
    float lastEnd = 0;
    while (std::getline(in, row)) {
        if (row.empty()) continue;
        WordTime w;
        // Room for one character and the terminator: the word's presence is checked, its text is
        // not kept.
        char word[2];
        // "<start>\t<end>\t<word>": times ascending, each word after the last
        if (std::sscanf(row.c_str(), "%f %f %1s", &w.start, &w.end, word) != 3 || w.end < w.start ||
            w.start < lastEnd - 1e-3f) {
            // One bad row rejects the whole file, since skipping it would shift the index of every
            // later word. The check allows about a millisecond of overlap: after an end of 1.5, a
            // start of 1.4995 passes and 1.49 does not.
            reportOnce("Unreadable word timings", name);
            return {};
        }
        lastEnd = w.end;
        out.push_back(w);
    }
    return out;
}

void CaptionWords::start(eng::Label* caption, const std::string& voiceFile)
{
    // This must come before m_caption changes, so that the old caption loses its light.
    stop();
    m_caption = caption;
    if (!caption) return;
    const std::vector<WordTime> times = loadWordTimes(voiceFile);
    if (times.empty()) return;
    if (int(times.size()) != caption->getWordCount()) {
        reportOnce("Word timings do not match the caption", wordsFileOf(voiceFile));
        return;
    }
    const int n = int(times.size());
    for (int k = 0; k < n; ++k) {
        if (times[size_t(k)].start <= 0) {
            light(k);
        } else {
            m_clock.scheduleOnce([this, k](float) { light(k); }, times[size_t(k)].start, stepKey(k));
        }
    }
    // the last word goes out when it has been said
    m_clock.scheduleOnce([this](float) { light(-1); }, times.back().end, stepKey(n));
    // Three words use keys 0 to 2 for lighting and 3 for the end, giving 4 keys for stop() to
    // walk.
    m_scheduled = n + 1;
}

void CaptionWords::stop()
{
    for (int k = 0; k < m_scheduled; ++k)
        m_clock.unschedule(stepKey(k));
    m_scheduled = 0;
    light(-1);
}

void CaptionWords::light(int word)
{
    if (m_caption) m_caption->setLitWord(word, kLitColor);
}

} // namespace kit
