// The caption table the build makes from the voice lines: every clip is found
// by its file name, and a clip the table does not have gives nothing.
#include "kit/Captions.h"
#include "kit/Dialogue.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Captions, EveryLineIsFoundByItsClip)
{
    ASSERT_GT(kit::allCaptions().size(), 40u);
    for (const kit::Caption& c : kit::allCaptions()) {
        SCOPED_TRACE(std::string(c.voice));
        EXPECT_EQ(kit::findCaption(c.voice), &c);
        EXPECT_FALSE(c.text.empty());
        EXPECT_GT(c.seconds, 0);
    }
    for (const char* unknown : {"", "Vocal_L1_0.mp3", "Vocal_L1_1", "vocal_l1_1.mp3", "Zz.mp3"})
        EXPECT_EQ(kit::findCaption(unknown), nullptr) << unknown;
}

TEST(Captions, ADialogueLineReadsItsTextAndSecondsFromTheTable)
{
    const kit::DialogueLine shared{"Vocal_L3_7.mp3"}, missing{"Vocal_L9_9.mp3"};
    EXPECT_EQ(shared.text(), "Thank you so much, sister.");
    EXPECT_EQ(shared.seconds(), 2.0f);
    EXPECT_EQ(missing.text(), "");
    EXPECT_EQ(missing.seconds(), 0.0f);
}

} // namespace
