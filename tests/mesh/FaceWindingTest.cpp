#include "mesh/QVCFaceWinding.h"
#include "mesh/QVCMeshReader.h"

#include <gtest/gtest.h>

using namespace QVMesh;

namespace {

using Tri = std::array<int, 3>;

// A strip of `n` triangles along a row of quads, wound alike (counter-clockwise from +z).
QVCMeshData Strip(int n)
{
    QVCMeshData data;
    for (int i = 0; i <= n; ++i) {
        data.Points.push_back(OpenMesh::Vec3d(i, 0, 0));
        data.Points.push_back(OpenMesh::Vec3d(i, 1, 0));
    }
    for (int i = 0; i < n; ++i)
        data.Triangles.push_back(i % 2 == 0 ? Tri{i, i + 2, i + 1} : Tri{i, i + 1, i + 2});
    return data;
}

// Whether every edge two faces share is run once each way.
bool Alike(const QVCMeshData& data)
{
    for (std::size_t f = 0; f < data.Triangles.size(); ++f)
        for (std::size_t g = f + 1; g < data.Triangles.size(); ++g)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const Tri& a = data.Triangles[f];
                    const Tri& b = data.Triangles[g];
                    if (a[i] == b[j] && a[(i + 1) % 3] == b[(j + 1) % 3])
                        return false;
                }
    return true;
}

Tri Turned(const Tri& t) { return {t[0], t[2], t[1]}; }

} // namespace

TEST(FaceWinding, FacesTurnToTheWindingMostOfTheirSurfaceHas)
{
    const QVCMeshData alike = Strip(6);
    ASSERT_TRUE(Alike(alike));
    const struct {
        const char* name;
        std::vector<int> turned_in_file;
        std::size_t turned_back;
    } cases[] = {
        {"wound alike: untouched", {}, 0},
        {"one face turned", {3}, 1},
        {"two apart", {1, 4}, 2},
        {"most turned: the rest follow them", {0, 1, 2, 4}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVCMeshData data = alike;
        for (int f : c.turned_in_file)
            data.Triangles[f] = Turned(data.Triangles[f]);
        const bool most = 2 * c.turned_in_file.size() > data.Triangles.size();
        EXPECT_EQ(QVCFaceWinding::Make_Alike(data), c.turned_back);
        EXPECT_TRUE(Alike(data));
        // The majority's winding: the file's own, or every face turned.
        for (std::size_t f = 0; f < data.Triangles.size(); ++f)
            EXPECT_EQ(data.Triangles[f], most ? Turned(alike.Triangles[f]) : alike.Triangles[f]);
    }
}

TEST(FaceWinding, EachSurfaceKeepsItsOwnMajority)
{
    // Two strips apart: the second wound the other way throughout, one face of the first
    // turned. Only that face turns; the second strip is a surface of its own.
    QVCMeshData data = Strip(4);
    const QVCMeshData second = Strip(4);
    const int offset = static_cast<int>(data.Points.size());
    for (const auto& p : second.Points)
        data.Points.push_back(p + OpenMesh::Vec3d(0, 5, 0));
    for (const Tri& t : second.Triangles)
        data.Triangles.push_back(Turned({t[0] + offset, t[1] + offset, t[2] + offset}));
    const QVCMeshData before = data;
    data.Triangles[2] = Turned(data.Triangles[2]);
    EXPECT_EQ(QVCFaceWinding::Make_Alike(data), 1u);
    EXPECT_EQ(data.Triangles, before.Triangles);
}

TEST(FaceWinding, EdgesOfThreeFacesAndOneSidedSurfacesAreWalkedSafely)
{
    // Three faces on one edge (a fin): no face is taken as the others' neighbour across it.
    QVCMeshData fin;
    fin.Points = {OpenMesh::Vec3d(0, 0, 0), OpenMesh::Vec3d(1, 0, 0), OpenMesh::Vec3d(0, 1, 0),
                  OpenMesh::Vec3d(0, -1, 0), OpenMesh::Vec3d(0, 0, 1)};
    fin.Triangles = {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}};
    const QVCMeshData before = fin;
    EXPECT_EQ(QVCFaceWinding::Make_Alike(fin), 0u);
    EXPECT_EQ(fin.Triangles, before.Triangles);

    // A Moebius strip can wind alike nowhere: the walk ends, and every edge but one agrees.
    QVCMeshData band;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        for (int s : {-1, 1}) {
            const double r = 3 + 0.5 * s * std::cos(a / 2);
            band.Points.push_back(
                OpenMesh::Vec3d(r * std::cos(a), r * std::sin(a), 0.5 * s * std::sin(a / 2)));
        }
    }
    for (int i = 0; i < n; ++i) {
        const int a = 2 * i, b = 2 * i + 1;
        // The last quad joins the first with its sides swapped: the half twist.
        const int c = i + 1 < n ? 2 * i + 2 : 1, d = i + 1 < n ? 2 * i + 3 : 0;
        band.Triangles.push_back({a, c, b});
        band.Triangles.push_back(i % 3 == 0 ? Tri{b, d, c} : Tri{b, c, d});
    }
    QVCFaceWinding::Make_Alike(band);
    int disagreeing = 0;
    for (std::size_t f = 0; f < band.Triangles.size(); ++f)
        for (std::size_t g = f + 1; g < band.Triangles.size(); ++g)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    disagreeing += band.Triangles[f][i] == band.Triangles[g][j] &&
                                   band.Triangles[f][(i + 1) % 3] == band.Triangles[g][(j + 1) % 3];
    EXPECT_EQ(disagreeing, 1);
}
