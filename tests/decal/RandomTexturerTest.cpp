/*
 * Checks how the random texturer hands texture names to decals: the index a draw maps to, the
 * repeatable sequence, the choice between two name lists and the refusal of bad input. The fixture
 * fills a container with decals and turns on the global fixed-random flag, which TearDown puts
 * back. The tests call Texture() and then compare what Names() reads from the decals in list
 * order.
 */
#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecalCntr.h"
#include "decal/QVCRandomTexturer.h"
#include "utils/QVRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using ZarvicImage::QVCAppMesh;
using ZarvicImage::QVCDecal;
using ZarvicImage::QVCDecalCntr;
using ZarvicImage::QVCRandomTexturer;

namespace {

struct RandomTexturer : testing::Test {
    void SetUp() override
    {
        saved_fix = QVUtils::g_Fix_Rand;
        QVUtils::g_Fix_Rand = true;
        for (int i = 0; i < 40; ++i) {
            decals.Decals().push_back(new QVCDecal());
            // Decals 0, 3, 6 and so on up to 39 are hidden, 14 of the 40, so a texturer that
            // passed over hidden decals would leave their names at 0.
            decals.Decals().back()->Visible() = i % 3 != 0;
        }
    }
    void TearDown() override { QVUtils::g_Fix_Rand = saved_fix; }

    std::vector<unsigned int> Names()
    {
        std::vector<unsigned int> names;
        for (QVCDecal* d : decals.Decals())
            names.push_back(d->TextureID());
        return names;
    }

    bool saved_fix = true;
    QVCAppMesh mesh;
    QVCDecalCntr decals;
    QVCRandomTexturer* texturer = QVCRandomTexturer::InstancePtr();
};

} // namespace

TEST(RandomTexturerIndex, LastEntryOnlyForTheLargestDraw)
{
    // The expected values follow r * (n - 1) / 32767, rounded down. For n = 3, a draw of 16383
    // gives 32766 / 32767, so 0, while 16384 gives 32768 / 32767, so 1.
    struct Case {
        int r;
        std::size_t n, index;
    } cases[] = {
        {0, 1, 0},     {32767, 1, 0}, {0, 2, 0},     {32766, 2, 0},
        {32767, 2, 1}, {16383, 3, 0}, {16384, 3, 1}, {32767, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVCRandomTexturer::Pick_Index(c.r, c.n), c.index) << c.r << " of " << c.n;
}

TEST_F(RandomTexturer, OneBoundNameGoesToEveryDecalVisibleOrNot)
{
    ASSERT_TRUE(texturer->Texture(&mesh, &decals, {}, {17}));
    for (unsigned int name : Names())
        EXPECT_EQ(name, 17u);
}

TEST_F(RandomTexturer, FixedRandomRerunRepeatsTheSequence)
{
    const std::vector<unsigned int> names = {3, 5, 8, 13, 21};
    ASSERT_TRUE(texturer->Texture(&mesh, &decals, {}, names));
    const std::vector<unsigned int> first = Names();
    // Draws made elsewhere in between do not matter: the stage restarts the generator.
    for (int i = 0; i < 7; ++i)
        QVUtils::QV_Rand();
    // Cleared so that the second run has to write the names itself; leftovers of the first would
    // match by themselves.
    for (QVCDecal* d : decals.Decals())
        d->TextureID() = 0;
    ASSERT_TRUE(texturer->Texture(&mesh, &decals, {}, names));
    EXPECT_EQ(Names(), first);

    // One draw per decal in list order, from the reseeded generator.
    QVUtils::Fix_Rand_Reseed();
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], names[QVCRandomTexturer::Pick_Index(QVUtils::QV_Rand(), 5)]) << i;
    // The last name needs a draw of 32767; the others all turn up over 40 decals.
    EXPECT_EQ(std::set<unsigned int>(first.begin(), first.end()),
              (std::set<unsigned int>{3, 5, 8, 13}));
}

TEST_F(RandomTexturer, FirstListWhenGivenElseTheBoundNames)
{
    // Either list alone gives one possible name whatever is drawn, so a 9 or a 4 tells which list
    // was used.
    ASSERT_TRUE(texturer->Texture(&mesh, &decals, {9}, {4, 4, 4}));
    for (unsigned int name : Names())
        EXPECT_EQ(name, 9u);
}

TEST_F(RandomTexturer, BadInputsFailAndChangeNoDecal)
{
    std::vector<QVCDecal*> none;
    struct Case {
        QVCAppMesh* mesh;
        std::vector<QVCDecal*>* list;
        std::vector<unsigned int> first, second;
    } cases[] = {
        {nullptr, &decals.Decals(), {}, {1}},
        {&mesh, &none, {}, {1}},
        {&mesh, &decals.Decals(), {}, {}},
        {&mesh, &decals.Decals(), {2}, {}}, // the bound names are required even so
    };
    for (const Case& c : cases) {
        // Capture has to start before the call, once per case, because fetching the text ends it.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(texturer->Texture(c.mesh, *c.list, c.first, c.second));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "QVCRandomTexturer::Texture: Invalid inputs\n");
    }
    for (unsigned int name : Names())
        EXPECT_EQ(name, 0u);
}
