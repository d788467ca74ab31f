#pragma once

namespace ZarvicImage {

// The drawing switches every grid container's Render reads, whatever kind of grids it holds.
class QVCGCntrPropIT {
public:
    virtual ~QVCGCntrPropIT() = default;

    virtual bool Grid() const = 0;
    virtual void set_Grid(bool value) = 0;
    virtual bool Rectangle() const = 0;
    virtual void set_Rectangle(bool value) = 0;
    virtual bool Boundary() const = 0;
    virtual void set_Boundary(bool value) = 0;
    virtual bool Perturb() const = 0;
    virtual void set_Perturb(bool value) = 0;
    // The highlighted grid, -1 for none; renderers may change it.
    virtual int Selected() const = 0;
    virtual void set_Selected(int value) = 0;
};

} // namespace ZarvicImage
