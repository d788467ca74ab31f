/*
 * Finds the object's pixels by drawing the mesh into the stencil buffer and reading it back.
 * Create_Specific starts from the rectangle guessed by the base class, turns non-zero stencil
 * values into an 8-bit mask, shrinks the rectangle to the covered pixels and brings the other maps
 * to that smaller size. Later point tests look up the stored stencil values, while counts over a
 * block try prepared sums first. These lookups go through the rectangle, so it and the maps must
 * change together.
 */
#include "sampling/QVCStencilMask.h"

#include "analysis/QVCAppMesh.h"
#include "image/QVCImgProc.h"
#include "utils/QVCOGLProjector.h"
#include "utils/Throw_Debug_Msg.h"

#include <GL/glew.h>

namespace ZarvicImage {

using QVUtils::QVCOGLProjector;

namespace {

void Report(const char* function, const char* message)
{
    Throw_Debug_Msg("QVCStencilMask", function, message);
}

// The block_w x block_h block at (x, y) of a row-major map w values wide.
std::vector<unsigned int> Crop_Rows(const std::vector<unsigned int>& map, int w, int x, int y,
                                    int block_w, int block_h)
{
    std::vector<unsigned int> block;
    block.reserve(static_cast<std::size_t>(block_w) * block_h);
    for (int row = y; row < y + block_h; ++row) {
        // With w = 10, x = 2 and y = 1, a block 3 wide starts at 1 * 10 + 2 = 12 and takes values
        // 12 to 14. The block must lie inside the map.
        const auto first = map.begin() + static_cast<std::ptrdiff_t>(row) * w + x;
        block.insert(block.end(), first, first + block_w);
    }
    return block;
}

} // namespace

void QVCStencilMask::Draw_Into_Stencil(QVCAppMesh* mesh)
{
    QVCOGLProjector* projector = QVCOGLProjector::InstancePtr();
    const int* vp = projector->Viewport();
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(projector->ProjectionMatrix());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(projector->ModelviewMatrix());

    // Saves the masks and tests changed below but not the buffers' contents, so the stencil and
    // depth values can still be read after glPopAttrib.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDepthMask(GL_TRUE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // All three outcomes write the 1, so a pixel is marked whatever the depth test says. That test
    // is enabled because OpenGL writes depth only while it is on, and the depth map is read from
    // this same drawing.
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    mesh->Render();
    glPopAttrib();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// T must be the C++ type that matches `type`, since glReadPixels fills the vector through a raw
// pointer; the vector is sized first for the same reason. Alignment 1 and row length 0 give rows
// of exactly w values without padding, as the row-major indexing expects.
template <class T>
void QVCStencilMask::Read_Rectangle(std::vector<T>& out, unsigned int format,
                                    unsigned int type) const
{
    const int w = static_cast<int>(m_Rectangle.Width());
    const int h = static_cast<int>(m_Rectangle.Height());
    out.assign(static_cast<std::size_t>(w) * h, T(0));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(static_cast<int>(m_Rectangle.Corners()[0].x),
                 static_cast<int>(m_Rectangle.Corners()[0].y), w, h, format, type, out.data());
    glPopClientAttrib();
}

bool QVCStencilMask::Create_Specific(QVCAppMesh* mesh, int flags)
{
    if (!mesh || !m_Rectangle.is_Valid()) {
        Report("Create_Specific", "Invalid inputs / bounding rectangle");
        return false;
    }
    // Dropped before anything else changes, so that sums of an earlier view do not outlive a
    // failed return below.
    m_Sums.Clear();
    Draw_Into_Stencil(mesh);

    // The covered pixels of the first rectangle.
    Read_Rectangle(m_StencilMap, GL_STENCIL_INDEX, GL_UNSIGNED_INT);
    // Kept in locals because the first rectangle's width and corner are still needed after
    // m_Rectangle has been replaced.
    const int w = static_cast<int>(m_Rectangle.Width());
    const int h = static_cast<int>(m_Rectangle.Height());
    const int x0 = static_cast<int>(m_Rectangle.Corners()[0].x);
    const int y0 = static_cast<int>(m_Rectangle.Corners()[0].y);
    cv::Mat image(h, w, CV_8UC1, cv::Scalar(0));
    std::size_t i = 0;
    for (int row = 0; row < h; ++row) {
        unsigned char* p = image.ptr<unsigned char>(row);
        for (int col = 0; col < w; ++col, ++i) {
            if (i >= m_StencilMap.size())
                Report("Create_Specific", "Point is out of range");
            else if (m_StencilMap[i] != 0)
                p[col] = 255;
        }
    }

    // Shrink to the pixels actually covered; an empty view of the mesh ends here.
    m_Contour.is_Multi() = true;
    cv::Rect r;
    if (!QVCImgProc::Find_Bounding_Info(&image, r, m_Contour, 0)) {
        Report("Create_Specific", "Find_Bounding_Info failed.");
        return false;
    }
    cv::Mat crop = image(r).clone();
    m_MaskImage.Clear();
    m_MaskImage.Image(crop, true);

    // r counts from the first rectangle's corner, so that corner is added back: (100, 50) with r
    // at (7, 3) gives (107, 53) in window pixels.
    m_Rectangle.Create(QVUtils::Pnt2d(r.x + x0, r.y + y0), r.width, r.height);
    if (!m_Rectangle.is_Valid()) {
        Report("Create_Specific", "Updated bounding rectangle is invalid");
        return false;
    }
    m_Area = static_cast<unsigned int>(cv::countNonZero(crop));

    // Maps over the tight rectangle, so that they index like the mask. The stencil values
    // are those already read, cut to the tight rectangle inside the first.
    m_StencilMap = Crop_Rows(m_StencilMap, w, r.x, r.y, r.width, r.height);
    m_Sums.Build(m_StencilMap, static_cast<int>(m_Rectangle.Width()),
                 static_cast<int>(m_Rectangle.Height()));
    // Read only now, so that the depth map has the size of the tight rectangle. The test looks at
    // one bit, so flags 3 captures depth just as 2 does.
    if (flags & 2)
        Read_Rectangle(m_DepthMap, GL_DEPTH_COMPONENT, GL_FLOAT);
    return true;
}

bool QVCStencilMask::get_Stencil(double x, double y, unsigned int& value) const
{
    if (m_StencilMap.empty()) {
        Report("get_Stencil", "No stencil map exist");
        return false;
    }
    const int i = m_Rectangle.get_Index(x, y);
    if (i == -1 || i >= static_cast<int>(m_StencilMap.size()))
        return false;
    value = m_StencilMap[static_cast<std::size_t>(i)];
    return true;
}

void QVCStencilMask::Count_Inside(double x0, double y0, double x1, double y1,
                                  std::size_t& inside, std::size_t& all)
{
    // When the sums give no answer, the base class counts the same points one by one through
    // Intersect.
    if (!m_Sums.Count(m_Rectangle, x0, y0, x1, y1, inside, all))
        QVCSampleMask::Count_Inside(x0, y0, x1, y1, inside, all);
}

bool QVCStencilMask::Intersect_Mask(double x, double y)
{
    unsigned int value = 0;
    return get_Stencil(x, y, value) && value != 0;
}

} // namespace ZarvicImage
