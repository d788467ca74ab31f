#pragma once

#include "param/QVCPropertyInfo.h"

#include <type_traits>
#include <utility>

namespace ZarvicImage {

namespace Detail {

template <class V>
struct QVCValueKind;
template <> struct QVCValueKind<bool> {
    static constexpr QVEnumPropKind Kind = QVEnumPropKind::Bool;
    static const char* Name() { return "bool"; }
};
template <> struct QVCValueKind<int> {
    static constexpr QVEnumPropKind Kind = QVEnumPropKind::Int;
    static const char* Name() { return "int"; }
};
template <> struct QVCValueKind<unsigned int> {
    static constexpr QVEnumPropKind Kind = QVEnumPropKind::UInt;
    static const char* Name() { return "unsigned int"; }
};
template <> struct QVCValueKind<float> {
    static constexpr QVEnumPropKind Kind = QVEnumPropKind::Float;
    static const char* Name() { return "float"; }
};
template <> struct QVCValueKind<double> {
    static constexpr QVEnumPropKind Kind = QVEnumPropKind::Double;
    static const char* Name() { return "double"; }
};
template <> struct QVCValueKind<std::string> {
    static constexpr QVEnumPropKind Kind = QVEnumPropKind::String;
    static const char* Name() { return "string"; }
};
template <> struct QVCValueKind<QVCColor> {
    static constexpr QVEnumPropKind Kind = QVEnumPropKind::Color;
    static const char* Name() { return "colour"; }
};

} // namespace Detail

// Writes the description of class T, which derives from QVCPropertyObject. Used once per
// class, in its Static_Class_Info():
//
//   static const QVCClassInfo info = QVCClassBuilder<QVCFoo>("QVCFoo", "Foo Parameters")
//       .Property("Density", &QVCFoo::Density, &QVCFoo::set_Density).In("Sampling")
//       .Property("Count", &QVCFoo::Count).Read_Only()      // getter only
//       .Object("Range", &QVCFoo::Range)                    // nested, owned object
//       .Build();
//
// Modifiers (In, Read_Only, Limits, At_Least, Hidden, Computed) apply to the property added
// last.
template <class T>
class QVCClassBuilder {
public:
    QVCClassBuilder(std::string class_name, std::string text)
    {
        m_Info.m_ClassName = std::move(class_name);
        m_Info.m_Text = std::move(text);
    }

    // Takes over the base class's properties (they come first, as the grid lists them).
    template <class B>
    QVCClassBuilder& Inherit()
    {
        static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<QVCPropertyObject, B>);
        const QVCClassInfo& base = B::Static_Class_Info();
        m_Info.m_Base = &base;
        m_Info.m_Properties = base.Properties();
        return *this;
    }

    template <class R, class A>
    QVCClassBuilder& Property(std::string name, R (T::*get)() const, void (T::*set)(A))
    {
        Property(std::move(name), get);
        using V = std::decay_t<R>;
        if constexpr (std::is_enum_v<V>) {
            Last().m_Set = [set](QVCPropertyObject& o, const QVCPropValue& v) {
                (static_cast<T&>(o).*set)(static_cast<V>(std::get<int>(v)));
            };
        } else {
            Last().m_Set = [set](QVCPropertyObject& o, const QVCPropValue& v) {
                (static_cast<T&>(o).*set)(std::get<V>(v));
            };
        }
        return *this;
    }

    template <class R>
    QVCClassBuilder& Property(std::string name, R (T::*get)() const)
    {
        using V = std::decay_t<R>;
        QVCPropertyInfo p;
        p.m_Name = std::move(name);
        if constexpr (std::is_enum_v<V>) {
            p.m_Kind = QVEnumPropKind::Enum;
            p.m_Enum = &QVCEnumTraits<V>::Info();
            p.m_TypeName = p.m_Enum->Name();
            p.m_Get = [get](const QVCPropertyObject& o) {
                return QVCPropValue(static_cast<int>((static_cast<const T&>(o).*get)()));
            };
        } else {
            p.m_Kind = Detail::QVCValueKind<V>::Kind;
            p.m_TypeName = Detail::QVCValueKind<V>::Name();
            p.m_Get = [get](const QVCPropertyObject& o) {
                return QVCPropValue(V((static_cast<const T&>(o).*get)()));
            };
        }
        m_Info.m_Properties.push_back(std::move(p));
        return *this;
    }

    // A nested object owned by T; it cannot be replaced, its members are edited in place.
    template <class Sub>
    QVCClassBuilder& Object(std::string name, Sub& (T::*get)())
    {
        static_assert(std::is_base_of_v<QVCPropertyObject, Sub>);
        QVCPropertyInfo p;
        p.m_Name = std::move(name);
        p.m_Kind = QVEnumPropKind::Object;
        p.m_ObjectClass = &Sub::Static_Class_Info();
        p.m_TypeName = p.m_ObjectClass->Class_Name();
        p.m_Object = [get](QVCPropertyObject& o) -> QVCPropertyObject& {
            return (static_cast<T&>(o).*get)();
        };
        m_Info.m_Properties.push_back(std::move(p));
        return *this;
    }

    // A member the description names but cannot show as a value (a pointer to a service
    // object); it has neither value nor setter.
    QVCClassBuilder& Opaque(std::string name, std::string type_name)
    {
        QVCPropertyInfo p;
        p.m_Name = std::move(name);
        p.m_Kind = QVEnumPropKind::Opaque;
        p.m_TypeName = std::move(type_name);
        m_Info.m_Properties.push_back(std::move(p));
        return *this;
    }

    QVCClassBuilder& In(std::string category)
    {
        Last().m_Category = std::move(category);
        return *this;
    }
    QVCClassBuilder& Read_Only()
    {
        Last().m_ReadOnly = true;
        return *this;
    }
    // Limits of a number the grid and --set hold values to; a value outside is refused.
    QVCClassBuilder& Limits(double minimum, double maximum)
    {
        Last().m_Minimum = minimum;
        Last().m_Maximum = maximum;
        return *this;
    }
    QVCClassBuilder& At_Least(double minimum)
    {
        Last().m_Minimum = minimum;
        return *this;
    }
    QVCClassBuilder& Hidden()
    {
        Last().m_Hidden = true;
        return *this;
    }
    QVCClassBuilder& Computed()
    {
        Last().m_Computed = true;
        return *this;
    }

    // A display text computed from the object instead of the fixed one.
    QVCClassBuilder& Text(std::string (*text)(const T&))
    {
        m_Info.m_TextOf = [text](const QVCPropertyObject& o) {
            return text(static_cast<const T&>(o));
        };
        return *this;
    }

    // A one-text form of the whole object, e.g. "MIN,MAX"; the parser writes the members.
    QVCClassBuilder& Text_Form(std::string form, bool (*parse)(T&, std::string_view))
    {
        m_Info.m_TextForm = std::move(form);
        m_Info.m_Parse = [parse](QVCPropertyObject& o, std::string_view text) {
            return parse(static_cast<T&>(o), text);
        };
        return *this;
    }

    QVCClassInfo Build() { return std::move(m_Info); }

private:
    QVCPropertyInfo& Last() { return m_Info.m_Properties.back(); }

    QVCClassInfo m_Info;
};

} // namespace ZarvicImage
