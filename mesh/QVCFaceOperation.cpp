/*
 * Looks up a face by testing the point against its first three corners in turn, and gives -1 when
 * none matches.
 */
#include "mesh/QVCFaceOperation.h"

#include "mesh/QVCMesh.h"

namespace QVMesh {

int QVCFaceOperation::Find(QVCMesh& mesh, const OpenMesh::Vec3d& point)
{
    if (!mesh.is_Valid() || !mesh.get_VPoint_Prop().is_valid())
        return -1;
    const bool status = mesh.has_face_status();
    for (QVCMesh::FaceHandle f : mesh.all_faces()) {
        if (status && mesh.status(f).deleted())
            continue;
        OpenMesh::Vec3d corner[3];
        int i = 0;
        for (QVCMesh::VertexHandle v : mesh.fv_range(f)) {
            if (i == 3)
                break;
            corner[i++] = mesh.property(mesh.get_VPoint_Prop(), v);
        }
        // Faces with fewer than three corners are skipped, as part of the corner array would not
        // have been filled.
        if (i == 3 && IfPointInFace(point, corner[0], corner[1], corner[2]))
            return f.idx();
    }
    return -1;
}

} // namespace QVMesh
