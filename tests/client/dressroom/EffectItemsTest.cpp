// Effect items on the heroine: worn, their effect pack plays (its particles
// are in the drawn frame and move from frame to frame); taken off, it stops.
// Also the effect part files the packs are made from, and their refusals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/app/GUI_IDManager.h"
#include "client/app/ScriptRunner.h"
#include "client/dressroom/CharPartLibrary.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckInfo.h"
#include "client/dressroom/EffectPack.h"
#include "client/dressroom/EffectParticle.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/net/UserData.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::Gt;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// Puts effect items on the heroine in a headless dressing room and judges whether they play by
// what is drawn, not only by the state of the pack. The outfit is changed by touch or through
// Wear, frames are run so that the scene catches up, and ParticlesDrawn and Moved then compare one
// drawing with a later one. The part file test stands apart and hands JSON text straight to the
// parser. The number below serves both as the costume slot and as the item category of effects.
constexpr int kEffectSlot = 18;

// What the frame draws of one effect's particles: each particle's box and alpha.
struct Drawn {
    // The two vectors are filled together, so the same position in both belongs to one particle,
    // in drawing order.
    std::vector<engine::Rect> boxes;
    std::vector<float> alphas;
};

// Builds a new draw list from the whole scene on each call, so the result shows the scene as of
// the last frame run and keeps no link to the pack or its nodes.
Drawn ParticlesDrawn(HeadlessClient& client, const std::string& resource) {
    engine::DrawList list;
    list.Build(client.app->GetScene().Root());
    Drawn drawn;
    // For effect_petals_blush this looks for "/effect_petals_blush_m" in the image path. The slash
    // ties the match to the start of a name, so a resource that merely ends in the same words is
    // not counted.
    const std::string motif = "/" + resource + "_m";
    for (const engine::DrawCommand& command : list.Commands()) {
        if (command.imagePath.find(motif) == std::string::npos) continue;
        drawn.boxes.push_back(command.rect);
        drawn.alphas.push_back(command.color.a);
    }
    return drawn;
}

bool Moved(const Drawn& before, const Drawn& after) {
    // A change in the number of particles counts as movement, and equal sizes keep the index below
    // within both drawings. Two empty drawings count as standing still, so the tests also check
    // that the earlier one holds particles.
    if (before.boxes.size() != after.boxes.size()) return true;
    for (std::size_t i = 0; i < before.boxes.size(); ++i) {
        const engine::Rect& a = before.boxes[i];
        const engine::Rect& b = after.boxes[i];
        // The comparison is exact, with no tolerance: the smallest change in centre, width or
        // alpha of a single particle is enough.
        if (a.center.x != b.center.x || a.center.y != b.center.y || a.size.x != b.size.x ||
            before.alphas[i] != after.alphas[i])
            return true;
    }
    return false;
}

class EffectItems : public ::testing::Test {
  protected:
    EffectItems() : client(data) {
        client.Room().OpenWindow();
        client.Frames(2);
    }

    // Picks the items by category instead of a fixed list, so an effect item added to the tables
    // is tested without a change here.
    std::vector<ItemTable*> EffectItemsShipped() {
        std::vector<ItemTable*> items;
        for (const auto& item : client.Tables().m_ITM)
            if (item != nullptr && item->Category == kEffectSlot) items.push_back(item.get());
        return items;
    }
    CharSlot& Heroine() { return *client.Room().m_CharSlot; }
    // What the room's outfit holds in a costume slot.
    int WornIn(int slot) {
        // Goes through the room's costume string, so it sees the outfit as the room reports it. A
        // slot past the end of the list reads as empty; the slot passed in must not be negative.
        std::vector<int> worn;
        EXPECT_TRUE(UserData::DotSplit(worn, client.Room().GetCurDeckString()));
        return slot < static_cast<int>(worn.size()) ? worn[static_cast<std::size_t>(slot)] : DeckInfo::kEmpty;
    }
    // The heroine's effect pack, if she wears an effect.
    EffectPack* Pack() { return Heroine().node().GetComponentInChildren<EffectPack>(); }
    // Starts from a fresh record, so the other slots are sent as -1 and the whole outfit is
    // replaced, not just this slot. Passing DeckInfo::kEmpty as the item takes the effect off.
    void Wear(int slot, int item) {
        DeckInfo outfit;
        outfit.m_CostumeIndex[static_cast<std::size_t>(slot)] = item;
        client.Room().SetChar(outfit);
    }
    // Drags the tab list right to left until `tab` can be touched, then touches it.
    ScriptRunner::Outcome TapTab(engine::Node& tab) {
        ScriptRunner runner(*client.app, *client.scene);
        // Each round tries the tap first and drags 400 units to the left only if it fails, so a
        // tab already in reach is touched without scrolling. After six drags a seventh tap is
        // made, and its outcome is returned either way so that the caller can print what was found
        // instead.
        for (int i = 0; i < 6; ++i) {
            ScriptRunner::Outcome outcome = runner.Tap(tab);
            if (outcome.ok) return outcome;
            std::string report;
            runner.RunText("drag 560 670 160 670 0.3\nquit\n", "reveal the tab", &report);
        }
        return runner.Tap(tab);
    }

    // The folder must stay declared before the client: members are built in this order and the
    // client's constructor reads the folder's path. They are destroyed in reverse, so the folder
    // also outlives the client.
    TempFolder data;
    DressClient client;
};

TEST_F(EffectItems, WearingOneByTouchPlaysItsPackAndTakingItOffStopsIt) {
    ItemTable* effect = client.Tables().Find_ITM_Table(900);
    ASSERT_NE(effect, nullptr);
    // Marks the item as owned, because touching an unowned one asks to buy it instead of putting
    // it on.
    effect->m_isBuy = 1;
    engine::Node* tab = nullptr;
    for (ItemTabSlot* slot : client.Room().m_SlotList_R)
        if (slot->m_isUse && slot->m_pCAT != nullptr && slot->m_pCAT->m_Index == kEffectSlot)
            tab = &slot->node();
    ASSERT_NE(tab, nullptr) << "no effects tab";
    ScriptRunner::Outcome touched = TapTab(*tab);
    ASSERT_TRUE(touched.ok) << touched.found;
    // The item slots are searched only after the tab was touched, since they show the items of the
    // chosen tab.
    engine::Node* item = nullptr;
    for (ItemListSlot* slot : client.Room().m_SlotList2)
        if (slot->m_isUse && slot->m_pITM == effect) item = &slot->node();
    ASSERT_NE(item, nullptr) << "the effects list does not show item 900";
    touched = client.Tap(*item);
    ASSERT_TRUE(touched.ok) << touched.found;
    client.Frames(1);
    ASSERT_EQ(WornIn(kEffectSlot), 900);

    // This drawing is the baseline: the one made eight frames later must differ from it.
    const Drawn first = ParticlesDrawn(client, effect->ResourceFileName);
    EXPECT_THAT(first.boxes, Not(IsEmpty())) << "no particle of the worn effect is drawn";
    client.Frames(8);
    EXPECT_TRUE(Moved(first, ParticlesDrawn(client, effect->ResourceFileName)))
        << "the particles stand still: the pack does not play";

    touched = client.Tap(*client.Room().m_EmptySlot);  // the take-off button
    ASSERT_TRUE(touched.ok) << touched.found;
    client.Frames(1);
    EXPECT_EQ(WornIn(kEffectSlot), DeckInfo::kEmpty);
    EXPECT_THAT(ParticlesDrawn(client, effect->ResourceFileName).boxes, IsEmpty());
    // Taking the item off removes the pack from beneath the heroine; it is not merely hidden.
    EXPECT_EQ(Pack(), nullptr);
}

TEST_F(EffectItems, EveryShippedEffectPlaysItsPackWhileWornAndStopsWhenTakenOff) {
    const std::vector<ItemTable*> items = EffectItemsShipped();
    ASSERT_THAT(items, SizeIs(Gt(0u)));
    for (ItemTable* item : items) {
        SCOPED_TRACE("item " + std::to_string(item->index) + " " + item->ResourceFileName);
        Wear(kEffectSlot, item->index);
        client.Frames(1);
        EffectPack* pack = Pack();
        ASSERT_NE(pack, nullptr);
        ASSERT_NE(pack->m_pCurOnEffect, nullptr) << "the pack played nothing";
        EXPECT_TRUE(pack->m_pCurOnEffect->ActiveSelf());
        const Drawn first = ParticlesDrawn(client, item->ResourceFileName);
        EXPECT_THAT(first.boxes, SizeIs(Gt(10u)));
        client.Frames(8);
        EXPECT_TRUE(Moved(first, ParticlesDrawn(client, item->ResourceFileName)));

        // Taking the effect off inside the loop also means that the next item starts from an empty
        // slot.
        Wear(kEffectSlot, DeckInfo::kEmpty);
        client.Frames(1);
        EXPECT_THAT(ParticlesDrawn(client, item->ResourceFileName).boxes, IsEmpty());
        EXPECT_EQ(Pack(), nullptr);
    }
}

TEST_F(EffectItems, PlayingAgainStartsTheParticlesOver) {
    Wear(kEffectSlot, 903);
    // Lets the ages grow well past zero first, so that the return to zero below proves a restart.
    client.Frames(20);
    EffectPack* pack = Pack();
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(pack->m_pCurOnEffect, nullptr);
    const std::string name = pack->m_pCurOnEffect->Name();
    std::vector<EffectParticle*> particles;
    pack->node().GetComponentsInChildren(particles, true);
    ASSERT_THAT(particles, Not(IsEmpty()));
    EXPECT_GT(particles.front()->m_Age, 0.5f);
    pack->PlayEffect(name);
    // No frame runs between the restart and this check, so the ages can be compared with exactly
    // zero.
    for (EffectParticle* particle : particles) EXPECT_EQ(particle->m_Age, 0.0f);
    // This stops the pack directly while the outfit still holds item 903, so the particles must
    // vanish without the item being taken off.
    pack->StopEffects();
    client.Frames(1);
    EXPECT_THAT(ParticlesDrawn(client, "effect_petals_blush").boxes, IsEmpty());
}

// Worn for days on end (the game left open), the particles move as on the first day.
TEST_F(EffectItems, AnEffectWornForDaysStillMovesFromFrameToFrame) {
    Wear(kEffectSlot, 903);
    client.Frames(2);
    EffectPack* pack = Pack();
    ASSERT_NE(pack, nullptr);
    std::vector<EffectParticle*> particles;
    pack->node().GetComponentsInChildren(particles, true);
    ASSERT_THAT(particles, Not(IsEmpty()));
    const std::string resource = Heroine().m_CurSetItemTable[kEffectSlot]->ResourceFileName;
    for (const double days : {2.0, 14.0, 400.0}) {
        SCOPED_TRACE(days);
        // Sets the age in seconds instead of waiting. At 14 days, 1209600 seconds, neighbouring
        // float values lie 0.125 apart, and at 400 days, 34560000 seconds, they lie 4 apart, so a
        // frame's time added in float would be lost and the particles would freeze.
        for (EffectParticle* particle : particles) particle->m_Age = days * 86400.0;
        // One frame has to run before the baseline is drawn, or it would still show the particles
        // at their previous age.
        client.Frames(1);
        Drawn before = ParticlesDrawn(client, resource);
        ASSERT_THAT(before.boxes, Not(IsEmpty()));
        for (int frame = 0; frame < 3; ++frame) {
            client.Frames(1);
            Drawn after = ParticlesDrawn(client, resource);
            EXPECT_TRUE(Moved(before, after)) << "frame " << frame << ": the particles stand still";
            // Each drawing is compared with the one just before it, so a single frame without
            // movement fails the test even if later frames move.
            before = std::move(after);
        }
    }
}

// Part files as the effect items ship them, and what is refused.
TEST(EffectPartFile, ReadsTheEffectAndRefusesBrokenOnes) {
    const std::string good =
        R"({"layers": [], "effect": {"name": "snow", "motion": "fall", "period": 5.5, "travel": 220,
            "particles": [{"image": "s_m0.svg", "x": 10, "y": 20, "width": 8, "height": 6, "order": 46,
                           "phase": 0.25}]}})";
    CharPartLibrary::Part part;
    std::string error;
    ASSERT_TRUE(CharPartLibrary::Parse(good, "assets/parts", part, error)) << error;
    ASSERT_TRUE(part.effect.has_value());
    EXPECT_EQ(part.effect->name, "snow");
    EXPECT_EQ(part.effect->motion, EffectParticle::Motion::Fall);
    EXPECT_FLOAT_EQ(part.effect->period, 5.5f);
    ASSERT_THAT(part.effect->particles, SizeIs(1u));
    // The file names only the image; the folder passed to Parse is put in front of it.
    EXPECT_EQ(part.effect->particles[0].imagePath, "assets/parts/s_m0.svg");
    EXPECT_FLOAT_EQ(part.effect->particles[0].phase, 0.25f);
    EXPECT_EQ(part.effect->particles[0].order, 46);

    // A well-formed entry for the last check, where the number 3 follows it in the list, so that a
    // good particle stands ahead of the bad one.
    const std::string particle = R"({"image": "s.svg", "x": 1, "y": 1, "width": 1, "height": 1, "order": 1})";
    // The last four entries have a period of 0, an image path that climbs out of the folder, a
    // phase of 2, and an effect that is a string and not an object.
    const std::vector<std::string> broken = {
        R"({"layers": [], "effect": {"motion": "fall", "particles": []}})",               // no name
        R"({"layers": [], "effect": {"name": "a", "motion": "spin", "particles": []}})",  // unknown motion
        R"({"layers": [], "effect": {"name": "a", "motion": "rise"}})",                   // no particles
        R"({"layers": [], "effect": {"name": "a", "motion": "rise", "period": 0, "particles": []}})",
        R"({"layers": [], "effect": {"name": "a", "motion": "rise", "particles": [{"image": "../s.svg",
            "x": 1, "y": 1, "width": 1, "height": 1, "order": 1}]}})",
        R"({"layers": [], "effect": {"name": "a", "motion": "rise", "particles": [{"image": "s.svg", "x": 1,
            "y": 1, "width": 1, "height": 1, "order": 1, "phase": 2}]}})",
        R"({"layers": [], "effect": "snow"})",
    };
    for (const std::string& text : broken) {
        // Cleared each time so that a message left by the previous text cannot satisfy the check
        // that this refusal gives one.
        error.clear();
        EXPECT_FALSE(CharPartLibrary::Parse(text, "assets/parts", part, error)) << text;
        EXPECT_THAT(error, Not(IsEmpty())) << text;
    }
    // A broken particle list is no effect at all, never half of one.
    EXPECT_FALSE(CharPartLibrary::Parse(
        R"({"layers": [], "effect": {"name": "a", "motion": "rise", "particles": [)" + particle + R"(, 3]}})",
        "assets/parts", part, error));
}

}  // namespace
}  // namespace stylist::test
