#pragma once

#include <string>

namespace QVUtils {

// A file name pattern for numbered frames: one printf integer conversion (flags "-+ #0", a
// width of up to three digits, then d or i), any other percent sign doubled ("%%").
//   "f_%03d.png"  ->  f_000.png, f_001.png, ...
class QVCFramePattern {
public:
    explicit QVCFramePattern(const std::string& pattern);

    bool is_Valid() const { return m_Valid; }
    // The name of a frame: Head() + Field(frame) + Tail(). Valid patterns only.
    std::string Name(int frame) const;
    // The literal text before and after the conversion, "%%" already made "%".
    const std::string& Head() const { return m_Head; }
    const std::string& Tail() const { return m_Tail; }
    // What the conversion writes for a frame: its digits with any sign and padding.
    std::string Field(int frame) const;

private:
    bool m_Valid = false;
    std::string m_Head;
    std::string m_Conversion; // "%03d"
    std::string m_Tail;
};

} // namespace QVUtils
