#include <gtest/gtest.h>

#include "app/window/SynthAudio.h"

namespace castaway::window {
namespace {

// Each clip keeps its own stand-in: the same name the same pitch, noisy names as noise.
TEST(SynthAudio, clipsSoundByTheirNames) {
    struct Case {
        const char* clip;
        bool noise;
    };
    for (Case c : {Case{"Footstep Sand", true}, Case{"hatchet_chop", true}, Case{"CampFire", true},
                   Case{"Menu Click", false}, Case{"BigFoot Horror", false}}) {
        auto v = SynthAudio::VoiceFor(c.clip, 0.5f);
        EXPECT_EQ(v.noise, c.noise) << c.clip;
        EXPECT_EQ(v.volume, 0.5f);
        EXPECT_GT(v.seconds, 0);
        EXPECT_EQ(SynthAudio::VoiceFor(c.clip, 1).frequency, v.frequency) << c.clip;
    }
    EXPECT_NE(SynthAudio::VoiceFor("Menu Click", 1).frequency,
              SynthAudio::VoiceFor("Door Open", 1).frequency);
    EXPECT_GT(SynthAudio::VoiceFor("BigFoot Horror", 1).seconds,
              SynthAudio::VoiceFor("Menu Click", 1).seconds);
}

}  // namespace
}  // namespace castaway::window
