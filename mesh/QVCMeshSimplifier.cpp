#include "mesh/QVCMeshSimplifier.h"

#include "mesh/QVCMesh.h"

#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModQuadricT.hh>

#include <algorithm>

namespace QVMesh {

std::size_t QVCMeshSimplifier::Face_Budget(int width, int height)
{
    const std::size_t pixels = static_cast<std::size_t>(std::max(width, 0)) *
                               static_cast<std::size_t>(std::max(height, 0));
    return std::max(kLeastFaces, pixels / 10);
}

bool QVCMeshSimplifier::Simplify(QVCMesh& mesh, std::size_t max_faces, std::string& note)
{
    const std::size_t before = mesh.n_faces();
    if (max_faces == 0 || before <= max_faces)
        return false;
    QVCMeshBase& base = mesh;
    // Collapsed elements are only marked deleted; the marks must outlive the decimater so that
    // the garbage collection below can remove them.
    base.request_vertex_status();
    base.request_edge_status();
    base.request_halfedge_status();
    base.request_face_status();
    bool ran = false;
    {
        OpenMesh::Decimater::DecimaterT<QVCMeshBase> decimater(base);
        OpenMesh::Decimater::ModQuadricT<QVCMeshBase>::Handle quadric;
        decimater.add(quadric);
        decimater.module(quadric).unset_max_err();
        if (decimater.initialize()) {
            decimater.decimate_to_faces(0, max_faces);
            ran = true;
        }
    }
    base.garbage_collection();
    base.release_face_status();
    base.release_halfedge_status();
    base.release_edge_status();
    base.release_vertex_status();
    if (!ran)
        return false;
    note = std::to_string(before) + " faces simplified to " + std::to_string(mesh.n_faces()) +
           " for the view";
    return mesh.n_faces() != before;
}

} // namespace QVMesh
