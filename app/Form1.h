#pragma once

#include "app/QVCAppItem.h"
#include "app/QVCImageStages.h"
#include "param/QVCZIParam.h"
#include "param/QVCZVParam.h"
#include "app/QVIToolkit.h"
#include "app/panel/QVOGLPanelControl.h"

#include <memory>

namespace ZarvicImage {

// The main window's logic, free of any toolkit: it owns the application item and the
// user-level parameter sets, runs the pipeline and reaches the window only through the
// GL panel and the toolkit interface.
class Form1 {
public:
    Form1(QVOGLPanel::QVOGLPanelControl* panel, QVIToolkit* toolkit);
    virtual ~Form1();

    // Pipeline driver: the five stages of one zarvic image.
    bool ZarvicImg_Create(QVCAppItem* app_item, QVCMeshItem* mesh_item);
    bool ZarvicImg_Sample(QVCMeshItem* mesh_item);
    bool ZarvicImg_Parameterize(QVCMeshItem* mesh_item);
    bool ZarvicImg_Texture(QVCAppItem* app_item, QVCMeshItem* mesh_item);
    bool ZarvicImg_Analyze(QVCMeshItem* mesh_item);
    bool ZarvicImg_Stamp(QVCAppItem* app_item, QVCMeshItem* mesh_item);

    // The generate command.
    void ToolBarExecuBtn_Click();

    // Copy between the active user-level set and the item's parameter tree; nothing happens
    // without an application item that has a current mesh item.
    void Param_Sys2App(QVCAppItem* app_item);
    void Param_App2Sys(QVCAppItem* app_item);

    QVCAppItem* AppItem() const { return mp_AppItem.get(); }
    void set_AppItem(QVCAppItem* item) { mp_AppItem.reset(item); }
    QVCZIParam& ZIParam() { return *mp_ZIParam; }
    QVCZVParam& ZVParam() { return *mp_ZVParam; }
    QVCImageStages& Image_Stages() { return m_ImageStages; }
    QVOGLPanel::QVOGLPanelControl* OGLPanel() const { return m_OGLPanel; }
    QVIToolkit* Toolkit() const { return m_Toolkit; }

private:
    QVOGLPanel::QVOGLPanelControl* m_OGLPanel; // not owned
    QVIToolkit* m_Toolkit;                     // not owned
    std::unique_ptr<QVCAppItem> mp_AppItem;
    std::unique_ptr<QVCZIParam> mp_ZIParam;
    std::unique_ptr<QVCZVParam> mp_ZVParam;
    QVCImageStages m_ImageStages;
};

} // namespace ZarvicImage
