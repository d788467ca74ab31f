#pragma once

#include "stamp/QVCStamper.h"
#include "utils/QVCSingleton.h"

#include <vector>

namespace ZarvicImage {

class QVCStampGrid;
class QVCWndGrid;

// The stamper of both image and video mode. Draws from the process-wide generator in this
// order: the shuffle of the windows (n - 1 draws), two per tile in tiling order (window index,
// then whether the tile carries it), then for each carrying tile three for the tile followed
// by three per copied decal grid.
class QVCStamperCPP : public QVCStamper, public QVUtils::QVCSingleton<QVCStamperCPP> {
public:
    // Tiles the viewport from its origin with tiles of the size of the container's first
    // window (the last row and column reach past the view's edge). Each tile takes a random
    // window with probability Cur_Prob and carries a copy of every decal grid of it, moved
    // by the offset between the tile's and the window's centres; copies share the textures.
    bool Stamp_Specific(QVCWndGCntr* windows, QVCStampGCntr* stamps,
                        QVCStampGParam* param) override;

    // The shuffled window order: a uniform permutation of 0 .. n - 1.
    static std::vector<int> Shuffled_Order(int n);

private:
    static void Tile_View(QVCStampGCntr* stamps, int ws, int hs);
    static void Choose_Windows(QVCStampGCntr* stamps, QVCWndGCntr* windows, double prob);
    static void Fill_Tile(QVCStampGrid* tile, const QVCStampGParam& param);
};

} // namespace ZarvicImage
