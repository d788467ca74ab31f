#include "sampling/QVCMaskSums.h"

#include <gtest/gtest.h>

#include <random>

using namespace ZarvicImage;

namespace {

// What a loop over the points asking the rectangle and the values counts.
void Count_One_By_One(const QVCGrid& rect, const std::vector<unsigned int>& values, double x0,
                      double y0, double x1, double y1, std::size_t& inside, std::size_t& all)
{
    inside = all = 0;
    for (double y = y0; y <= y1; y += 1.0)
        for (double x = x0; x <= x1; x += 1.0) {
            ++all;
            const int i = rect.get_Index(x, y);
            inside += i >= 0 && i < static_cast<int>(values.size()) && values[i] != 0 ? 1 : 0;
        }
}

} // namespace

// Windows of every placement against a 13 x 9 mask at (20, 30): the sums count what the
// pixel loop counts, and they are used (not left to the loop) for whole and half-pixel corners.
TEST(MaskSumsTest, CountsWhatThePixelLoopCounts)
{
    const int w = 13, h = 9;
    QVCGrid rect;
    rect.Create(QVUtils::Pnt2d(20, 30), w, h);
    std::vector<unsigned int> values(w * h);
    std::mt19937 rng(7);
    for (unsigned int& v : values)
        v = rng() % 3 == 0 ? 0u : rng() % 5 + 1;
    QVCMaskSums sums;
    sums.Build(values, w, h);

    struct Window {
        const char* name;
        double x0, y0, x1, y1;
    };
    const Window windows[] = {
        {"inside", 22, 31, 27, 36},
        {"the whole rectangle", 20, 30, 32, 38},
        {"over every edge", 10, 25, 40, 45},
        {"half-pixel corners", 19.5, 29.5, 30.5, 35.5},
        {"left and below", 5, 12, 24, 33},
        {"right and above", 30, 36, 50, 60},
        {"apart", 0, 0, 10, 10},
        {"one point", 25, 33, 25, 33},
        {"empty (x0 > x1)", 26, 31, 25, 36},
    };
    for (const Window& win : windows) {
        std::size_t inside = 99, all = 99, want_inside = 0, want_all = 0;
        ASSERT_TRUE(sums.Count(rect, win.x0, win.y0, win.x1, win.y1, inside, all)) << win.name;
        Count_One_By_One(rect, values, win.x0, win.y0, win.x1, win.y1, want_inside, want_all);
        EXPECT_EQ(inside, want_inside) << win.name;
        EXPECT_EQ(all, want_all) << win.name;
    }
}

TEST(MaskSumsTest, LeavesToThePixelLoopWhatItCannotCount)
{
    std::vector<unsigned int> values(12, 1);
    QVCMaskSums sums;
    std::size_t inside = 0, all = 0;
    QVCGrid rect;
    rect.Create(QVUtils::Pnt2d(0, 0), 4, 3);
    EXPECT_FALSE(sums.Count(rect, 0, 0, 3, 2, inside, all)); // nothing built
    sums.Build(values, 4, 3);
    EXPECT_TRUE(sums.Count(rect, 0, 0, 3, 2, inside, all));
    EXPECT_EQ(inside, 12u);
    QVCGrid other;
    other.Create(QVUtils::Pnt2d(0, 0), 5, 3);
    EXPECT_FALSE(sums.Count(other, 0, 0, 3, 2, inside, all)); // built for another size
    // A rectangle reaching below 0: points -0.5 and 0.5 fall on one pixel.
    QVCGrid below;
    below.Create(QVUtils::Pnt2d(-0.5, 0), 4, 3);
    EXPECT_FALSE(sums.Count(below, -0.5, 0, 2.5, 2, inside, all));
    sums.Build(std::vector<unsigned int>(5, 1), 4, 3); // wrong number of values
    EXPECT_FALSE(sums.Count(rect, 0, 0, 3, 2, inside, all));
}
