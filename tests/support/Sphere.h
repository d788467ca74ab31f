#pragma once

// A UV sphere model for tests that need a smooth closed surface of a chosen coarseness.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>

// Writes the OBJ lines of a UV sphere of about `faces` faces, of `radius` about (x, 0, 0),
// its vertices numbered from `first`; returns the number after its last vertex.
inline int Write_Sphere_Lines(std::ostream& out, int faces, double x = 0.0, double radius = 1.0,
                              int first = 1)
{
    const int m = static_cast<int>(std::sqrt(faces / 4.0)), n = 2 * m;
    out << "v " << x << " " << radius << " 0\n";
    for (int i = 1; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            const double t = M_PI * i / m, p = 2 * M_PI * j / n;
            out << "v " << x + radius * std::sin(t) * std::cos(p) << " "
                << radius * std::cos(t) << " " << radius * std::sin(t) * std::sin(p) << "\n";
        }
    out << "v " << x << " " << -radius << " 0\n";
    auto v = [n, first](int i, int j) { return first + 1 + (i - 1) * n + (j % n); };
    for (int j = 0; j < n; ++j)
        out << "f " << first << " " << v(1, j + 1) << " " << v(1, j) << "\n";
    for (int i = 1; i < m - 1; ++i)
        for (int j = 0; j < n; ++j)
            out << "f " << v(i, j) << " " << v(i + 1, j + 1) << " " << v(i + 1, j) << "\nf "
                << v(i, j) << " " << v(i, j + 1) << " " << v(i + 1, j + 1) << "\n";
    const int last = first + 1 + (m - 1) * n;
    for (int j = 0; j < n; ++j)
        out << "f " << last << " " << v(m - 1, j) << " " << v(m - 1, j + 1) << "\n";
    return last + 1;
}

// Writes a unit UV sphere of about `faces` faces as OBJ.
inline void Write_Sphere(const std::filesystem::path& path, int faces)
{
    std::ofstream out(path);
    Write_Sphere_Lines(out, faces);
}
