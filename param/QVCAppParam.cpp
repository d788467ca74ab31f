/*
 * Publishes the application's settings as a table of named properties and forwards all but the
 * stamp grid to process-wide variables in QVUtils. The table pairs each such name with a getter
 * and a setter, so access through it and a direct call reach the same variable. Only the stamp
 * grid belongs to the object itself: two objects have separate grids but share the other settings.
 */
#include "param/QVCAppParam.h"

#include "param/QVCClassBuilder.h"
#include "utils/QVClassic.h"
#include "utils/QVRandom.h"

namespace ZarvicImage {

const QVCClassInfo& QVCAppParam::Static_Class_Info()
{
    using T = QVCAppParam;
    // Built on the first call and kept until the program ends, so later calls return the same
    // object. A new setting needs an entry here besides its accessor pair. StampGrid has a const
    // and a non-const overload; the parameter type of Object decides which one is taken.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCAppParam", "Application Parameters")
            .Object("StampGrid", &T::StampGrid).In("Stamp Grid")
            .Property("Fix_Rand", &T::Fix_Rand, &T::set_Fix_Rand).In("Others")
            .Property("Classic", &T::Classic, &T::set_Classic).In("Others")
            .Property("Frame_Model", &T::Frame_Model, &T::set_Frame_Model).In("Others")
            .Property("Light_Yaw", &T::Light_Yaw, &T::set_Light_Yaw).In("Others")
            .Property("Light_Pitch", &T::Light_Pitch, &T::set_Light_Pitch).In("Others")
            .Property("Square_Yaw", &T::Square_Yaw, &T::set_Square_Yaw).In("Others")
            .Property("Square_Pitch", &T::Square_Pitch, &T::set_Square_Pitch).In("Others")
            .Property("Eye_Pitch", &T::Eye_Pitch, &T::set_Eye_Pitch).In("Others")
            .Property("Find_Up", &T::Find_Up, &T::set_Find_Up).In("Others")
            .Property("Mirror_Up", &T::Mirror_Up, &T::set_Mirror_Up).In("Others")
            .Property("Long_Side", &T::Long_Side, &T::set_Long_Side).In("Others")
            .Build();
    return info;
}

// The grid exists from here on and no method replaces it, so StampGrid() can dereference the
// pointer without a check.
QVCAppParam::QVCAppParam() : mp_StampGrid(std::make_unique<QVCStampGParam>()) {}

QVCAppParam::~QVCAppParam() = default;

bool QVCAppParam::Fix_Rand() const { return QVUtils::g_Fix_Rand; }

void QVCAppParam::set_Fix_Rand(bool value) { QVUtils::g_Fix_Rand = value; }

bool QVCAppParam::Classic() const { return QVUtils::g_Classic; }

void QVCAppParam::set_Classic(bool value) { QVUtils::g_Classic = value; }

bool QVCAppParam::Frame_Model() const { return QVUtils::g_Frame_Model; }

void QVCAppParam::set_Frame_Model(bool value) { QVUtils::g_Frame_Model = value; }

double QVCAppParam::Light_Yaw() const { return QVUtils::g_Light_Yaw; }

// Stores the value as given: after set_Light_Yaw(30) on one object, Light_Yaw() on another returns
// 30 until the next write.
void QVCAppParam::set_Light_Yaw(double value) { QVUtils::g_Light_Yaw = value; }

double QVCAppParam::Light_Pitch() const { return QVUtils::g_Light_Pitch; }

void QVCAppParam::set_Light_Pitch(double value) { QVUtils::g_Light_Pitch = value; }

double QVCAppParam::Square_Yaw() const { return QVUtils::g_Square_Yaw; }

void QVCAppParam::set_Square_Yaw(double value) { QVUtils::g_Square_Yaw = value; }

double QVCAppParam::Square_Pitch() const { return QVUtils::g_Square_Pitch; }

void QVCAppParam::set_Square_Pitch(double value) { QVUtils::g_Square_Pitch = value; }

double QVCAppParam::Eye_Pitch() const { return QVUtils::g_Eye_Pitch; }

void QVCAppParam::set_Eye_Pitch(double value) { QVUtils::g_Eye_Pitch = value; }

bool QVCAppParam::Find_Up() const { return QVUtils::g_Find_Up; }

void QVCAppParam::set_Find_Up(bool value) { QVUtils::g_Find_Up = value; }

bool QVCAppParam::Mirror_Up() const { return QVUtils::g_Mirror_Up; }

void QVCAppParam::set_Mirror_Up(bool value) { QVUtils::g_Mirror_Up = value; }

bool QVCAppParam::Long_Side() const { return QVUtils::g_Long_Side; }

void QVCAppParam::set_Long_Side(bool value) { QVUtils::g_Long_Side = value; }

} // namespace ZarvicImage
