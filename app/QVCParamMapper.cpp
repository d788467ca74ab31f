/*
 * Copies user-level settings into the parameter tree and back, with each direction mirroring the
 * other. The two Param functions choose the image or the video pair by App_Mode, while the four
 * functions behind them ignore the mode and can be called directly. Nothing is kept between calls.
 * A setting added to one direction needs its counterpart in the other, or it is lost on the way
 * back.
 */
#include "app/QVCParamMapper.h"

#include "param/QVCAppParam.h"
#include "param/QVCAppProp.h"
#include "param/QVCMeshParam.h"
#include "param/QVCZIParam.h"
#include "param/QVCZVParam.h"

#include <climits>
#include <cmath>

namespace ZarvicImage {

namespace {

// Truncation toward zero, kept inside int for radius ratios no splat size can hold.
int Splat_Size_Of(double radius_ratio)
{
    // NaN would fail both comparisons below and reach the cast, where its conversion to int is
    // undefined.
    if (std::isnan(radius_ratio))
        return 0;
    // The limits are tested while the value is still a double, because casting an out-of-range
    // double to int is undefined. With a 32-bit int, 3e9 gives INT_MAX.
    if (radius_ratio >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (radius_ratio <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // Both 7.9 and 7.0 give 7, and -7.9 gives -7, so a fractional ratio does not survive a trip to
    // the user-level set and back.
    return static_cast<int>(radius_ratio);
}

} // namespace

// app_prop is input and output at once: its App_Mode selects the set, and the selected function
// then writes Zarvic_Mode into the same object.
void QVCParamMapper::Param_Sys2App(const QVCZIParam& zi_param, const QVCZVParam& zv_param,
                                   QVCAppProp& app_prop, QVCAppParam& app_param,
                                   QVCMeshParam& mesh_param)
{
    switch (app_prop.App_Mode()) {
    case QVEnumAppMode::Zarvic_Image:
        Image_Sys2App(zi_param, app_prop, app_param, mesh_param);
        break;
    case QVEnumAppMode::Zarvic_Video:
        Video_Sys2App(zv_param, app_prop, app_param, mesh_param);
        break;
    }
}

// The set that is not selected keeps its values, so a caller can hold both and switch between
// them.
void QVCParamMapper::Param_App2Sys(const QVCAppProp& app_prop, const QVCAppParam& app_param,
                                   const QVCMeshParam& mesh_param, QVCZIParam& zi_param,
                                   QVCZVParam& zv_param)
{
    switch (app_prop.App_Mode()) {
    case QVEnumAppMode::Zarvic_Image:
        Image_App2Sys(app_prop, app_param, mesh_param, zi_param);
        break;
    case QVEnumAppMode::Zarvic_Video:
        Video_App2Sys(app_prop, app_param, mesh_param, zv_param);
        break;
    }
}

// The density goes to the importance settings, while the video set uses the random ones, so
// neither overwrites the other. The radius ratio, Zarvic_Mode and both stamp grid perturbations
// are shared places, where the last set copied wins.
void QVCParamMapper::Image_Sys2App(const QVCZIParam& zi_param, QVCAppProp& app_prop,
                                   QVCAppParam& app_param, QVCMeshParam& mesh_param)
{
    app_prop.set_Zarvic_Mode(zi_param.Render_Mode());
    mesh_param.Sample().Importance().set_Density(zi_param.Density());
    mesh_param.Decal().set_Radius_Ratio(static_cast<double>(zi_param.Splat_Size()));
    QVCDecalGParam& decal_grid = mesh_param.DecalGrid();
    decal_grid.Breaker().set_Enabled(zi_param.Silhouette_Break().Enabled());
    decal_grid.Breaker().set_Lnth_Ratio(zi_param.Silhouette_Break().Degree());
    decal_grid.Perturb().Assign(zi_param.Silhouette_Perturb());
    app_param.StampGrid().Perturb_DG().Assign(zi_param.Splat_Perturb());
    app_param.StampGrid().Perturb_SG().Assign(zi_param.Stamp_Perturb());
}

// Leaves the DecalGrid settings alone, so silhouette values from an earlier image copy remain in
// the tree.
void QVCParamMapper::Video_Sys2App(const QVCZVParam& zv_param, QVCAppProp& app_prop,
                                   QVCAppParam& app_param, QVCMeshParam& mesh_param)
{
    app_prop.set_Zarvic_Mode(zv_param.Render_Mode());
    mesh_param.Sample().Random().set_Density(zv_param.Density());
    mesh_param.Decal().set_Radius_Ratio(static_cast<double>(zv_param.Splat_Size()));
    app_param.StampGrid().Perturb_DG().Assign(zv_param.Splat_Perturb());
    app_param.StampGrid().Perturb_SG().Assign(zv_param.Stamp_Perturb());
}

void QVCParamMapper::Image_App2Sys(const QVCAppProp& app_prop, const QVCAppParam& app_param,
                                   const QVCMeshParam& mesh_param, QVCZIParam& zi_param)
{
    zi_param.set_Render_Mode(app_prop.Zarvic_Mode());
    zi_param.set_Density(mesh_param.Sample().Importance().Density());
    zi_param.set_Splat_Size(Splat_Size_Of(mesh_param.Decal().Radius_Ratio()));
    const QVCDecalGParam& decal_grid = mesh_param.DecalGrid();
    zi_param.Silhouette_Break().set_Enabled(decal_grid.Breaker().Enabled());
    zi_param.Silhouette_Break().set_Degree(decal_grid.Breaker().Lnth_Ratio());
    zi_param.Silhouette_Perturb().Assign(decal_grid.Perturb());
    zi_param.Splat_Perturb().Assign(app_param.StampGrid().Perturb_DG());
    zi_param.Stamp_Perturb().Assign(app_param.StampGrid().Perturb_SG());
}

void QVCParamMapper::Video_App2Sys(const QVCAppProp& app_prop, const QVCAppParam& app_param,
                                   const QVCMeshParam& mesh_param, QVCZVParam& zv_param)
{
    zv_param.set_Render_Mode(app_prop.Zarvic_Mode());
    zv_param.set_Density(mesh_param.Sample().Random().Density());
    zv_param.set_Splat_Size(Splat_Size_Of(mesh_param.Decal().Radius_Ratio()));
    zv_param.Splat_Perturb().Assign(app_param.StampGrid().Perturb_DG());
    zv_param.Stamp_Perturb().Assign(app_param.StampGrid().Perturb_SG());
}

} // namespace ZarvicImage
