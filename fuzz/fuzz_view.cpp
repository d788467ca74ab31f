// The ".view" camera file parser.
#include "app/panel/QVCViewFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    QVOGLPanel::QVCViewFile file;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    if (file.From_Text(text, &error)) {
        // What was accepted writes back to text that reads again.
        QVOGLPanel::QVCViewFile again;
        if (!again.From_Text(file.To_Text(), &error))
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
