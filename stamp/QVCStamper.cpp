/*
 * Runs the stamping stage: each window layer gets a fresh container, which Stamp_Specific fills
 * and, when filtering is enabled, Filter thins by clearing the flags of copies near the object.
 * Outside classic mode only the first layer is stamped, with probability 1 and no thinning. A
 * container passes to the caller's vector only once it is filled; a failed one is freed by its
 * unique_ptr.
 */
#include "stamp/QVCStamper.h"

#include "param/QVCStampGParam.h"
#include "sampling/QVCSampleMask.h"
#include "stamp/QVCCopyField.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGCntr.h"
#include "stamp/QVCStampGrid.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVClassic.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <cmath>
#include <memory>
#include <string>

namespace ZarvicImage {

using QVUtils::Matrix4d;
using QVUtils::Pnt2d;
using QVUtils::Vec3d;

namespace {

// Where a stamp container draws the centre of a copy: inside the tile's transform, then the
// copy's own, each only when its perturbation is shown.
Pnt2d Displayed_Center(const QVCStampGrid& tile, const QVCDecalGrid& copy,
                       const QVCStampGParam& param)
{
    const Matrix4d m = QVCCopyField::Display_Matrix(tile, copy, param);
    const Vec3d c = m.Transform_Point(Vec3d(copy.Center().x, copy.Center().y, 0.0));
    return Pnt2d(c.x, c.y);
}

} // namespace

double QVCStamper::Layer_Probability(std::size_t layer)
{
    static const double kTable[] = {1.0, 0.8, 0.7};
    constexpr std::size_t kEntries = sizeof(kTable) / sizeof(kTable[0]);
    return kTable[layer < kEntries ? layer : kEntries - 1];
}

bool QVCStamper::Stamp(std::vector<QVCWndGCntr*>& windows, std::vector<QVCStampGCntr*>& stamps,
                       QVCSampleMask* mask, QVCStampGParam* param)
{
    if (windows.empty() || !stamps.empty() || !mask || !param) {
        Throw_Debug_Msg("QVCStamper", "Stamp", "Invalid inputs");
        return false;
    }
    if (!QVUtils::g_Classic) {
        param->set_Cur_Prob(1.0);
        auto stamp = std::make_unique<QVCStampGCntr>();
        if (Stamp_Specific(windows[0], stamp.get(), param))
            stamps.push_back(stamp.release());
        else
            Throw_Debug_Msg("QVCStamper", "Stamp", "Stamp : Layer 1 failed");
        // True even when the layer failed, so a caller must also check whether `stamps` is still
        // empty.
        return true;
    }
    for (std::size_t l = 0; l < windows.size(); ++l) {
        const std::string layer = std::to_string(l + 1);
        // Set before Stamp_Specific, which gets the probability only through `param`; the last
        // layer's value stays there afterwards.
        param->set_Cur_Prob(Layer_Probability(l));
        auto stamp = std::make_unique<QVCStampGCntr>();
        if (!Stamp_Specific(windows[l], stamp.get(), param)) {
            Throw_Debug_Msg("QVCStamper", "Stamp", "Stamp : Layer " + layer + " failed");
            // No placeholder is left: if layer 1 of 3 fails, stamps[0] holds layer 2, so indices
            // need not match `windows`.
            continue;
        }
        // An unfiltered layer is still worth showing.
        if (param->Filter().Enabled() && !Filter(stamp.get(), mask, param))
            Throw_Debug_Msg("QVCStamper", "Stamp", "Stamp Filter : Layer " + layer + " failed");
        stamps.push_back(stamp.release());
    }
    return true;
}

bool QVCStamper::Filter(QVCStampGCntr* stamps, QVCSampleMask* mask, QVCStampGParam* param)
{
    const cv::Mat* dist2 = mask ? mask->Object_Distances() : nullptr;
    if (!stamps || !mask || !param || !dist2) {
        Throw_Debug_Msg("QVCStamper", "Filter", "Invalid inputs");
        return false;
    }
    QVUtils::Fix_Rand_Reseed();

    // The distance image covers the viewport, its pixel (0, 0) at the viewport's origin.
    const int* vp = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
    const int x_lo = vp[0], y_lo = vp[1];
    const int x_hi = vp[0] + vp[2] - 1, y_hi = vp[1] + vp[3] - 1;
    const double ratio = param->Filter().Distance_Ratio();
    const Pnt2d d = mask->Rectangle().Diagonal();
    const double diag = std::sqrt(d.x * d.x + d.y * d.y);

    for (QVCGrid* grid : stamps->Grids()) {
        auto* tile = static_cast<QVCStampGrid*>(grid);
        // Tiles clear of the rectangle keep their flags and use up no random draws.
        if (!tile->Intersect(mask->Rectangle()))
            continue;
        for (QVCDecalGrid* copy : tile->DecalGrids()) {
            // Set first, so a copy outside the view stays drawn and an earlier run's result does
            // not linger.
            copy->Stamp_Flag() = true;
            const Pnt2d c = Displayed_Center(*tile, *copy, *param);
            // With ratio 0.1 and diagonal 200, fractions 0, 0.25 and 1 give thresholds 0, 10 and
            // 40. The draw precedes the view test, so a copy outside the view takes one too.
            const double t = ((QVUtils::QV_Rand_Fraction() - 0.5) * 2.0 * ratio + ratio) * diag;
            const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
            const int col = x - x_lo, row = y - y_lo;
            // The image may be smaller than the viewport, so its own size is checked as well
            // before the pixel is read.
            if (x < x_lo || x > x_hi || y < y_lo || y > y_hi || col >= dist2->cols ||
                row >= dist2->rows)
                continue;
            // at<float> reads without converting, so the distance image must hold 32-bit floats.
            if (dist2->at<float>(row, col) < t)
                copy->Stamp_Flag() = false;
        }
    }
    return true;
}

} // namespace ZarvicImage
