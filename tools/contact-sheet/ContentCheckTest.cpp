// The shipped content holds together: every row of the tables names pictures, parts and
// sounds that exist, and every picture loads through SDL_image at the size it claims.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tables/GameTableManager.h"
#include "tables/TextReader.h"
#include "tools/contact-sheet/OutfitComposer.h"
#include "tools/contact-sheet/PartFile.h"

namespace fs = std::filesystem;
using stylist::GameTableManager;

namespace {

const std::string kRoot = STYLIST_SOURCE_ROOT;

bool Exists(const std::string& rel) {
    return fs::exists(kRoot + "/" + rel);
}
// Names in the tables carry no extension; either format will do, the same two that
// OutfitComposer::LoadSprite tries.
bool SpriteExists(const std::string& name) {
    return Exists("assets/sprites/" + name + ".svg") || Exists("assets/sprites/" + name + ".png");
}

// Binary mode keeps the bytes of wave files unchanged on every platform. A file that can't be
// opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tables are loaded once for the whole suite and shared through a static pointer, so tests
// must only read them.
class ShippedContent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Zero starts no SDL subsystem: the tests need surfaces and picture loading, but no
        // display or audio device.
        SDL_Init(0);
        IMG_Init(IMG_INIT_PNG);
        s_Tables = new GameTableManager(stylist::FolderTextReader(kRoot + "/client"));
        s_Tables->LoadGameTable();
    }
    static void TearDownTestSuite() {
        delete s_Tables;
        IMG_Quit();
        SDL_Quit();
    }
    static GameTableManager* s_Tables;
};
GameTableManager* ShippedContent::s_Tables = nullptr;

TEST_F(ShippedContent, TablesHaveNoSkippedRows) {
    const GameTableManager& t = *s_Tables;
    // A null entry or an empty table both count as failure; without the second check, a table that
    // never loaded would pass. The lambda is generic because each table has its own row type.
    auto full = [](const auto& v) {
        for (const auto& r : v)
            if (!r) return false;
        return !v.empty();
    };
    EXPECT_TRUE(full(t.m_ITM) && full(t.m_CAT) && full(t.m_SCA) && full(t.m_ALB) && full(t.m_SDT) &&
                full(t.m_STO) && full(t.m_PRS));
    // Lower bounds let the content grow, while the number of stores is fixed.
    EXPECT_GE(t.m_ITM.size(), 300u);
    EXPECT_GE(t.m_ALB.size(), 8u);
    EXPECT_GE(t.m_PRS.size(), 8u);
    EXPECT_EQ(t.m_STO.size(), 3u);
}

TEST_F(ShippedContent, CategoriesAreTheTwentySlots) {
    const GameTableManager& t = *s_Tables;
    ASSERT_EQ(t.m_CAT.size(), 20u);
    for (int slot = 0; slot < 20; ++slot) {
        // The lookup goes by slot number, so twenty rows are not enough: each number from 0 to 19
        // needs its own.
        const auto* cat = t.Find_CAT_Table(slot);
        ASSERT_NE(cat, nullptr) << slot;
        EXPECT_TRUE(SpriteExists(cat->m_BackSpriteName) && SpriteExists(cat->m_FrontSpriteName)) << slot;
    }
    ASSERT_NE(t.Find_ITM_Table(0), nullptr);
    // Items 0 and 853 are written into OutfitComposer::DefaultOutfit for slots 0 and 17, so their
    // categories must lead to those slots.
    EXPECT_EQ(t.Find_ITM_Table(0)->Category, t.Find_CAT_Table(0)->m_CategoryIndex);
    ASSERT_NE(t.Find_ITM_Table(853), nullptr);
    EXPECT_EQ(t.Find_ITM_Table(853)->Category, t.Find_CAT_Table(17)->m_CategoryIndex);
    EXPECT_NE(t.Find_CAT_Table(2)->m_isShow, 0);
}

TEST_F(ShippedContent, EveryItemHasItsIconAndPicture) {
    const GameTableManager& t = *s_Tables;
    std::set<int> buyTypes;
    for (const auto& item : t.m_ITM) {
        // Buy types from 100 up are folded into one value, so 100 and 250 both count as 100. The
        // final comparison is exact: each kind must occur, and nothing from 5 to 99 or below 0
        // may.
        buyTypes.insert(item->m_BuyType >= 100 ? 100 : item->m_BuyType);
        EXPECT_TRUE(SpriteExists(item->IconFileName)) << item->index;
        // Background items are drawn from a sprite, all others from a part file;
        // OutfitComposer::Compose makes the same split.
        if (item->Category == t.Find_CAT_Table(17)->m_CategoryIndex) {
            EXPECT_TRUE(SpriteExists(item->ResourceFileName)) << item->index;
        } else {
            EXPECT_TRUE(Exists("assets/parts/" + item->ResourceFileName + ".json")) << item->index;
        }
        // Zero means no subcategory. Otherwise index and main category must match in the same row,
        // so a subcategory of another category doesn't count.
        if (item->m_iSubCATIndex != 0) {
            bool found = false;
            for (const auto& s : t.m_SCA)
                found |= s->m_Index == item->m_iSubCATIndex && s->m_MainCatIndex == item->Category;
            EXPECT_TRUE(found) << item->index;
        }
        // Zero means no store. A named store must also list the item's category among those it
        // shows.
        if (item->m_iSTOIndex != 0) {
            const auto* store = t.Find_STO_Table(item->m_iSTOIndex);
            ASSERT_NE(store, nullptr) << item->index;
            const auto& cats = store->m_ShowCategory;
            EXPECT_NE(std::find(cats.begin(), cats.end(), item->Category), cats.end()) << item->index;
        }
    }
    EXPECT_EQ(buyTypes, (std::set<int>{0, 1, 2, 3, 4, 100}));
}

TEST_F(ShippedContent, PartLayersLoadAtTheirStatedSize) {
    int layers = 0;
    for (const auto& entry : fs::directory_iterator(kRoot + "/assets/parts")) {
        // The folder also holds the pictures that the part files name, and these are not parts.
        if (entry.path().extension() != ".json") continue;
        std::string error;
        const auto part = stylist::tools::PartFile::Parse(Slurp(entry.path()), error);
        ASSERT_TRUE(part) << entry.path() << ": " << error;
        // A part without layers is allowed only if it has an effect, as it would otherwise draw
        // nothing.
        EXPECT_FALSE(part->layers.empty() && !part->effect) << entry.path();
        if (part->effect) {
            EXPECT_FALSE(part->effect->particles.empty()) << entry.path();
            // Particles draw a shared motif at their own size; each lies on the canvas.
            for (const auto& particle : part->effect->particles) {
                SDL_Surface* img = IMG_Load((kRoot + "/assets/parts/" + particle.image).c_str());
                ASSERT_NE(img, nullptr) << particle.image << ": " << IMG_GetError();
                SDL_FreeSurface(img);
                // The right and bottom edges may touch the border but not cross it: x 600 with
                // width 40 fits, with width 50 it ends at 650 and fails.
                EXPECT_TRUE(particle.width > 0 && particle.height > 0 && particle.x >= 0 && particle.y >= 0 &&
                            particle.x + particle.width <= 640 && particle.y + particle.height <= 960)
                    << entry.path() << ": " << particle.image;
            }
        }
        for (const auto& layer : part->layers) {
            SDL_Surface* img = IMG_Load((kRoot + "/assets/parts/" + layer.image).c_str());
            ASSERT_NE(img, nullptr) << layer.image << ": " << IMG_GetError();
            // The composer scales each picture into its stated rectangle, so a size that differs
            // from the file would stretch it.
            EXPECT_EQ(img->w, layer.width) << layer.image;
            EXPECT_EQ(img->h, layer.height) << layer.image;
            // trimmed: never a whole empty canvas, always on it
            EXPECT_LT(layer.width * layer.height, 640 * 960) << layer.image;
            EXPECT_TRUE(layer.x >= 0 && layer.y >= 0 && layer.x + layer.width <= 640 &&
                        layer.y + layer.height <= 960)
                << layer.image;
            SDL_FreeSurface(img);
            ++layers;
        }
    }
    // Guards against an empty or nearly empty folder, where the loop above would pass without
    // checking much.
    EXPECT_GT(layers, 300);
}

TEST_F(ShippedContent, JobsStoresPresetsAndNamedPictures) {
    const GameTableManager& t = *s_Tables;
    for (const auto& job : t.m_ALB) {
        // The reward is looked up first because its buy type is read next, and a null row there
        // would crash the test.
        const auto* reward = t.Find_ITM_Table(job->m_RewardItemIndex);
        ASSERT_NE(reward, nullptr) << job->m_Index;
        EXPECT_EQ(reward->m_BuyType, 2) << job->m_Index;
        EXPECT_TRUE(SpriteExists(job->m_ImageFileName) && SpriteExists(job->m_BoyFaceSpriteName))
            << job->m_Index;
        EXPECT_TRUE(Exists("assets/parts/" + job->m_AlbaAniFileName + ".json")) << job->m_Index;
        EXPECT_FALSE(job->m_AlbaName[0].empty() || job->m_AlbaName[1].empty() || job->m_BoyTalk[0].empty() ||
                     job->m_BoyTalk[1].empty());
        EXPECT_TRUE(job->m_NeedMin >= 0.5f && job->m_NeedMin <= 240.0f) << job->m_Index;
    }
    for (const auto& store : t.m_STO) {
        // The store's picture is found by its index and not by a table column: store 2 needs a
        // sprite named shopbg2.
        EXPECT_TRUE(SpriteExists("shopbg" + std::to_string(store->m_Index)));
        for (int cat : store->m_ShowCategory) EXPECT_NE(t.Find_CAT_Table(cat), nullptr);
    }
    for (const auto& preset : t.m_PRS) {
        EXPECT_TRUE(SpriteExists(preset->m_PreviewImageFileName));
        EXPECT_LE(preset->PreviewItmIndexes.size(), 9u);
        for (int i : preset->PreviewItmIndexes) EXPECT_NE(t.Find_ITM_Table(i), nullptr) << preset->index;
    }
    for (const char* name : {"title_kor", "title_eng", "tutorial_kor", "tutorial_eng"}) {
        // These are loaded as png only, with no svg in their place, and must fill the 640 x 960
        // canvas exactly.
        SDL_Surface* img = IMG_Load((kRoot + "/assets/sprites/" + name + ".png").c_str());
        ASSERT_NE(img, nullptr) << name;
        EXPECT_EQ(img->w, 640);
        EXPECT_EQ(img->h, 960);
        SDL_FreeSurface(img);
    }
}

TEST_F(ShippedContent, EverySoundIsSmallPcmWave) {
    const GameTableManager& t = *s_Tables;
    // The set drops repeats, so a file that several rows share is read once.
    std::set<std::string> names;
    for (const auto& row : t.m_SDT) names.insert(row->m_SoundFileName);
    for (const char* needed :
         {"DM-CGS-01", "Casual Theme #5", "Battle01", "Battle02", "Battle03", "Battle04", "Battle05"})
        EXPECT_TRUE(names.count(needed)) << needed;
    for (const auto& name : names) {
        const std::string data = Slurp(kRoot + "/assets/sounds/" + name + ".wav");
        // 44 bytes is the size of a plain wave header. This must stop the test on failure, since
        // the reads below reach up to byte 35.
        ASSERT_GE(data.size(), 44u) << name;
        EXPECT_EQ(data.compare(0, 4, "RIFF"), 0) << name;
        EXPECT_EQ(data.compare(8, 4, "WAVE"), 0) << name;
        // In the plain layout, with the format chunk first, the format tag is at byte 20 and the
        // bits per sample at byte 34; format 1 is PCM. Copying with memcpy avoids unaligned reads,
        // and the values come out right on little-endian machines.
        uint16_t format = 0, bits = 0;
        std::memcpy(&format, data.data() + 20, 2);
        std::memcpy(&bits, data.data() + 34, 2);
        EXPECT_EQ(format, 1) << name;
        EXPECT_EQ(bits, 16) << name;
        EXPECT_LT(data.size(), 2u * 1024 * 1024) << name;
    }
}

TEST_F(ShippedContent, ComposesALook) {
    // The composer keeps a reference to the tables, which live until the suite is torn down.
    stylist::tools::OutfitComposer composer(kRoot, *s_Tables);
    SDL_Surface* look = composer.Compose(composer.OutfitOf(s_Tables->m_PRS.front()->PreviewItmIndexes));
    ASSERT_NE(look, nullptr);
    // the heroine's face colour sits in the middle of her head
    Uint8 r, g, b, a;
    // Pitch is in bytes and a pixel takes 4, so this is row 280, column 320. With a pitch of 2560
    // the index is 280 * 640 + 320 = 179520.
    const Uint32 px = static_cast<Uint32*>(look->pixels)[280 * look->pitch / 4 + 320];
    SDL_GetRGBA(px, look->format, &r, &g, &b, &a);
    EXPECT_GT(r, 230);
    EXPECT_GT(g, 190);
    SDL_FreeSurface(look);
}

}  // namespace
