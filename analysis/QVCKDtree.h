#pragma once

#include <vector>

class ANNkd_tree;

namespace QVUtils {

// Exact nearest-neighbour index over a copy of a point set (ANN kd-tree, bucket size 1).
class QVCKDtree {
public:
    QVCKDtree() = default;
    ~QVCKDtree();
    QVCKDtree(const QVCKDtree&) = delete;
    QVCKDtree& operator=(const QVCKDtree&) = delete;

    // Copies size points of dim consecutive doubles and builds the tree. Null data changes
    // nothing; an empty point set leaves no tree.
    void Build_Tree(const double* data, int size, int dim);
    // The k nearest points to the query, nearest first, with squared distances. Without a tree
    // the lists are left as they were. When k exceeds the number of points the extra entries
    // hold index -1 and an infinite distance.
    void Find(const double* query, int k, std::vector<int>& indices,
              std::vector<double>& distances) const;

    // The points within `radius` of the query, nearest first, at most `most` of them; returns
    // how many lie within it, which may be more than were listed. Without a tree: 0.
    int Find_Within(const double* query, double radius, int most, std::vector<int>& indices) const;

    bool is_Built() const { return m_Tree != nullptr; }
    int Size() const { return m_Size; }
    int Dim() const { return m_Dim; }

private:
    void Release();

    double** m_Points = nullptr; // ANN point array, owned
    ANNkd_tree* m_Tree = nullptr;
    int m_Size = 0;
    int m_Dim = 0;
};

} // namespace QVUtils
