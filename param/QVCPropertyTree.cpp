/*
 * Registers the nine member objects as path roots; m_Paths points into this tree, so its paths
 * work only while the tree lives.
 */
#include "param/QVCPropertyTree.h"

namespace ZarvicImage {

QVCPropertyTree::QVCPropertyTree()
{
    QVCPropertyObject* roots[] = {&m_AppParam, &m_AppProp, &m_MeshParam,
                                  &m_MeshProp, &m_AnimeProp, &m_ZIParam,
                                  &m_ZVParam,  &m_IOProp,    &m_AIOProp};
    for (QVCPropertyObject* root : roots)
        m_Paths.Add_Root(*root);
}

} // namespace ZarvicImage
