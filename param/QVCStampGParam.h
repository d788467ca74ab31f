#pragma once

#include "param/QVCSGFilterParam.h"
#include "param/QVCXFormParam.h"

#include <memory>

namespace ZarvicImage {

// What the stamper reads: the perturbations of stamp copies and of their splats, and the
// filter that keeps copies away from the object.
class QVCStampGParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCStampGParam();
    ~QVCStampGParam() override;

    double Base_Prob() const { return m_BaseProb; }
    void set_Base_Prob(double value) { m_BaseProb = value; }
    // The stamping probability of the layer being stamped; the stamper sets it.
    double Cur_Prob() const { return m_CurProb; }
    void set_Cur_Prob(double value) { m_CurProb = value; }
    QVCXFormParam& Perturb_SG() { return *mp_PerturbSG; }
    const QVCXFormParam& Perturb_SG() const { return *mp_PerturbSG; }
    QVCXFormParam& Perturb_DG() { return *mp_PerturbDG; }
    const QVCXFormParam& Perturb_DG() const { return *mp_PerturbDG; }
    QVCSGFilterParam& Filter() { return *mp_Filter; }
    const QVCSGFilterParam& Filter() const { return *mp_Filter; }
    // Copies touch ink of another tile only as often as the object's splats touch one
    // another: where the tiles of the first tiling meet (not in a video frame, whose windows
    // copy whole blobs), and in the passes that bring the background up to the object's ink
    // (never, in a video frame): placed wherever they fell, they joined copies into blobs
    // larger than the object's. False places them wherever they fall.
    bool Touch_As_Object() const { return m_TouchAsObject; }
    void set_Touch_As_Object(bool value) { m_TouchAsObject = value; }
    // How many backgrounds are drawn for a still picture; the one whose windows the object's
    // windows differ from least (ink share, blob count, blob size) is kept. 1 keeps the first.
    int Background_Trials() const { return m_BackgroundTrials; }
    void set_Background_Trials(int value) { m_BackgroundTrials = value; }
    // Whether each copy of a splat in a still picture also takes the turn of Perturb_DG
    // (Rotate_Factor), not only its move (video frames always turn them). Off: a splat's
    // shape and slant belong to the surface it lay on, and neighbouring splats share them;
    // turned one by one, the background's elongated splats lay every way, unlike the
    // object's.
    bool Turn_Splats() const { return m_TurnSplats; }
    void set_Turn_Splats(bool value) { m_TurnSplats = value; }
    // Whether the background's tiles turn their window by half turns only (none or 180
    // degrees), not by any quarter turn. A splat squashed on a slanted face is a dash lying
    // along the face; a quarter turn stands the dashes of a whole tile across those of the
    // object and its other tiles, and the background became a mosaic of crossing hatches. A
    // half turn keeps every dash's direction.
    bool Half_Turns() const { return m_HalfTurns; }
    void set_Half_Turns(bool value) { m_HalfTurns = value; }

private:
    double m_BaseProb = 1.0;
    double m_CurProb = 1.0;
    bool m_TouchAsObject = true;
    int m_BackgroundTrials = 3;
    bool m_TurnSplats = false;
    bool m_HalfTurns = true;
    std::unique_ptr<QVCXFormParam> mp_PerturbSG;
    std::unique_ptr<QVCXFormParam> mp_PerturbDG;
    std::unique_ptr<QVCSGFilterParam> mp_Filter;
};

} // namespace ZarvicImage
