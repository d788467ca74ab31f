#pragma once

#include "param/QVCPropertyInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZarvicImage {

// Dotted property paths over a set of named parameter and property objects, and the
// "PATH=VALUE" settings of the command line built on them:
//
//   QVCPropertyPath paths;
//   paths.Add_Root(item.AppParam());                 // named "AppParam"
//   paths.Add_Root(mesh_item.MeshParam());           // named "MeshParam"
//   std::string error;
//   if (!paths.Apply("MeshParam.Sample.Importance.Density=80", error)) ...
//
// A path is a root name followed by property names, each naming a nested object except the
// last. Values are parsed by the property's type (see QVCPropertyInfo::Set_Text) and applied
// through its setter, with the setter's side effects. The objects are not owned.
class QVCPropertyPath {
public:
    struct Root {
        std::string Name;
        QVCPropertyObject* Object;
    };

    // What a path names: a property of Owner, or (Property null) the root object Owner.
    struct Target {
        QVCPropertyObject* Owner = nullptr;
        const QVCPropertyInfo* Property = nullptr;
    };

    // Names the root after its class without the "QVC" prefix (QVCMeshParam -> "MeshParam"),
    // which is also what the items call it.
    void Add_Root(QVCPropertyObject& object);
    void Add_Root(std::string name, QVCPropertyObject& object);
    const std::vector<Root>& Roots() const { return m_Roots; }
    QVCPropertyObject* Find_Root(std::string_view name) const;

    // False, with a message naming the path, when the path names nothing.
    bool Resolve(std::string_view path, Target& target, std::string& error) const;

    // Parses the text by the property's type and sets it. Fails, with a message naming the
    // path and what it expects, for an unknown path, a read-only or otherwise unsettable
    // property, and a text that is not a value of the property's type.
    bool Set(std::string_view path, std::string_view value, std::string& error) const;

    // One "PATH=VALUE" setting.
    bool Apply(std::string_view setting, std::string& error) const;
    // The same, also giving the root object the setting changed, so a caller can react the
    // way the window reacts to an edit in that object's form.
    bool Apply(std::string_view setting, std::string& error, QVCPropertyObject*& changed_root) const;
    // Settings in order; stops at the first that fails.
    bool Apply(const std::vector<std::string>& settings, std::string& error) const;

    // "Root.Member.Member" for the objects of a walk; root names come from Roots().
    static std::string Join(std::string_view parent, std::string_view name);

private:
    std::vector<Root> m_Roots;
};

} // namespace ZarvicImage
