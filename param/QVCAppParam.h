#pragma once

#include "param/QVCStampGParam.h"

#include <memory>

namespace ZarvicImage {

// The parameters of the application item.
class QVCAppParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCAppParam();
    ~QVCAppParam() override;

    QVCStampGParam& StampGrid() { return *mp_StampGrid; }
    const QVCStampGParam& StampGrid() const { return *mp_StampGrid; }

    // A view of the process-wide switch QVUtils::g_Fix_Rand, not a copy: every application
    // item shows the same value, and a new item keeps what the user chose before.
    bool Fix_Rand() const;
    void set_Fix_Rand(bool value);
    // A view of QVUtils::g_Classic: true makes pictures the way the first releases did.
    bool Classic() const;
    void set_Classic(bool value);
    // A view of QVUtils::g_Frame_Model: a model without a camera file fills the view (a
    // video's keyframes are only turned to the framing direction).
    bool Frame_Model() const;
    void set_Frame_Model(bool value);
    // Views of QVUtils::g_Light_Yaw and g_Light_Pitch: where the default light stands.
    double Light_Yaw() const;
    void set_Light_Yaw(double value);
    double Light_Pitch() const;
    void set_Light_Pitch(double value);
    // Views of QVUtils::g_Square_Yaw and g_Square_Pitch: how a model of boxes seen square on
    // is turned when it is framed.
    double Square_Yaw() const;
    void set_Square_Yaw(double value);
    double Square_Pitch() const;
    void set_Square_Pitch(double value);
    // A view of QVUtils::g_Eye_Pitch: how far above the default direction other framed
    // models are seen.
    double Eye_Pitch() const;
    void set_Eye_Pitch(double value);
    // A view of QVUtils::g_Find_Up: a framed model standing on its z end is seen z up.
    bool Find_Up() const;
    void set_Find_Up(bool value);
    // A view of QVUtils::g_Mirror_Up: a model standing on both ends is z up when it is
    // mirror-symmetric across y and not across z.
    bool Mirror_Up() const;
    void set_Mirror_Up(bool value);
    // A view of QVUtils::g_Long_Side: a framed model seen end-on is seen from its side.
    bool Long_Side() const;
    void set_Long_Side(bool value);

private:
    std::unique_ptr<QVCStampGParam> mp_StampGrid;
};

} // namespace ZarvicImage
