#pragma once

#include "tests/support/TestFiles.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// Vertices and triangles of an OBJ file read straight from its text, with the edge set built
// from the faces: a computation that shares nothing with the mesh code.
struct Obj_Text {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> faces; // 0-based
    std::set<std::pair<int, int>> edges;   // (smaller, larger)

    explicit Obj_Text(const std::string& path)
    {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string tag;
            words >> tag;
            if (tag == "v") {
                std::array<double, 3> p{};
                words >> p[0] >> p[1] >> p[2];
                points.push_back(p);
            } else if (tag == "f") {
                std::array<int, 3> f{};
                for (int& i : f) {
                    std::string token;
                    words >> token;
                    i = std::stoi(token) - 1;
                }
                faces.push_back(f);
                for (int k = 0; k < 3; ++k) {
                    const int a = f[k], b = f[(k + 1) % 3];
                    edges.insert({std::min(a, b), std::max(a, b)});
                }
            }
        }
    }

    double Length(const std::pair<int, int>& e) const
    {
        const auto& a = points[e.first];
        const auto& b = points[e.second];
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                         (a[2] - b[2]) * (a[2] - b[2]));
    }
};
