/*
 * Finds the object or property that a dotted path names and writes values given as text into it.
 * Resolve walks the path from a root through nested objects, Set adds the checks on the property
 * found and hands it the text, and the Apply overloads split "PATH=VALUE" and pass both parts to
 * Set. Failure comes back as false with a message in error, which success leaves untouched. The
 * roots are kept as plain pointers, so each object must outlive the lookups made through it.
 */
#include "param/QVCPropertyPath.h"

namespace ZarvicImage {

namespace {

// Joins the property names with ", " so that an error message can list what the user could have
// typed; a class without properties gives an empty text.
std::string Member_Names(const QVCClassInfo& info)
{
    std::string names;
    for (const QVCPropertyInfo& p : info.Properties())
        names += (names.empty() ? "" : ", ") + p.Name();
    return names;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

} // namespace

void QVCPropertyPath::Add_Root(QVCPropertyObject& object)
{
    // Only a "QVC" at the very start is cut, since rfind from position 0 can match nowhere else;
    // any other class name becomes the root name unchanged.
    std::string name = object.Class_Info().Class_Name();
    if (name.rfind("QVC", 0) == 0)
        name.erase(0, 3);
    Add_Root(std::move(name), object);
}

void QVCPropertyPath::Add_Root(std::string name, QVCPropertyObject& object)
{
    // Duplicate names are not rejected: Find_Root returns the earliest match, so a later root of
    // the same name cannot be reached by path.
    m_Roots.push_back({std::move(name), &object});
}

QVCPropertyObject* QVCPropertyPath::Find_Root(std::string_view name) const
{
    for (const Root& root : m_Roots)
        if (root.Name == name)
            return root.Object;
    return nullptr;
}

std::string QVCPropertyPath::Join(std::string_view parent, std::string_view name)
{
    std::string path(parent);
    if (!path.empty())
        path += '.';
    path += name;
    return path;
}

// Walks one segment per turn of the loop. An unknown root leaves target as it was; a failure
// further on leaves it at the last segment that resolved, so callers must look at the result
// first.
bool QVCPropertyPath::Resolve(std::string_view path, Target& target, std::string& error) const
{
    if (path.empty()) {
        error = "empty property path";
        return false;
    }
    // Without a dot this is npos, substr then takes the whole path as the root name, and the loop
    // below is skipped, leaving Property null.
    std::size_t dot = path.find('.');
    const std::string_view root_name = path.substr(0, dot);
    QVCPropertyObject* object = Find_Root(root_name);
    if (!object) {
        std::string roots;
        for (const Root& root : m_Roots)
            roots += (roots.empty() ? "" : ", ") + root.Name;
        error = "unknown property path " + Quoted(path) + ": no root " + Quoted(root_name) +
                " (roots: " + roots + ")";
        return false;
    }
    target = Target{object, nullptr};
    std::string walked(root_name);
    while (dot != std::string_view::npos) {
        // Property is null on the first turn only, when the name is looked up in the root itself;
        // later turns first step into the object that the previous segment named.
        if (target.Property) {
            // The previous segment must have named a nested object to go on.
            if (target.Property->Kind() != QVEnumPropKind::Object) {
                error = "unknown property path " + Quoted(path) + ": " + Quoted(walked) +
                        " is of type " + target.Property->Type_Name() + ", not an object";
                return false;
            }
            object = target.Property->Nested(*target.Owner);
        }
        // In "MeshParam.Sample.Importance" the first dot is at 9 and the next at 16, so the name
        // starts at 10 and has 16 - 9 - 1 = 6 characters, "Sample". The last segment has no next
        // dot and runs to the end of the path.
        const std::size_t next = path.find('.', dot + 1);
        const std::string_view name =
            path.substr(dot + 1, next == std::string_view::npos ? next : next - dot - 1);
        const QVCClassInfo& info = object->Class_Info();
        const QVCPropertyInfo* property = info.Find(name);
        if (!property) {
            error = "unknown property path " + Quoted(path) + ": " + info.Class_Name() +
                    " " + Quoted(walked) + " has no property " + Quoted(name) + " (it has " +
                    Member_Names(info) + ")";
            return false;
        }
        target = Target{object, property};
        walked = Join(walked, name);
        dot = next;
    }
    return true;
}

bool QVCPropertyPath::Set(std::string_view path, std::string_view value, std::string& error) const
{
    Target target;
    if (!Resolve(path, target, error))
        return false;
    // The path was a bare root name, which has no property to set, so the message lists the
    // members instead.
    if (!target.Property) {
        const QVCClassInfo& info = target.Owner->Class_Info();
        error = Quoted(path) + " is an object (" + info.Class_Name() +
                "); set one of its members: " + Member_Names(info);
        return false;
    }
    const QVCPropertyInfo& property = *target.Property;
    if (property.is_Read_Only()) {
        error = "property " + Quoted(path) + " is read-only (" + property.Type_Name() + ")";
        return false;
    }
    // An object property is turned down only when it takes no text; one that does goes on to
    // Set_Text like a plain value.
    if (!property.accepts_Text()) {
        if (property.Kind() == QVEnumPropKind::Object) {
            const QVCClassInfo& info = *property.Object_Class();
            error = Quoted(path) + " is an object (" + info.Class_Name() +
                    "); set one of its members: " + Member_Names(info);
        } else {
            error = "property " + Quoted(path) + " cannot be set (" + property.Type_Name() + ")";
        }
        return false;
    }
    if (!property.Set_Text(*target.Owner, value)) {
        // A number outside the limits is told so; a text that is no number of the type keeps
        // the type alone.
        const QVCPropValue parsed = property.Kind() == QVEnumPropKind::Object
                                        ? QVCPropValue()
                                        : property.Parse_Value(value);
        // Index 0 is the empty value, meaning that the text did not parse or that the property is
        // an object. Only a value that parsed and breaks the limits gets the longer expectation
        // text.
        const bool outside = parsed.index() != 0 && !property.is_Within_Limits(parsed);
        error = "bad value " + Quoted(value) + " for " + Quoted(path) + ": expected " +
                (outside ? property.Expected_Value_Text() : property.Expected_Text());
        return false;
    }
    return true;
}

bool QVCPropertyPath::Apply(std::string_view setting, std::string& error) const
{
    QVCPropertyObject* changed_root = nullptr;
    return Apply(setting, error, changed_root);
}

bool QVCPropertyPath::Apply(std::string_view setting, std::string& error,
                            QVCPropertyObject*& changed_root) const
{
    changed_root = nullptr;
    // The first '=' splits the setting, so the value may itself contain one: "A.B=x=y" sets A.B to
    // "x=y". Nothing is trimmed, and "A.B=" passes an empty value on to Set.
    const std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos) {
        error = "bad setting " + Quoted(setting) + ": expected PATH=VALUE";
        return false;
    }
    const std::string_view path = setting.substr(0, equals);
    if (!Set(path, setting.substr(equals + 1), error))
        return false;
    // Looked up only after Set succeeded, so a failed setting leaves changed_root null. The search
    // is the one Resolve made, so it gives the same root even when names repeat.
    changed_root = Find_Root(path.substr(0, path.find('.')));
    return true;
}

bool QVCPropertyPath::Apply(const std::vector<std::string>& settings, std::string& error) const
{
    // Settings applied before the failing one stay applied; nothing is rolled back.
    for (const std::string& setting : settings)
        if (!Apply(setting, error))
            return false;
    return true;
}

} // namespace ZarvicImage
