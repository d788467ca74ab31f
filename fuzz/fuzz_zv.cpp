// The ".zv" video file reader.
#include "app/QVCVideoConfig.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    using ZarvicImage::QVCVideoConfig;
    const std::string path = "dir/v.zv";
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
    QVCVideoConfig config;
    std::string error;
    if (!QVCVideoConfig::Read(in, path, config, error)) {
        // A refusal names the file and the line.
        if (error.rfind(path + " line ", 0) != 0)
            __builtin_trap();
        return 0;
    }
    if (config.Keyframes.empty() || config.Inter_Frames < 0)
        __builtin_trap();
    // Names reach open(2) whole: no byte below a space (a NUL would cut the name short).
    auto plain = [](const std::string& name) {
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
        return true;
    };
    for (const std::string& key : config.Keyframes)
        if (!plain(key) || key.size() < 6 || key.compare(key.size() - 4, 4, ".obj"))
            __builtin_trap();
    if (!plain(config.Camera))
        __builtin_trap();
    // The animation counts its frames, keyframes and in-betweens, in an int.
    const long long keys = static_cast<long long>(config.Keyframes.size());
    if ((keys - 1) * (config.Inter_Frames + 1LL) + 1 > INT_MAX)
        __builtin_trap();
    return 0;
}
