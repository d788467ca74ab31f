#pragma once

// A UV sphere model for tests that need a smooth closed surface of a chosen coarseness.

#include <cmath>
#include <filesystem>
#include <fstream>

// Writes a unit UV sphere of about `faces` faces as OBJ.
inline void Write_Sphere(const std::filesystem::path& path, int faces)
{
    const int m = static_cast<int>(std::sqrt(faces / 4.0)), n = 2 * m;
    std::ofstream out(path);
    out << "v 0 1 0\n";
    for (int i = 1; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            const double t = M_PI * i / m, p = 2 * M_PI * j / n;
            out << "v " << std::sin(t) * std::cos(p) << " " << std::cos(t) << " "
                << std::sin(t) * std::sin(p) << "\n";
        }
    out << "v 0 -1 0\n";
    auto v = [n](int i, int j) { return 2 + (i - 1) * n + (j % n); };
    for (int j = 0; j < n; ++j)
        out << "f 1 " << v(1, j + 1) << " " << v(1, j) << "\n";
    for (int i = 1; i < m - 1; ++i)
        for (int j = 0; j < n; ++j)
            out << "f " << v(i, j) << " " << v(i + 1, j + 1) << " " << v(i + 1, j) << "\nf "
                << v(i, j) << " " << v(i, j + 1) << " " << v(i + 1, j + 1) << "\n";
    const int last = 2 + (m - 1) * n;
    for (int j = 0; j < n; ++j)
        out << "f " << last << " " << v(m - 1, j) << " " << v(m - 1, j + 1) << "\n";
}
