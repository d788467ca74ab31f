/*
 * Manages the lifetime of one model's mesh items, texture names and stamp grids. Texture names are
 * only appended, so their count tells Bind_Textures at which picture to resume, and
 * Release_Textures sets that count back to zero. The destructor runs both release steps before it
 * empties the stamp grids.
 */
#include "app/QVCAppItem.h"

#include "app/XBTexture.h"
#include "utils/Clear_Ptr_Vector.h"
#include "utils/Throw_Debug_Msg.h"

#include <GL/glew.h>

namespace ZarvicImage {

QVCAppItem::QVCAppItem()
    : mp_AppParam(std::make_unique<QVCAppParam>()), mp_AppProp(std::make_unique<QVCAppProp>())
{
}

QVCAppItem::~QVCAppItem()
{
    Release_Subjects();
    Release_Textures();
    QVUtils::Clear_Ptr_Vector(m_StampGCntrs);
}

QVCMeshItem* QVCAppItem::get_SubjectAt(int index) const
{
    // Negatives are refused before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(m_Subjects.size()))
        return nullptr;
    return m_Subjects[static_cast<std::size_t>(index)];
}

void QVCAppItem::Bind_Textures(const std::vector<std::unique_ptr<XBImage::XBTexture>>& pictures)
{
    if (pictures.empty())
        return;
    const std::size_t bound = m_TextureIDs.size();
    if (bound > pictures.size()) {
        Throw_Debug_Msg("QVCAppItem", "Bind_Texture", "id_cnt > tex_cnt");
        return;
    }
    // With 2 names held and 5 pictures, the loop handles only indices 2 to 4.
    for (std::size_t i = bound; i < pictures.size(); ++i) {
        const unsigned int name = pictures[i]->XBGenTextures(GL_LINEAR, GL_LINEAR, GL_CLAMP, GL_CLAMP);
        if (name == 0) {
            Throw_Debug_Msg("QVCAppItem", "Bind_Texture", "Generate texture object failed");
            continue;
        }
        m_TextureIDs.push_back(name);
    }
}

void QVCAppItem::Release_Subjects()
{
    // Reset first, since it points at one of the items about to be released.
    m_CurMeshItem = nullptr;
    QVUtils::Clear_Ptr_Vector(m_Subjects);
}

void QVCAppItem::Release_Textures()
{
    if (!m_TextureIDs.empty())
        glDeleteTextures(static_cast<GLsizei>(m_TextureIDs.size()), m_TextureIDs.data());
    m_TextureIDs.clear();
}

} // namespace ZarvicImage
