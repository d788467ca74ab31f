#pragma once

#include "app/panel/QVCCamera.h"
#include "app/panel/QVOGLPanelProps.h"

#include <string>

namespace QVOGLPanel {

// A ".view" camera file: a versioned text file holding the camera, the camera settings and the
// panel size it was saved from. Doubles are written with 17 significant digits so that a
// save/read round trip restores the view bit for bit.
struct QVCViewFile {
    QVCCamera Camera;
    QVCCameraProp Camera_Prop;
    int Width = 0;  // 0 when unknown
    int Height = 0;

    // Writes atomically (a temporary file beside the target, then a rename).
    bool Save(const std::string& path, std::string* error = nullptr) const;
    // Reads into this object only when the whole file is valid; otherwise leaves it unchanged.
    bool Read(const std::string& path, std::string* error = nullptr);

    std::string To_Text() const;
    bool From_Text(const std::string& text, std::string* error = nullptr);
};

} // namespace QVOGLPanel
