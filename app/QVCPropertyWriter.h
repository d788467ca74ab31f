#pragma once

#include "app/JsonWriter.h"
#include "param/QVCPropertyPath.h"

#include <ostream>

namespace ZarvicImage {

// Writes parameter and property objects, with every property's value, type, category and
// marks, as indented text or as JSON. Both walk the class descriptions only.
//
// JSON: an object per root, keyed by root name, and per described object
//   {"class": "QVCDecalParam", "text": "Decal Parameters", "properties": {NAME: PROPERTY...}}
// where each PROPERTY is
//   {"kind": "int", "type": "int", "category": "Size" | null, "read_only": false,
//    "hidden": false, "settable": true, "value": 5}
// kind is one of bool, int, unsigned, float, double, string, colour, enum, object, opaque.
// Enumerations add "choices" and give "value" by name (a number when the value has no name);
// colours are "#AARRGGBB"; nested objects carry "class", "text" and "properties" instead of
// "value"; computed properties (a new value on every read) carry "computed": true and a null
// value, since reading them would change state; opaque members have a null value.
class QVCPropertyWriter {
public:
    static void Write_Text(std::ostream& out, const QVCPropertyPath& paths);
    static void Write_Json(JsonWriter& json, const QVCPropertyPath& paths);

    // One object as {"class", "text", "properties"}.
    static void Write_Json(JsonWriter& json, const QVCPropertyObject& object);

    // The "kind" names above.
    static const char* Kind_Name(QVEnumPropKind kind);
};

} // namespace ZarvicImage
