#pragma once

#include "param/QVCIOProp.h"

namespace ZarvicImage {

// Options for reading the keyframes of an animation.
class QVCAIOProp : public QVCIOProp {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    // Frames interpolated between two keyframes.
    int Inter_Frames() const { return m_InterFrames; }
    void set_Inter_Frames(int value) { m_InterFrames = value; }

private:
    int m_InterFrames = 0;
};

} // namespace ZarvicImage
