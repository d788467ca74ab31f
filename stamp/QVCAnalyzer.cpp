/*
 * Decides which decal grids take part and gathers them into square windows. Sample_Layers runs
 * Sample once per layer; control then passes through Sample_At to Lay_Windows, where Keep_Window
 * tests a candidate and Gather fills it with the enabled grids. The Enabled flags link the steps:
 * Filter writes them and the sampling reads them, so a container has to be filtered before it is
 * sampled. The random generator is shared as well, and Perturb and Lay_Windows reseed it before
 * drawing. QVUtils::g_Classic selects the window test and turns off the retries with smaller
 * windows, lower object shares and splat-centred windows.
 */
#include "stamp/QVCAnalyzer.h"

#include "param/QVCDecalGParam.h"
#include "sampling/QVCSampleMask.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCWndGCntr.h"
#include "stamp/QVCWndGrid.h"
#include "utils/QVClassic.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace ZarvicImage {

using QVUtils::Pnt2d;
using QVUtils::QV_Rand_Fraction;

namespace {

constexpr double kInkShare = 0.3;
// Sample_At stops lowering the share once it is at or below this value, so its last try can run
// under it: from 0.5 the retries use 0.375 and then 0.28125.
constexpr double kLowestObjectShare = 0.3;
// The smallest window side that carries a pattern.
constexpr int kLeastWindow = 11;

double Diagonal_Length(const QVCGrid& rect)
{
    const Pnt2d d = rect.Diagonal();
    return std::sqrt(d.x * d.x + d.y * d.y);
}

bool has_Object_Pixel(const QVCGrid& window, QVCSampleMask& mask)
{
    std::size_t inside = 0, all = 0;
    mask.Count_Inside(window.Corners()[0].x, window.Corners()[0].y, window.Corners()[2].x,
                      window.Corners()[2].y, inside, all);
    return inside > 0;
}

// Share of the window's pixels on the object.
double Object_Share(const QVCGrid& window, QVCSampleMask& mask)
{
    std::size_t inside = 0, all = 0;
    mask.Count_Inside(window.Corners()[0].x, window.Corners()[0].y, window.Corners()[2].x,
                      window.Corners()[2].y, inside, all);
    return all > 0 ? static_cast<double>(inside) / static_cast<double>(all) : 0.0;
}

// Gathers the enabled grids whose centre lies in the window; true when they cover at least
// `ink_share` of it.
bool Gather(QVCWndGrid& window, QVCDecalGCntr& grids, double ink_share)
{
    // A grid adds its whole Texture_Area, even where it sticks out of the window, and overlapping
    // grids add up, so the ratio can pass 1.
    double ink = 0.0;
    for (QVCGrid* g : grids.Grids()) {
        auto* grid = static_cast<QVCDecalGrid*>(g);
        if (!grid->Enabled() || !window.Intersect(*grid) || !window.Intersect(grid->Center()))
            continue;
        window.DecalGrids().push_back(grid);
        ink += grid->Texture_Area();
    }
    // With an ink share of 0 a single gathered grid is enough. A refused window keeps what was
    // pushed into it, so callers must not gather into it again.
    return !window.DecalGrids().empty() && ink / window.Area() >= ink_share;
}

} // namespace

double QVCAnalyzer::Boundary_Distance(const QVCSampleMask& mask, const QVCDecalGParam& param)
{
    return param.Bdry_Ratio() * Diagonal_Length(mask.Rectangle());
}

float QVCAnalyzer::Inside_Distance(QVCSampleMask& mask, int col, int row)
{
    const cv::Mat* dist = mask.Dist_Image().Matrix();
    if (!dist || col < 0 || row < 0 || col >= dist->cols || row >= dist->rows)
        return 0.0f;
    return dist->at<float>(row, col);
}

bool QVCAnalyzer::Filter(QVCDecalGCntr* grids, QVCSampleMask* mask, QVCDecalGParam* param)
{
    if (!grids || !mask || !param) {
        Throw_Debug_Msg("QVCAnalyzer", "Filter", "Invalid inputs");
        return false;
    }
    QVUtils::Fix_Rand_Reseed();
    const double area = mask->Area();
    const double ratio = param->Filter().Area_Ratio();
    for (QVCGrid* g : grids->Grids()) {
        auto* grid = static_cast<QVCDecalGrid*>(g);
        // The flag is written both ways, so a grid switched off earlier comes back on if it is
        // large enough. With a ratio of 0.001 and an object area of 200000, grids under 200 are
        // switched off.
        grid->Enabled() = grid->Texture_Area() / area >= ratio;
    }
    return true;
}

bool QVCAnalyzer::Perturb(QVCDecalGCntr* grids, QVCSampleMask* mask, QVCDecalGParam* param)
{
    if (!grids || !mask || !param) {
        Throw_Debug_Msg("QVCAnalyzer", "Perturb", "Invalid inputs");
        return false;
    }
    QVUtils::Fix_Rand_Reseed();
    const double m = param->Perturb().Move_Factor();
    const double r = param->Perturb().Rotate_Factor();
    const double diag = Diagonal_Length(mask->Rectangle());
    for (QVCGrid* g : grids->Grids()) {
        const double dx = (QV_Rand_Fraction() - 0.5) * 2.0 * diag * m;
        const double dy = (QV_Rand_Fraction() - 0.5) * 2.0 * diag * m;
        const double angle = (QV_Rand_Fraction() - 0.5) * r;
        auto* grid = static_cast<QVCDecalGrid*>(g);
        if (!grid->Boundary_Flag())
            continue;
        // Assigned, not added: a second call replaces the first move instead of piling up. Grids
        // without the boundary flag keep the transform they had.
        grid->XForm().Translation() = Pnt2d(dx, dy);
        grid->XForm().Angle() = angle;
    }
    return true;
}

bool QVCAnalyzer::Sample(QVCDecalGCntr* grids, QVCWndGCntr* windows, QVCSampleMask* mask,
                         QVCDecalGParam* param)
{
    if (!grids || !windows || !mask || !param || !mask->Rectangle().is_Valid()) {
        Throw_Debug_Msg("QVCAnalyzer", "Sample", "Invalid inputs");
        return false;
    }
    return Sample_At(grids, windows, mask, param, param->Multi_Resolution().Min_Object());
}

bool QVCAnalyzer::Keep_Window(QVCWndGrid& window, QVCDecalGCntr& grids, QVCSampleMask& mask,
                              double min_object)
{
    if (QVUtils::g_Classic)
        return has_Object_Pixel(window, mask) && Gather(window, grids, kInkShare);
    // Windows copied into the background must show the object's inside, whatever its ink.
    return Object_Share(window, mask) >= min_object && Gather(window, grids, 0.0);
}

int QVCAnalyzer::Widest_Part_Window(QVCSampleMask& mask)
{
    // 0.7 is just under 1 / sqrt(2), the side of the square inscribed in a circle of diameter 1. A
    // diameter of 45 gives 31, whose diagonal of about 43.8 still fits. A result of 0 makes
    // Sample_At derive the size from Cur_Ratio.
    return static_cast<int>(0.7 * mask.Widest_Part());
}

void QVCAnalyzer::Lay_Windows(QVCDecalGCntr& grids, QVCWndGCntr& windows, QVCSampleMask& mask,
                              const QVCDecalGParam& param, double min_object, int size)
{
    QVUtils::Fix_Rand_Reseed();
    const QVCGrid& rect = mask.Rectangle();
    const Pnt2d& c0 = rect.Corners()[0];
    const bool jitter = param.Multi_Resolution().Perturb().Enabled();
    const double move = param.Multi_Resolution().Perturb().Move_Factor();
    const double step = size * 0.5;
    // Both loops include their end value: a 200 x 100 rectangle with windows of 40 has a step of
    // 20 and 11 x 6 positions, the last column starting on the right edge before jitter.
    const int nx = static_cast<int>(static_cast<int>(rect.Width()) / step);
    const int ny = static_cast<int>(static_cast<int>(rect.Height()) / step);
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            int jx = static_cast<int>((QV_Rand_Fraction() - 0.5) * size * move);
            int jy = static_cast<int>((QV_Rand_Fraction() - 0.5) * size * move);
            if (!jitter)
                jx = jy = 0;
            auto window = std::make_unique<QVCWndGrid>(
                Pnt2d(c0.x + i * step + jx, c0.y + j * step + jy), size, size);
            // A kept window passes to the container, which deletes it later. One that covers
            // enough of the object but gathered no grid leaves its corner and side in
            // Bare_Windows. Windows that are not kept are freed at the end of the iteration.
            if (Keep_Window(*window, grids, mask, min_object))
                windows.Grids().push_back(window.release());
            else if (!QVUtils::g_Classic && Object_Share(*window, mask) >= min_object)
                windows.Bare_Windows().push_back({window->Corners()[0], size});
        }
}

void QVCAnalyzer::Shrink_To_Fit(QVCDecalGCntr& grids, QVCWndGCntr& windows, QVCSampleMask& mask,
                                const QVCDecalGParam& param, double min_object, int size,
                                int least)
{
    // A negative setting would turn into a huge unsigned count, so it is raised to 0, which lays
    // no smaller lattice.
    const std::size_t fewest =
        static_cast<std::size_t>(std::max(0, param.Multi_Resolution().Fewest_Windows()));
    while (windows.Grids().size() < fewest && size > least) {
        // From 100 with a least size of 11 the sides run 75, 56, 42, 31, 23, 17, 12, 11; reaching
        // `least` ends the loop.
        size = std::max(least, static_cast<int>(size * 0.75));
        QVCWndGCntr smaller;
        Lay_Windows(grids, smaller, mask, param, min_object, size);
        // On a tie the larger windows stay. The bare windows are swapped along so that both lists
        // describe the same lattice.
        if (smaller.Grids().size() > windows.Grids().size()) {
            // The container deletes what it holds: the larger windows go with `smaller`.
            windows.Grids().swap(smaller.Grids());
            windows.Bare_Windows().swap(smaller.Bare_Windows());
        }
    }
}

bool QVCAnalyzer::Sample_At(QVCDecalGCntr* grids, QVCWndGCntr* windows, QVCSampleMask* mask,
                            QVCDecalGParam* param, double min_object, int size)
{
    const QVCGrid& rect = mask->Rectangle();
    // A small object still lends windows of the smallest size that carries a pattern.
    const int least = QVUtils::g_Classic ? 0 : kLeastWindow;
    if (size <= 0)
        size = static_cast<int>(std::max(static_cast<int>(rect.Width()),
                                         static_cast<int>(rect.Height())) *
                                param->Multi_Resolution().Cur_Ratio());
    size = std::max(least, size);
    // Reached by the classic pipeline alone, since otherwise the size is at least kLeastWindow.
    if (size <= 10) {
        Throw_Debug_Msg("QVCAnalyzer", "Sample", "Window size is too small");
        return false;
    }
    Lay_Windows(*grids, *windows, *mask, *param, min_object, size);
    if (!QVUtils::g_Classic)
        Shrink_To_Fit(*grids, *windows, *mask, *param, min_object, size, least);
    if (windows->Grids().empty() && !QVUtils::g_Classic && min_object > kLowestObjectShare) {
        // A thin object has few windows that lie mostly on it: accept windows reaching
        // further off it rather than none.
        windows->Bare_Windows().clear();
        // The retry goes back to the full size, because Shrink_To_Fit changed its own copy; being
        // positive, it also skips the Cur_Ratio step.
        return Sample_At(grids, windows, mask, param, min_object * 0.75, size);
    }
    if (windows->Grids().empty()) {
        Throw_Debug_Msg("QVCAnalyzer", "Sample", "Empty grid container");
        return false;
    }
    return true;
}

void QVCAnalyzer::Sample_Layers(QVCDecalGCntr* source, std::vector<QVCWndGCntr*>& windows,
                                QVCSampleMask* mask, QVCDecalGParam* param,
                                const char* class_name)
{
    QVCMultiResParam& layers = param->Multi_Resolution();
    const std::size_t before = windows.size();
    for (int l = 0; l < layers.Layer(); ++l) {
        // ldexp doubles the ratio with each layer, for example 0.125, 0.25, 0.5. The setting keeps
        // the last layer's value after the loop, and the fallback below reads it when its size is
        // 0.
        layers.set_Cur_Ratio(std::ldexp(layers.Base_Ratio(), l));
        auto layer = std::make_unique<QVCWndGCntr>();
        // A failed layer's container is freed, so positions in `windows` need not match layer
        // numbers.
        if (Sample(source, layer.get(), mask, param))
            windows.push_back(layer.release());
        else
            Throw_Debug_Msg(class_name, "Analyze",
                            "Sample Windows : Layer " + std::to_string(l + 1) + " failed");
    }
    if (windows.size() == before && !QVUtils::g_Classic && mask &&
        mask->Rectangle().is_Valid() && source) {
        auto layer = std::make_unique<QVCWndGCntr>();
        const int size = Widest_Part_Window(*mask);
        // Windows_On_Splats runs after Sample_At has failed, which leaves no kept window in the
        // layer, so both can fill the same container.
        if (Sample_At(source, layer.get(), mask, param, param->Multi_Resolution().Min_Object(),
                      size) ||
            Windows_On_Splats(*source, *layer, *mask, size))
            windows.push_back(layer.release());
    }
}

bool QVCAnalyzer::Windows_On_Splats(QVCDecalGCntr& grids, QVCWndGCntr& windows,
                                    QVCSampleMask& mask, int size)
{
    size = std::max(size, kLeastWindow);
    for (QVCGrid* g : grids.Grids()) {
        if (!static_cast<QVCDecalGrid*>(g)->Enabled())
            continue;
        // Rounding puts the corner on a whole pixel: a centre of (50.2, 30) and a size of 11 give
        // (44.7, 24.5), hence (45, 25).
        const Pnt2d corner(std::round(g->Center().x - 0.5 * size),
                           std::round(g->Center().y - 0.5 * size));
        auto window = std::make_unique<QVCWndGrid>(corner, size, size);
        if (Keep_Window(*window, grids, mask, kLowestObjectShare))
            windows.Grids().push_back(window.release());
    }
    return !windows.Grids().empty();
}

} // namespace ZarvicImage
