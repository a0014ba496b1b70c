// Effect packs: effects found beneath the pack, restarted and stopped by
// name, their sounds at the pack's volume and muted together.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/dressroom/EffectPack.h"
#include "client/dressroom/EffectSound.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/core/Node.h"
#include "tests/client/dressroom/CharFixture.h"

namespace stylist {
namespace {

using ::testing::IsEmpty;

// Runs an effect pack over a small hand-built tree: effect A is active with a "sparkle" sound,
// effect B is inactive with a "chime" sound. The tests play, stop and mute by name, then read the
// nodes' active state and the sounds that the recording audio backend took down. The pointers lead
// to nodes and a recorder that belong to the fixture's client, so they hold only while it lives.
class EffectPackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Node& packNode = fx.Root().AddChild("Pack");
        engine::Node& a = packNode.AddChild("A");
        a.AddChild("Spark").AddComponent<EffectSound>().m_Clip = "sparkle";
        engine::Node& b = packNode.AddChild("B");
        b.SetActive(false);
        inactiveSound = &b.AddChild("Chime").AddComponent<EffectSound>();
        inactiveSound->m_Clip = "chime";
        pack = &packNode.AddComponent<EffectPack>();
        audio = fx.client.audio;
    }

    test::CharFixture fx;
    EffectPack* pack = nullptr;
    EffectSound* inactiveSound = nullptr;
    engine::RecordingAudio* audio = nullptr;
};

TEST_F(EffectPackTest, SetUpCollectsDirectChildrenAndEverySoundOnce) {
    fx.App().RunFrames(1);
    // The flag reads false once setup is done.
    EXPECT_FALSE(pack->m_initOnce);
    ASSERT_EQ(pack->m_Effects.size(), 2u);
    EXPECT_EQ(pack->m_Effects[0]->Name(), "A");
    ASSERT_EQ(pack->m_AudioSources.size(), 2u) << "inactive sources count too";
    for (EffectSound* source : pack->m_AudioSources)
        EXPECT_FLOAT_EQ(source->volume, EffectPack::kEffectVolume);
    pack->node().AddChild("Late");
    // A second Setup does not collect again, so the child added after the first one stays unknown
    // to the pack.
    pack->Setup();
    EXPECT_EQ(pack->m_Effects.size(), 2u);
}

TEST_F(EffectPackTest, PlayRestartsOnlyTheNamedEffectAndStopsHideThem) {
    // This test runs no frames, so playing by name has to work without the frame loop's help.
    pack->PlayEffect("A");
    EXPECT_EQ(pack->m_pCurOnEffect, pack->m_Effects[0]);
    EXPECT_TRUE(pack->m_Effects[0]->ActiveSelf());
    EXPECT_FALSE(pack->m_Effects[1]->ActiveSelf()) << "B is left alone";
    ASSERT_EQ(audio->EffectsPlayed().size(), 1u);
    EXPECT_EQ(audio->EffectsPlayed()[0].clip, "sparkle");
    EXPECT_FLOAT_EQ(audio->EffectsPlayed()[0].volume, 0.6f);

    pack->PlayEffect("B");
    EXPECT_TRUE(pack->m_Effects[1]->ActiveSelf());
    // A is stopped by name although B was played last, and B stays visible.
    pack->StopEffect("A");
    EXPECT_FALSE(pack->m_Effects[0]->ActiveSelf());
    EXPECT_TRUE(pack->m_Effects[1]->ActiveSelf());

    pack->PlayEffect("A");
    pack->StopEffects();
    EXPECT_FALSE(pack->m_Effects[0]->ActiveSelf());
    EXPECT_FALSE(pack->m_Effects[1]->ActiveSelf());

    pack->PlayEffect("nothing");
    EXPECT_EQ(pack->m_pCurOnEffect, nullptr);
    pack->PlayEffect("A");
    pack->StopEffect("nothing");
    // An unknown name clears the current effect but hides nothing, so a null here does not mean
    // that no effect is showing.
    EXPECT_EQ(pack->m_pCurOnEffect, nullptr);
    EXPECT_TRUE(pack->m_Effects[0]->ActiveSelf());
    const std::size_t played = audio->EffectsPlayed().size();
    pack->PlayEffect("");
    EXPECT_EQ(audio->EffectsPlayed().size(), played);
}

TEST_F(EffectPackTest, SoundSwitchMutesEverySource) {
    pack->SetFXSoundOnOff(false);
    // The sound beneath the hidden effect B is muted too, so showing B later would not bring it
    // back.
    EXPECT_TRUE(inactiveSound->mute);
    pack->PlayEffect("A");
    EXPECT_THAT(audio->EffectsPlayed(), IsEmpty());
    pack->SetFXSoundOnOff(true);
    pack->PlayEffect("A");
    // The count is one, not two: the play made while muted was dropped, not held back until the
    // sound came on again.
    EXPECT_EQ(audio->EffectsPlayed().size(), 1u);
}

}  // namespace
}  // namespace stylist
