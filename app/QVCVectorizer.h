#pragma once

#include <string>

namespace ZarvicImage {

// Runs the potrace program on a bitmap: no shell is involved, so file names are passed as
// they are, and a missing program or a failed run is reported instead of ignored.
class QVCVectorizer {
public:
    // potrace under <app_path>/utils, beside the running program, else on PATH; empty when
    // none is found.
    static std::string Find_Potrace(const std::string& app_path);

    // Traces `bitmap` into `output` with the page size in points and the speck limit.
    // `backend` is potrace's backend name ("eps", "svg", "pdf"). On failure `error` says why.
    static bool Trace(const std::string& potrace, const std::string& bitmap,
                      const std::string& output, int width_pt, int height_pt, int speck_limit,
                      const std::string& backend, std::string& error);
};

} // namespace ZarvicImage
