#pragma once

#include "param/QVCPropertyInfo.h"

namespace ZarvicImage {

// The enumerations of the parameter and property objects. Enumerator names are the ones
// the property grid shows; the values are fixed because files and tests refer to them.

enum class QVEnumZarvicMode : int { Develop = 0, Zarvic = 1, Scene = 2, Shaded = 3 };
enum class QVEnumDifficulty : int { Easy = 0, Medium = 1, Hard = 2 };
enum class QVEnumAppMode : int { Zarvic_Image = 0, Zarvic_Video = 1 };
enum class QVEnumRenderMode : int { Solid = 0, Wireframe = 1, Point = 2, Add_Wireframe = 3, Add_Point = 4 };
enum class QVEnumVColorMode : int { None = 0, Importance = 1, Importance_Smooth = 2 };
enum class QVEnumSelectMode : int { None = 0, Vertex = 1, Face = 2, Edge = 3 };
enum class QVEnumMeshType : int { Subject = 0, Ground = 1 };
enum class QVEnumPlaybackMode : int { Playback = 0, Forward = 1, Rewind = 2, Start = 3, End = 4 };
enum class QVEnumRelsMode : int { Release_Full = 0, Release_ZI = 1, Release_ZV = 2 };

template <> struct QVCEnumTraits<QVEnumZarvicMode> { static const QVCEnumInfo& Info(); };
template <> struct QVCEnumTraits<QVEnumDifficulty> { static const QVCEnumInfo& Info(); };
template <> struct QVCEnumTraits<QVEnumAppMode> { static const QVCEnumInfo& Info(); };
template <> struct QVCEnumTraits<QVEnumRenderMode> { static const QVCEnumInfo& Info(); };
template <> struct QVCEnumTraits<QVEnumVColorMode> { static const QVCEnumInfo& Info(); };
template <> struct QVCEnumTraits<QVEnumSelectMode> { static const QVCEnumInfo& Info(); };
template <> struct QVCEnumTraits<QVEnumMeshType> { static const QVCEnumInfo& Info(); };
template <> struct QVCEnumTraits<QVEnumPlaybackMode> { static const QVCEnumInfo& Info(); };
template <> struct QVCEnumTraits<QVEnumRelsMode> { static const QVCEnumInfo& Info(); };

// The grid name of an enumerator ("Scene"), or its number when it has none.
template <class E>
std::string Enum_Name(E value)
{
    const std::string* name = QVCEnumTraits<E>::Info().Name_Of(static_cast<int>(value));
    return name ? *name : std::to_string(static_cast<int>(value));
}

} // namespace ZarvicImage
