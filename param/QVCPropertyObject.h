#pragma once

#include <string>

namespace ZarvicImage {

class QVCClassInfo;

// Base of every parameter and property object: an object that can describe itself, so the
// property grid and the command line can list, read and edit it without knowing its class.
// These objects own their nested objects and are never copied.
class QVCPropertyObject {
public:
    QVCPropertyObject() = default;
    QVCPropertyObject(const QVCPropertyObject&) = delete;
    QVCPropertyObject& operator=(const QVCPropertyObject&) = delete;
    virtual ~QVCPropertyObject() = default;

    virtual const QVCClassInfo& Class_Info() const = 0;

    // The text a grid shows as the value of this object while it is collapsed.
    std::string Display_Text() const;
};

} // namespace ZarvicImage
