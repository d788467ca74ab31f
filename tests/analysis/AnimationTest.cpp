#include "analysis/QVCAppMesh.h"
#include "mesh/QVCTriStripKernel.h"

#include "AnalysisTestFiles.h"

#include <gtest/gtest.h>

#include <limits>

#include <sstream>

using ZarvicImage::QVCAIOProp;
using ZarvicImage::QVCAnimeProp;
using ZarvicImage::QVCAppMesh;
typedef OpenMesh::Vec3d P;

namespace {

// A unit square of two triangles in the plane z = 0, moved along x by dx and with vertex 3
// lifted to z = lift (which tilts the second triangle and so its normal).
std::string Square(const std::string& name, double dx, double lift = 0.0)
{
    std::ostringstream obj;
    obj << "v " << dx << " 0 0\nv " << dx + 1 << " 0 0\nv " << dx + 1 << " 1 " << lift
        << "\nv " << dx << " 1 0\nf 1 2 3\nf 1 3 4\n";
    return Write_Scratch(name, obj.str());
}

void Load(QVCAppMesh& mesh, const std::string& path, int flags = QVMesh::QVCIOOption::IO_AABB,
          float scale = 0.0f)
{
    QVMesh::QVCIOOption option(flags, scale);
    ASSERT_TRUE(mesh.Read_Mesh(path, option)) << path;
}

struct Inter : QVCAIOProp {
    explicit Inter(int frames) { set_Inter_Frames(frames); }
};

double X0(const QVCAppMesh& mesh) { return mesh.point(mesh.vertex_handle(0))[0]; }

} // namespace

TEST(Animation, ThreeKeyframesWithTwoBetweenGiveSevenExactFrames)
{
    const std::vector<std::string> keys = {Square("k0.obj", 0), Square("k1.obj", 3),
                                           Square("k2.obj", 9)};
    QVCAppMesh mesh;
    Load(mesh, keys[0]);
    const Inter prop(2);
    ASSERT_TRUE(mesh.Read_Animation(keys, &prop));
    mesh.Interpolate_Animation(&prop);
    ASSERT_EQ(mesh.Total_Keys(), 3);
    ASSERT_EQ(mesh.Total_Frames(), 7);
    const double expected_x0[7] = {0, 1, 2, 3, 5, 7, 9};
    for (int f = 0; f < 7; ++f) {
        mesh.Playback_Goto(f);
        EXPECT_EQ(mesh.Frame_Idx(), f);
        for (int v = 0; v < 4; ++v) {
            const P p = mesh.point(mesh.vertex_handle(v));
            const double dx = (v == 1 || v == 2) ? 1.0 : 0.0;
            EXPECT_DOUBLE_EQ(p[0], expected_x0[f] + dx) << "frame " << f << " vertex " << v;
            EXPECT_EQ(p[1], (v >= 2) ? 1.0 : 0.0);
        }
        // The box follows the frame.
        EXPECT_DOUBLE_EQ(mesh.get_AABB().MinPoint()[0], expected_x0[f]);
    }
    // Keyframes are shown exactly as read.
    mesh.Playback_Goto(3);
    EXPECT_EQ(X0(mesh), 3.0);

    // No in-between frames: the keyframes themselves.
    const Inter none(0);
    mesh.Interpolate_Animation(&none);
    EXPECT_EQ(mesh.Total_Frames(), 3);
    mesh.Playback_Goto(1);
    EXPECT_EQ(X0(mesh), 3.0);

    // So many in-between frames that the count passes an int: held at the largest int, and
    // the last frame lies between the first two keyframes.
    const Inter huge(std::numeric_limits<int>::max());
    mesh.Interpolate_Animation(&huge);
    EXPECT_EQ(mesh.Total_Frames(), std::numeric_limits<int>::max());
    mesh.Playback_Goto(mesh.Total_Frames() - 1);
    EXPECT_GT(X0(mesh), 2.99);
    EXPECT_LT(X0(mesh), 3.0);
}

TEST(Animation, SteppingWrapsOrStopsAndBadIndicesChangeNothing)
{
    const std::vector<std::string> keys = {Square("s0.obj", 0), Square("s1.obj", 4)};
    QVCAppMesh mesh;
    Load(mesh, keys[0]);
    const Inter prop(3); // 5 frames, x0 = 0 1 2 3 4
    ASSERT_TRUE(mesh.Read_Animation(keys, &prop));
    mesh.Interpolate_Animation(&prop);
    ASSERT_EQ(mesh.Total_Frames(), 5);

    QVCAnimeProp loop, once;
    loop.set_Loop(true);
    once.set_Loop(false);
    mesh.Playback_End();
    EXPECT_EQ(mesh.Frame_Idx(), 4);
    mesh.Playback(once);
    EXPECT_EQ(mesh.Frame_Idx(), 4);
    mesh.Playback_Fwd();
    EXPECT_EQ(mesh.Frame_Idx(), 4);
    mesh.Playback(loop);
    EXPECT_EQ(mesh.Frame_Idx(), 0);
    EXPECT_EQ(X0(mesh), 0.0);
    mesh.Playback_Rew();
    EXPECT_EQ(mesh.Frame_Idx(), 0);
    mesh.Playback_Fwd();
    mesh.Playback_Fwd();
    EXPECT_EQ(mesh.Frame_Idx(), 2);
    EXPECT_DOUBLE_EQ(X0(mesh), 2.0);
    mesh.Playback_Rew();
    EXPECT_DOUBLE_EQ(X0(mesh), 1.0);

    testing::internal::CaptureStderr();
    mesh.Playback_Goto(5);
    mesh.Playback_Goto(-2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCAppMesh::Playback_Goto: Index is out of range\n"
              "QVCAppMesh::Playback_Goto: Index is out of range\n");
    EXPECT_EQ(mesh.Frame_Idx(), 1);
    EXPECT_DOUBLE_EQ(X0(mesh), 1.0);
}

TEST(Animation, NormalsAndTangentFramesFollowTheShownFrame)
{
    const std::vector<std::string> keys = {Square("n0.obj", 0), Square("n1.obj", 0, 1.0)};
    QVCAppMesh mesh;
    Load(mesh, keys[0]);
    mesh.request_vertex_normals();
    mesh.set_Default_Property();
    mesh.Update_Normals();
    mesh.Request_TangentPlane();
    const Inter prop(0);
    ASSERT_TRUE(mesh.Read_Animation(keys, &prop));
    mesh.Interpolate_Animation(&prop);

    const auto v3 = mesh.vertex_handle(3);
    const P flat = mesh.property(mesh.get_VNormal_Prop(), v3);
    EXPECT_NEAR(std::abs(flat[2]), 1.0, 1e-12);
    mesh.Playback_Goto(1);
    mesh.Request_TangentPlane();
    // Vertex 3 belongs only to the lifted triangle (0,0,0) (1,1,1) (0,1,0): normal (1,0,-1)/√2
    // up to orientation.
    const P tilted = mesh.property(mesh.get_VNormal_Prop(), v3);
    EXPECT_NEAR(std::abs(tilted[0]), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(tilted[1], 0.0, 1e-12);
    const QVCAppMesh::QVCCurv& frame = mesh.property(mesh.get_VCurv_Prop(), v3);
    EXPECT_NEAR(frame.Vect1() | tilted, 0.0, 1e-12);
    EXPECT_NEAR(frame.Vect2() | tilted, 0.0, 1e-12);
}

TEST(Animation, KeyframesTakeTheLoadTransformOfTheFirst)
{
    // Loaded centred, scaled to a largest side of 1 and resting on y = 0, as the programs load.
    const std::string key0 = Square("t0.obj", 10, 0.5);
    const std::string key1 = Square("t1.obj", 12, 0.5);
    QVCAppMesh mesh;
    Load(mesh, key0, QVMesh::QVCIOOption::IO_AABB | QVMesh::QVCIOOption::IO_Centerize, 1.0f);
    mesh.Apply_Gravity();
    std::vector<P> loaded;
    for (auto v : mesh.vertices())
        loaded.push_back(mesh.point(v));

    const Inter prop(0);
    ASSERT_TRUE(mesh.Read_Animation({key0, key1}, &prop));
    mesh.Interpolate_Animation(&prop);
    mesh.Playback_Goto(0);
    for (auto v : mesh.vertices())
        EXPECT_EQ(mesh.point(v), loaded[v.idx()]) << v.idx();
    // The second keyframe is 2 file units to the right: 2 / 1 = 2 loaded units (largest side 1).
    mesh.Playback_Goto(1);
    for (auto v : mesh.vertices())
        EXPECT_NEAR((mesh.point(v) - loaded[v.idx()] - P(2, 0, 0)).norm(), 0.0, 1e-12);
}

TEST(Animation, KeyframesThatDoNotFitAreSkippedAndNamed)
{
    const std::string good0 = Square("g0.obj", 0);
    const std::string good1 = Square("g1.obj", 2);
    const std::string extra =
        Write_Scratch("extra.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 5 5 5\nf 1 2 3\nf 1 3 4\n");
    const std::string missing = (Scratch_Dir() / "nothing_here.obj").string();
    QVCAppMesh mesh;
    Load(mesh, good0);
    const Inter prop(1);
    QVCAppMesh::Keyframe_Reports reports;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(mesh.Read_Animation({good0, extra, missing, good1}, &prop, {}, &reports));
    // Told to the caller, who names them; nothing is printed on the way.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(reports.Skipped.size(), 2u);
    EXPECT_EQ(reports.Skipped[0], "keyframe " + extra + ": Invalid size of vertex/face");
    EXPECT_EQ(reports.Skipped[1], "cannot read keyframe " + missing + ": no such file");
    mesh.Interpolate_Animation(&prop);
    EXPECT_EQ(mesh.Total_Keys(), 2);
    EXPECT_EQ(mesh.Total_Frames(), 3);
    mesh.Playback_Goto(1);
    EXPECT_DOUBLE_EQ(X0(mesh), 1.0);

    // Nothing to read, or no options: false and nothing changes.
    EXPECT_FALSE(mesh.Read_Animation({}, &prop));
    EXPECT_FALSE(mesh.Read_Animation({good0}, nullptr));
    EXPECT_EQ(mesh.Total_Keys(), 2);
}

// Keyframes written carelessly (here loose triangles, each with its own corners, and each
// face followed by its reverse) are read with the repairs the loaded mesh had, so their
// counts match it and every keyframe is kept.
TEST(Animation, KeyframesAreRepairedAsTheLoadedMesh)
{
    auto careless = [](const std::string& name, double dx) {
        std::ostringstream obj;
        for (const double* q : {(const double[]){0, 0}, (const double[]){1, 0},
                                (const double[]){1, 1}, (const double[]){0, 0},
                                (const double[]){1, 1}, (const double[]){0, 1}})
            obj << "v " << q[0] + dx << " " << q[1] << " 0\n";
        obj << "f 1 2 3\nf 1 3 2\nf 4 5 6\nf 4 6 5\n";
        return Write_Scratch(name, obj.str());
    };
    const std::vector<std::string> keys = {careless("c0.obj", 0), careless("c1.obj", 3)};
    const QVCAIOProp prop;
    QVCAppMesh mesh;
    Load(mesh, keys[0], QVMesh::QVCIOOption::IO_AABB | QVCAppMesh::Repair_Flags(prop));
    ASSERT_EQ(mesh.n_vertices(), 4u);
    ASSERT_EQ(mesh.n_faces(), 2u);
    QVCAppMesh::Keyframe_Reports reports;
    ASSERT_TRUE(mesh.Read_Animation(keys, &prop, {}, &reports));
    EXPECT_TRUE(reports.Skipped.empty()) << reports.Skipped.front();
    EXPECT_EQ(mesh.Total_Keys(), 2);
}
