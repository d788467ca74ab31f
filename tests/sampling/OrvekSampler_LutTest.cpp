#include "sampling/OrvekSampler_Tables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OrvekSampler;

// Entries the table keeps as they were given, whatever the generator measures.
TEST(OrvekLut, KeepsTheFixedEntries)
{
    const struct { int i, j; double a, b; } fixed[] = {
        {0, 0, 0.0130357, 0.0419608},   {0, 2, -0.00384601, -0.311212},
        {0, 3, -0.000581893, -0.129134}, {0, 8, 0.0132026, 1.0818},
        {10, 1, 0.469933, -0.372015},   {10, 4, -0.270292, 0.392355},
        {20, 0, -0.00909437, 0.0971829}, {20, 4, 0.109764, 0.175155},
        {20, 20, -0.0700573, 0.173426},
    };
    for (const auto& f : fixed) {
        EXPECT_EQ(lut[f.i][f.j][0], f.a) << f.i << ", " << f.j;
        EXPECT_EQ(lut[f.i][f.j][1], f.b) << f.i << ", " << f.j;
    }
}

// Past its first nonZero[i] entries a row is zero; within them, the last entries of some rows
// are never reached by the sampler and may be zero too, but the first nine always matter.
TEST(OrvekLut, RowsAreZeroPastTheirStructuralRange)
{
    const int nonZero[kImportanceIndices] = {9,  10, 10, 11, 11, 12, 12, 13, 14, 14, 15,
                                             16, 16, 17, 18, 19, 20, 20, 21, 21, 21};
    for (int i = 0; i < kImportanceIndices; ++i) {
        for (int j = 0; j < kStructuralIndices; ++j) {
            const bool zero = lut[i][j][0] == 0.0 && lut[i][j][1] == 0.0;
            if (j >= nonZero[i]) {
                EXPECT_TRUE(zero) << i << ", " << j;
            } else if (j < 9) {
                EXPECT_FALSE(zero) << i << ", " << j;
            }
            // Corrections move a point by less than two tile scales.
            EXPECT_LT(std::hypot(lut[i][j][0], lut[i][j][1]), 2.0) << i << ", " << j;
        }
    }
}
