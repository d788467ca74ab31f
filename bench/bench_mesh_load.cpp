// Loading a model the way the application does: read with the image options, rest it on the
// ground, edge statistics, KD-tree and tangent frames. Each phase is timed on its own and the
// whole sequence together.
#include "analysis/QVCAppMesh.h"
#include "mesh/QVCIOOption.h"
#include "mesh/QVCTriStripKernel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using ZarvicImage::QVCAppMesh;

const std::string kModel = std::string(ZARVIC_SOURCE_DIR) + "/data/models/man.obj";

// Returns null when the file cannot be read, so callers test the pointer before using it. Each
// call builds a fresh mesh and stops after the gravity step, leaving the later steps to the
// benchmarks.
std::unique_ptr<QVCAppMesh> Read_Model()
{
    auto mesh = std::make_unique<QVCAppMesh>(new QVMesh::QVCTriStripKernel());
    QVMesh::QVCIOOption option(QVMesh::QVCIOOption::IO_AABB | QVMesh::QVCIOOption::IO_Centerize,
                               1.0f);
    if (!mesh->Read_Mesh(kModel, option))
        return nullptr;
    mesh->Apply_Gravity();
    return mesh;
}

void BM_Read(benchmark::State& state)
{
    for (auto _ : state) {
        auto mesh = Read_Model();
        if (!mesh) {
            state.SkipWithError("cannot read man.obj");
            return;
        }
        benchmark::DoNotOptimize(mesh.get());
    }
}

// Times one step on a mesh that is read once, outside the loop. The step is a template argument,
// so each instantiation is its own benchmark function and can be registered under its own name.
template <void (*Phase)(QVCAppMesh&)>
void BM_Phase(benchmark::State& state)
{
    auto mesh = Read_Model();
    if (!mesh) {
        state.SkipWithError("cannot read man.obj");
        return;
    }
    // Runs untimed so that KDTree and Tangents start from a preprocessed mesh, as they do in
    // BM_Whole_Load. In the Preprocess phase the timed calls therefore repeat a step the mesh has
    // already had.
    mesh->Preprocess();
    for (auto _ : state)
        Phase(*mesh);
}

void Preprocess(QVCAppMesh& m) { m.Preprocess(); }
void KDTree(QVCAppMesh& m) { m.Request_KDTree(); }
void Tangents(QVCAppMesh& m) { m.Request_TangentPlane(); }

void BM_Whole_Load(benchmark::State& state)
{
    for (auto _ : state) {
        // A new mesh per iteration puts the file read and the mesh's destruction inside the timed
        // region.
        auto mesh = Read_Model();
        if (!mesh) {
            state.SkipWithError("cannot read man.obj");
            return;
        }
        mesh->Preprocess();
        mesh->Request_KDTree();
        mesh->Request_TangentPlane();
        mesh->Request_Vertex_Flags();
        mesh->Request_Face_Flags();
        benchmark::DoNotOptimize(mesh.get());
    }
}

} // namespace

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<Preprocess>)->Name("BM_Preprocess")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<KDTree>)->Name("BM_KDTree")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<Tangents>)->Name("BM_TangentPlane")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole_Load)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
