/*
 * Runs small triangle lists through QVCRepeatedFaces::Drop and checks both the count it returns
 * and the faces it leaves, which must keep their order and the winding of the first copy.
 */
#include "mesh/QVCMeshReader.h"
#include "mesh/QVCRepeatedFaces.h"

#include <gtest/gtest.h>

using namespace QVMesh;

TEST(RepeatedFaces, EveryCopyButTheFirstIsDroppedWhicheverWayItWinds)
{
    using Faces = std::vector<std::array<int, 3>>;
    const struct {
        const char* name;
        Faces faces, kept;
    } cases[] = {
        {"none repeated", {{0, 1, 2}, {0, 2, 3}}, {{0, 1, 2}, {0, 2, 3}}},
        {"listed twice", {{0, 1, 2}, {0, 2, 3}, {0, 1, 2}, {0, 2, 3}}, {{0, 1, 2}, {0, 2, 3}}},
        {"started elsewhere", {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}}, {{0, 1, 2}}},
        {"double-sided, reverse first", {{0, 2, 1}, {0, 1, 2}, {0, 3, 2}, {0, 2, 3}},
         {{0, 2, 1}, {0, 3, 2}}},
        // Faces on the same points but not the same three are different faces.
        {"sharing two points", {{0, 1, 2}, {0, 1, 3}}, {{0, 1, 2}, {0, 1, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVCMeshData data;
        // Indices run up to 3, so four points cover every case.
        data.Points.resize(4);
        data.Triangles = c.faces;
        // In "listed twice" four faces go in and two stay, so the call must return 2.
        EXPECT_EQ(QVCRepeatedFaces::Drop(data), c.faces.size() - c.kept.size());
        EXPECT_EQ(data.Triangles, c.kept);
    }
}
