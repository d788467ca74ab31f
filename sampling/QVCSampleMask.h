#pragma once

namespace ZarvicImage {

class QVCAppMesh;

// The object's pixels in the view. Subclasses decide which pixels belong to the object.
class QVCSampleMask {
public:
    virtual ~QVCSampleMask() = default;

    virtual bool Intersect_Mask(double x, double y) = 0;
    virtual bool Create_Specific(QVCAppMesh* mesh, int flags) = 0;

    // Builds the mask of a mesh seen by the captured camera; flags 2 also captures depth.
    bool Create(QVCAppMesh* mesh, int flags);
};

} // namespace ZarvicImage
