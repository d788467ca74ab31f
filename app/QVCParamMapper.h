#pragma once

namespace ZarvicImage {

class QVCAppParam;
class QVCAppProp;
class QVCMeshParam;
class QVCZIParam;
class QVCZVParam;

// Copies between a user-level parameter set and an item's parameter tree. The set is chosen
// by the application properties' App_Mode: the image set for Zarvic_Image, the video set for
// Zarvic_Video; any other mode copies nothing. Difficulty is never copied.
//
// Targets in the tree                 image set (QVCZIParam)   video set (QVCZVParam)
//   AppProp.Zarvic_Mode               Render_Mode              Render_Mode
//   Sample.Importance.Density         Density                  -
//   Sample.Random.Density (clamped)   -                        Density
//   Decal.Radius_Ratio                Splat_Size               Splat_Size
//   DecalGrid.Breaker.Enabled         Silhouette_Break.Enabled -
//   DecalGrid.Breaker.Lnth_Ratio      Silhouette_Break.Degree  -
//   DecalGrid.Perturb                 Silhouette_Perturb       -
//   StampGrid.Perturb_DG              Splat_Perturb            Splat_Perturb
//   StampGrid.Perturb_SG              Stamp_Perturb            Stamp_Perturb
//
// Going back, Splat_Size takes Radius_Ratio truncated toward zero.
class QVCParamMapper {
public:
    // The active set into the tree.
    static void Param_Sys2App(const QVCZIParam& zi_param, const QVCZVParam& zv_param,
                              QVCAppProp& app_prop, QVCAppParam& app_param,
                              QVCMeshParam& mesh_param);
    // The tree into the active set.
    static void Param_App2Sys(const QVCAppProp& app_prop, const QVCAppParam& app_param,
                              const QVCMeshParam& mesh_param, QVCZIParam& zi_param,
                              QVCZVParam& zv_param);

    // One set regardless of the mode.
    static void Image_Sys2App(const QVCZIParam& zi_param, QVCAppProp& app_prop,
                              QVCAppParam& app_param, QVCMeshParam& mesh_param);
    static void Video_Sys2App(const QVCZVParam& zv_param, QVCAppProp& app_prop,
                              QVCAppParam& app_param, QVCMeshParam& mesh_param);
    static void Image_App2Sys(const QVCAppProp& app_prop, const QVCAppParam& app_param,
                              const QVCMeshParam& mesh_param, QVCZIParam& zi_param);
    static void Video_App2Sys(const QVCAppProp& app_prop, const QVCAppParam& app_param,
                              const QVCMeshParam& mesh_param, QVCZVParam& zv_param);
};

} // namespace ZarvicImage
