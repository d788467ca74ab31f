#pragma once

#include "image/QVCGrid.h"

#include <vector>

namespace ZarvicImage {

class QVCDecalGrid;
class QVCWndGrid;

// One tile of the regular tiling of the view, carrying copies of the decal grids of one
// window. Never copied.
class QVCStampGrid : public QVCGrid {
public:
    QVCStampGrid() = default;
    QVCStampGrid(const Pnt2d& lb, double width, double height) : QVCGrid(lb, width, height) {}
    QVCStampGrid(const QVCStampGrid&) = delete;
    QVCStampGrid& operator=(const QVCStampGrid&) = delete;
    ~QVCStampGrid() override;

    // Deletes the decal-grid copies and forgets the window.
    void Clear() override;

    // Owned copies of the window's decal grids; their textures belong to the originals.
    std::vector<QVCDecalGrid*>& DecalGrids() { return m_DecalGrids; }
    const std::vector<QVCDecalGrid*>& DecalGrids() const { return m_DecalGrids; }
    // The window whose content the stamp carries; null for an empty stamp; not owned.
    QVCWndGrid* WindowGrid() const { return m_WindowGrid; }
    void WindowGrid(QVCWndGrid* window) { m_WindowGrid = window; }

protected:
    void Clear_Local();

private:
    std::vector<QVCDecalGrid*> m_DecalGrids;
    QVCWndGrid* m_WindowGrid = nullptr;
};

} // namespace ZarvicImage
