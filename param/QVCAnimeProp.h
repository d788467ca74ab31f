#pragma once

#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// Playback settings of a mesh item and the counts of its animation (set after reading).
class QVCAnimeProp : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    int Total_Keys() const { return m_TotalKeys; }
    void set_Total_Keys(int value) { m_TotalKeys = value; }
    int Total_Frames() const { return m_TotalFrames; }
    void set_Total_Frames(int value) { m_TotalFrames = value; }
    int Inter_Frames() const { return m_InterFrames; }
    void set_Inter_Frames(int value) { m_InterFrames = value; }
    // Playback wraps from the last frame to the first.
    bool Loop() const { return m_Loop; }
    void set_Loop(bool value) { m_Loop = value; }
    // Milliseconds between two playback steps.
    int Time_Interval() const { return m_TimeInterval; }
    void set_Time_Interval(int value) { m_TimeInterval = value; }

private:
    int m_TotalKeys = 0;
    int m_TotalFrames = 0;
    int m_InterFrames = 0;
    bool m_Loop = true;
    int m_TimeInterval = 100;
};

} // namespace ZarvicImage
