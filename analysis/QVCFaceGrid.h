#pragma once

#include "utils/MathTypes.h"

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <array>
#include <vector>

namespace ZarvicImage {

class QVCAppMesh;

// The faces of a mesh filed by the cells of a uniform grid over its box, to find the face a
// point on the surface lies on. A vertex search alone can miss it: where a large face passes
// near a separate or finer part, the nearest vertex belongs to that part.
class QVCFaceGrid {
public:
    // Files the faces with an edge longer than `longer_than` (every face by default) by the
    // cells their boxes overlap, about two cells per filed face.
    explicit QVCFaceGrid(QVCAppMesh& mesh, double longer_than = -1.0);

    struct Hit {
        int face = -1;
        double distance = 0.0;
    };
    // The face nearest to p among those that come within `reach` of it; face -1 when none.
    Hit Nearest_Face(const OpenMesh::Vec3d& p, double reach) const;

private:
    std::array<int, 3> Cell_Of(const OpenMesh::Vec3d& p) const;
    double Distance(int face, const OpenMesh::Vec3d& p) const;

    using Corners = std::array<QVUtils::Vec3d, 3>;
    std::vector<Corners> m_Corners; // per filed face
    std::vector<int> m_Ids;                                // the mesh's index of each
    OpenMesh::Vec3d m_Origin{0.0, 0.0, 0.0};
    double m_Cell = 1.0;
    std::array<int, 3> m_Count{1, 1, 1};
    std::vector<int> m_First; // per cell, into m_Faces; one more entry than cells
    std::vector<int> m_Faces;
};

} // namespace ZarvicImage
