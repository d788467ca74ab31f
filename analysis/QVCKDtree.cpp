/*
 * Wraps ANN's kd-tree for exact nearest-neighbour and radius searches. Build_Tree copies the
 * points and builds a tree that refers to that copy, so the copy has to live as long as the tree.
 * Both searches put the query into a temporary ANN point and search with an error bound of 0,
 * which keeps the results exact.
 */
#include "analysis/QVCKDtree.h"

#include <ANN/ANN.h>

#include <algorithm>
#include <limits>

namespace QVUtils {

QVCKDtree::~QVCKDtree() { Release(); }

void QVCKDtree::Release()
{
    delete m_Tree;
    m_Tree = nullptr;
    if (m_Points)
        annDeallocPts(m_Points);
    m_Points = nullptr;
    m_Size = 0;
    m_Dim = 0;
}

void QVCKDtree::Build_Tree(const double* data, int size, int dim)
{
    if (!data)
        return;
    // ANN aborts the process on a search in an empty tree, so an empty set builds none.
    if (size <= 0 || dim <= 0) {
        Release();
        return;
    }
    if (!(m_Tree && m_Size == size && m_Dim == dim)) {
        if (m_Points)
            annDeallocPts(m_Points);
        m_Points = annAllocPts(size, dim);
    }
    // annAllocPts puts all coordinates in one block starting at m_Points[0], so a single copy
    // fills every point: 4 points of 3 coordinates are 12 doubles.
    std::copy(data, data + static_cast<std::size_t>(size) * dim, m_Points[0]);
    delete m_Tree;
    m_Tree = new ANNkd_tree(m_Points, size, dim, 1, ANN_KD_SUGGEST);
    m_Size = size;
    m_Dim = dim;
}

void QVCKDtree::Find(const double* query, int k, std::vector<int>& indices,
                     std::vector<double>& distances) const
{
    if (!m_Tree || !query)
        return;
    const int wanted = std::max(k, 0);
    indices.assign(wanted, 0);
    distances.assign(wanted, 0.0);
    // ANN aborts when asked for more neighbours than it has points.
    const int found = std::min(wanted, m_Size);
    if (found == 0)
        return;
    ANNpoint q = annAllocPt(m_Dim);
    std::copy(query, query + m_Dim, q);
    m_Tree->annkSearch(q, found, indices.data(), distances.data(), 0.0);
    annDeallocPt(q);
    // With 3 points and k = 5, entries 3 and 4 are filled here.
    for (int i = found; i < wanted; ++i) {
        indices[i] = -1;
        distances[i] = std::numeric_limits<double>::infinity();
    }
}

int QVCKDtree::Find_Within(const double* query, double radius, int most,
                           std::vector<int>& indices) const
{
    indices.clear();
    // The negated test also turns away a NaN radius.
    if (!m_Tree || !query || !(radius >= 0.0))
        return 0;
    const int listed = std::min(std::max(most, 0), m_Size);
    std::vector<int> found(static_cast<std::size_t>(listed), -1);
    std::vector<double> distances(static_cast<std::size_t>(listed), 0.0);
    ANNpoint q = annAllocPt(m_Dim);
    std::copy(query, query + m_Dim, q);
    // ANN measures squared distances, so a radius of 3 is passed as 9. The count it returns is not
    // capped by `listed`.
    const int within = m_Tree->annkFRSearch(q, radius * radius, listed, found.data(),
                                            distances.data(), 0.0);
    annDeallocPt(q);
    // ANN marks the slots it could not fill with index -1.
    for (int i : found)
        if (i >= 0)
            indices.push_back(i);
    return within;
}

} // namespace QVUtils
