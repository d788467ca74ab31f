// Building decal patches on man.obj the way a run does: decals on every 20th vertex with the
// sampler's radius rule (Radius_Ratio average edges, never below the longest edge at the
// centre), all parameterised in one call. The rate is decal patches built per second.
#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecalCntr.h"
#include "decal/QVCGEMap.h"
#include "mesh/QVCIOOption.h"
#include "mesh/QVCTriStripKernel.h"
#include "param/QVCDecalParam.h"
#include "utils/QVCOGLProjector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using ZarvicImage::QVCAppMesh;

const std::string kModel = std::string(ZARVIC_SOURCE_DIR) + "/data/models/man.obj";
constexpr int kEvery = 20;

std::unique_ptr<QVCAppMesh> Ready_Model()
{
    auto mesh = std::make_unique<QVCAppMesh>(new QVMesh::QVCTriStripKernel());
    QVMesh::QVCIOOption option(QVMesh::QVCIOOption::IO_AABB | QVMesh::QVCIOOption::IO_Centerize,
                               1.0f);
    if (!mesh->Read_Mesh(kModel, option))
        return nullptr;
    mesh->Apply_Gravity();
    mesh->Preprocess();
    mesh->Request_TangentPlane();
    mesh->Request_Vertex_Flags();
    mesh->Request_Face_Flags();
    return mesh;
}

// A 1024 x 1024 window over the cube [-1, 1]^3; only the patch rectangles depend on it.
void Set_Camera()
{
    auto* projector = QVUtils::QVCOGLProjector::InstancePtr();
    int* viewport = projector->Viewport();
    viewport[0] = viewport[1] = 0;
    viewport[2] = viewport[3] = 1024;
    for (int i = 0; i < 16; ++i)
        projector->ProjectionMatrix()[i] = projector->ModelviewMatrix()[i] = i % 5 == 0 ? 1 : 0;
}

// state.range(0): Radius_Ratio in tenths (50 = the default 5.0).
void BM_Decal_Patches(benchmark::State& state)
{
    auto mesh = Ready_Model();
    if (!mesh) {
        state.SkipWithError("cannot read man.obj");
        return;
    }
    Set_Camera();
    ZarvicImage::QVCDecalParam param;
    const double base = state.range(0) / 10.0 * mesh->Avg_Edge();
    ZarvicImage::QVCDecalCntr decals;
    for (int v = 0; v < static_cast<int>(mesh->n_vertices()); v += kEvery) {
        auto* decal = new ZarvicImage::QVCDecal();
        decal->VertexIdx() = v;
        decal->Radius() = decal->Radius2() = std::max(base, mesh->Max_VertexEdges()[v]);
        decals.Decals().push_back(decal);
    }
    ZarvicImage::QVCGEMap* gemap = ZarvicImage::QVCGEMap::InstancePtr();
    for (auto _ : state)
        if (!gemap->Parameterize(mesh.get(), &decals, &param)) {
            state.SkipWithError("Parameterize failed");
            return;
        }
    std::size_t vertices = 0;
    for (ZarvicImage::QVCDecal* decal : decals.Decals())
        vertices += decal->VertexIndices().size();
    const double count = static_cast<double>(decals.Decals().size());
    state.counters["decals"] = count;
    state.counters["vertices_per_patch"] = static_cast<double>(vertices) / count;
    state.counters["patches_per_s"] =
        benchmark::Counter(count * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_Decal_Patches)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
