#pragma once

// Keyframe models for video tests: one OBJ model turned about the vertical axis.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Writes `model` turned by each angle (degrees) about the y axis through the origin, as
// dir/base_<number>.obj; faces and everything else are copied unchanged. Returns the paths.
inline std::vector<std::string> Write_Turned_Keyframes(const std::filesystem::path& dir,
                                                       const std::string& base,
                                                       const std::string& model,
                                                       const std::vector<double>& angles,
                                                       const std::vector<int>& numbers)
{
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < angles.size(); ++k) {
        const double a = angles[k] * M_PI / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        std::ifstream in(model);
        const std::filesystem::path path = dir / (base + "_" + std::to_string(numbers[k]) + ".obj");
        std::ofstream out(path);
        out.precision(9);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("v ", 0) == 0) {
                std::istringstream words(line.substr(2));
                double x, y, z;
                words >> x >> y >> z;
                out << "v " << c * x + s * z << " " << y << " " << -s * x + c * z << "\n";
            } else {
                out << line << "\n";
            }
        }
        paths.push_back(path.string());
    }
    return paths;
}
