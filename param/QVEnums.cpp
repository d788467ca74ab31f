/*
 * Supplies the number and name table behind each enumeration of the parameter objects. Every
 * Info() builds its table on the first call and returns the same one afterwards. Enum_Name looks a
 * value up there and falls back to its digits, so a QVEnumDifficulty of 7 reads "7". The pairs are
 * typed by hand and the compiler does not compare them with the enumerators, so both must be
 * changed together.
 */
#include "param/QVEnums.h"

namespace ZarvicImage {

const QVCEnumInfo& QVCEnumTraits<QVEnumZarvicMode>::Info()
{
    static const QVCEnumInfo info("QVEnumZarvicMode", {{0, "Develop"}, {1, "Zarvic"}, {2, "Scene"},
                                                          {3, "Shaded"}});
    return info;
}

// These numbers also index the preset tables of the image and video parameters; a further level
// needs a row in both and a wider range check in each set_Difficulty.
const QVCEnumInfo& QVCEnumTraits<QVEnumDifficulty>::Info()
{
    static const QVCEnumInfo info("QVEnumDifficulty", {{0, "Easy"}, {1, "Medium"}, {2, "Hard"}});
    return info;
}

const QVCEnumInfo& QVCEnumTraits<QVEnumAppMode>::Info()
{
    static const QVCEnumInfo info("QVEnumAppMode", {{0, "Zarvic_Image"}, {1, "Zarvic_Video"}});
    return info;
}

const QVCEnumInfo& QVCEnumTraits<QVEnumRenderMode>::Info()
{
    static const QVCEnumInfo info("QVEnumRenderMode", {{0, "Solid"},
                                                       {1, "Wireframe"},
                                                       {2, "Point"},
                                                       {3, "Add_Wireframe"},
                                                       {4, "Add_Point"}});
    return info;
}

// "None" is also a name in the QVEnumSelectMode table; each enumeration has its own table, so the
// two do not clash.
const QVCEnumInfo& QVCEnumTraits<QVEnumVColorMode>::Info()
{
    static const QVCEnumInfo info("QVEnumVColorMode",
                                  {{0, "None"}, {1, "Importance"}, {2, "Importance_Smooth"}});
    return info;
}

const QVCEnumInfo& QVCEnumTraits<QVEnumSelectMode>::Info()
{
    static const QVCEnumInfo info("QVEnumSelectMode",
                                  {{0, "None"}, {1, "Vertex"}, {2, "Face"}, {3, "Edge"}});
    return info;
}

const QVCEnumInfo& QVCEnumTraits<QVEnumMeshType>::Info()
{
    static const QVCEnumInfo info("QVEnumMeshType", {{0, "Subject"}, {1, "Ground"}});
    return info;
}

const QVCEnumInfo& QVCEnumTraits<QVEnumPlaybackMode>::Info()
{
    static const QVCEnumInfo info("QVEnumPlaybackMode", {{0, "Playback"},
                                                         {1, "Forward"},
                                                         {2, "Rewind"},
                                                         {3, "Start"},
                                                         {4, "End"}});
    return info;
}

// An enumerator added without a pair here still compiles, but Enum_Name then shows its number.
const QVCEnumInfo& QVCEnumTraits<QVEnumRelsMode>::Info()
{
    static const QVCEnumInfo info("QVEnumRelsMode",
                                  {{0, "Release_Full"}, {1, "Release_ZI"}, {2, "Release_ZV"}});
    return info;
}

} // namespace ZarvicImage
