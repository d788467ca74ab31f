#pragma once

#include "param/QVCStampGCntrProp.h"
#include "param/QVEnums.h"

#include <memory>

namespace ZarvicImage {

// The properties of the application item: its kind, what the main view draws, and the
// drawing switches of the stamp grids.
class QVCAppProp : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCAppProp();
    ~QVCAppProp() override;

    // Set once when the item is created; the grid only shows it.
    QVEnumAppMode App_Mode() const { return m_AppMode; }
    void set_App_Mode(QVEnumAppMode value) { m_AppMode = value; }
    QVEnumZarvicMode Zarvic_Mode() const { return m_ZarvicMode; }
    void set_Zarvic_Mode(QVEnumZarvicMode value) { m_ZarvicMode = value; }
    // In Zarvic mode, draw stamps without hiding them behind the mesh.
    bool See_Through() const { return m_SeeThrough; }
    void set_See_Through(bool value) { m_SeeThrough = value; }
    QVCStampGCntrProp& StampGrid_Cntr() { return *mp_StampGridCntr; }
    const QVCStampGCntrProp& StampGrid_Cntr() const { return *mp_StampGridCntr; }

private:
    QVEnumAppMode m_AppMode = QVEnumAppMode::Zarvic_Image;
    QVEnumZarvicMode m_ZarvicMode = QVEnumZarvicMode::Develop;
    bool m_SeeThrough = false;
    std::unique_ptr<QVCStampGCntrProp> mp_StampGridCntr;
};

} // namespace ZarvicImage
