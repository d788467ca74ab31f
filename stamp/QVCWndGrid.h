#pragma once

#include "image/QVCGrid.h"

#include <vector>

namespace ZarvicImage {

class QVCDecalGrid;
class QVCStampGrid;

// A square sampling window over the object that gathers the decal grids lying in it.
class QVCWndGrid : public QVCGrid {
public:
    QVCWndGrid() = default;
    QVCWndGrid(const Pnt2d& lb, double width, double height) : QVCGrid(lb, width, height) {}
    ~QVCWndGrid() override { Clear_Local(); }

    // Empties both lists; deletes nothing.
    void Clear() override
    {
        QVCGrid::Clear();
        Clear_Local();
    }

    // The decal grids gathered by the window; not owned (a decal-grid container holds them).
    std::vector<QVCDecalGrid*>& DecalGrids() { return m_DecalGrids; }
    const std::vector<QVCDecalGrid*>& DecalGrids() const { return m_DecalGrids; }
    // The stamp grids that carry this window's content; not owned; filled by the stamper.
    std::vector<QVCStampGrid*>& StampGrids() { return m_StampGrids; }
    const std::vector<QVCStampGrid*>& StampGrids() const { return m_StampGrids; }

protected:
    void Clear_Local()
    {
        m_DecalGrids.clear();
        m_StampGrids.clear();
    }

private:
    std::vector<QVCDecalGrid*> m_DecalGrids;
    std::vector<QVCStampGrid*> m_StampGrids;
};

} // namespace ZarvicImage
