#include "analysis/QVCMirrorGaps.h"

#include "analysis/QVCAppMesh.h"

#include "AnalysisTestFiles.h"
#include "tests/support/Box.h"
#include "tests/support/Cone.h"

#include <gtest/gtest.h>

#include <algorithm>

using ZarvicImage::QVCAppMesh;
using ZarvicImage::QVCMirrorGaps;

namespace {

QVCMirrorGaps Gaps_Of(const std::string& name, const std::string& obj)
{
    QVCAppMesh mesh;
    QVMesh::QVCIOOption option(0, 0.0f);
    EXPECT_TRUE(mesh.Read_Mesh(Write_Scratch(name, obj), option)) << name;
    return QVCMirrorGaps::Of(mesh);
}

} // namespace

// A model's images across the planes through the middle of its box lie on it where it is
// mirror-symmetric, within about the spacing of the measure's points, and a share of its size
// away where it is not; a surface without area gives no measure.
TEST(MirrorGaps, SymmetricAcrossAPlaneOnlyWhereTheModelIs)
{
    struct Case {
        const char* name;
        std::string obj;
        bool symmetric[3];
    } const cases[] = {
        {"box.obj", Box_Obj(0.0), {true, true, true}},
        {"turned-box.obj", Box_Obj(30.0), {false, true, false}},
        {"tower.obj", Tower_Obj(), {true, true, false}},
        {"cone.obj", Cone_Obj(1.0, 2.0), {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVCMirrorGaps m = Gaps_Of(c.name, c.obj);
        ASSERT_GE(m.spacing, 0.0);
        for (int axis = 0; axis < 3; ++axis) {
            if (c.symmetric[axis])
                EXPECT_LE(m.gaps[axis], 1.5 * m.spacing + 1e-12) << axis;
            else
                EXPECT_GT(m.gaps[axis], std::max(3.0 * m.spacing, 0.02)) << axis;
        }
    }
    const QVCMirrorGaps none = Gaps_Of("flat.obj", "v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n");
    EXPECT_EQ(none.spacing, -1.0);
    EXPECT_EQ(none.gaps[2], -1.0);
}
