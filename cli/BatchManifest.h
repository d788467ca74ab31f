#pragma once

#include "app/QVCImageJob.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ZarvicCli {

// The rows of a batch: one JSON object per line, its keys image's options (model, out, view,
// light, size, difficulty, mode, set, seed, yaw, pitch, mask, report). Blank lines and lines starting
// with '#' are not rows. Relative paths are taken from the manifest's folder.
class Batch_Manifest {
public:
    struct Row {
        int Index = 0; // among the rows, from 0
        int Line = 0;  // in the file, from 1
        ZarvicImage::QVCImageJob::Options Options;
        std::string Error; // why the row cannot be made; empty while nothing is known against it
    };

    // False with a reason when the file cannot be read; a row that does not parse is a row
    // with an Error.
    static bool Read(const std::string& path, std::vector<Row>& rows, std::string& error);

    // One line's options; `folder` is where relative paths are taken from.
    static Row Parse_Row(const std::string& line, const std::filesystem::path& folder);

    // Rows must not write each other's inputs or outputs: a row whose output names an input of
    // another row, or the output of an earlier row, gets an Error (the earlier row keeps its
    // file). Names are compared after resolving "..", "." and symbolic links.
    static void Check_Across_Rows(std::vector<Row>& rows);
};

} // namespace ZarvicCli
