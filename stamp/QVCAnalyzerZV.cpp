#include "stamp/QVCAnalyzerZV.h"

#include "decal/QVCDecalCntr.h"
#include "param/QVCDecalGParam.h"
#include "sampling/QVCSampleMask.h"
#include "stamp/QVCAnalyzerZI.h"
#include "stamp/QVCWndGCntr.h"
#include "utils/Throw_Debug_Msg.h"

namespace ZarvicImage {

bool QVCAnalyzerZV::Analyze(QVCDecalCntr* decals, QVCDecalGCntr* grids, QVCDecalGCntr* /*grids2*/,
                            std::vector<QVCWndGCntr*>& windows, QVCSampleMask* mask,
                            QVCDecalGParam* param)
{
    if (!decals || !grids || !mask || !param || !windows.empty()) {
        Throw_Debug_Msg("QVCAnalyzerZV", "Analyze", "Invalid inputs");
        return false;
    }
    if (!Convert_Decals_to_DecalGrids(decals->Decals(), grids, nullptr, mask, param)) {
        Throw_Debug_Msg("QVCAnalyzerZV", "Analyze", "Convert_Decals_to_DecalGrids failed");
        return false;
    }
    if (param->Filter().Enabled() && !Filter(grids, mask, param)) {
        Throw_Debug_Msg("QVCAnalyzerZV", "Analyze", "Filter failed");
        return false;
    }
    const std::size_t first = windows.size();
    Sample_Layers(grids, windows, mask, param, "QVCAnalyzerZV");
    // A frame's background is brought to its object's ink, as a still picture's is. Its
    // windows gather the merged blobs, which reach into windows their centres miss: a window
    // without a blob centre is not bare of ink, so only the windows kept count.
    QVCAnalyzerZI::Set_Object_Ink(*grids, *grids, *mask, windows, first, false);
    for (std::size_t i = first; i < windows.size(); ++i) {
        windows[i]->Touch_Share() = 0.0;
        windows[i]->Of_Whole_Blobs() = true;
    }
    return true;
}

bool QVCAnalyzerZV::Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>& decals,
                                                 QVCDecalGCntr* grids, QVCDecalGCntr* /*grids2*/,
                                                 QVCSampleMask* mask, QVCDecalGParam* param)
{
    if (decals.empty() || !grids || !mask || !param) {
        Throw_Debug_Msg("QVCAnalyzerZV", "Convert_Decals_to_DecalGrids", "Invalid inputs");
        return false;
    }
    if (!mask->Rectangle().is_Valid()) {
        Throw_Debug_Msg("QVCAnalyzerZV", "Convert_Decals_to_DecalGrids",
                        "Invalid mask rectangle");
        return false;
    }
    QVCInkBox ink_box;
    Begin_Decal_Drawing();
    const cv::Mat merged = Render_Merged(decals, mask->Rectangle(), ink_box);
    End_Decal_Drawing();
    Build_Merged_Grids(merged, *mask, grids, *param);
    return true;
}

} // namespace ZarvicImage
