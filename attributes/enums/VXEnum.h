#pragma once
// Enumerated attribute values. Every class of enumerated value owns one fixed
// table that pairs each numeric value with one shared instance and the name
// under which the value is stored in XML. Instances exist once per value for
// the whole run, so they compare by identity and are kept in attribute
// dictionaries like any other object.
//
// The classes are generated from their tables: one VX_ENUM_CLASS line per
// class (see VXCharacterEnums.h and its siblings) declares the class, its
// table and its lookup; classes with behaviour of their own open with
// VX_ENUM_CLASS_BEGIN and add their members by hand.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace pf {
class Array;
}

class VXEnum;
class VXInterfaceImage;
class VXXMLObjectBuilding;

// One row of a class's table as the source states it.
struct VXEnumRow {
    int32_t value;
    const char* xmlName;       // none for a class that is never written to XML
    const char* displayName;   // the display name (a localisation key unless the class says otherwise), or none
};

// One row of a class's table at run time.
struct VXEnumInstance {
    int32_t value;
    VXEnum* instance;          // the shared instance; the table keeps it for the whole run
    QString xmlName;           // a null string when the class has no XML names
};

VXEnumInstance VXEnumInstancesMake(int32_t value, const char* xmlName);

// How a class turns its rows' display names into text.
enum class VXEnumDisplay {
    None,        // no display name: an empty string
    Localized,   // the row's text is a localisation key
    Verbatim,    // the row's text is shown as it stands
};

// Marks a separator between groups in a class's menu order.
inline constexpr int32_t VXEnumMenuSeparator = std::numeric_limits<int32_t>::min();

// What a lookup by value does when the table lacks the value.
enum class VXEnumLookupMiss {
    None,            // no object
    DefaultInstance, // the first row's instance
};

// The class of an enumerated value, as a value: its table and the class
// operations that act on it. One per class, made when the class is first used.
class VXEnumClass {
public:
    using Maker = VXEnum* (*)(int32_t value);
    struct Definition {
        const char* name;
        const VXEnumRow* rows;
        size_t rowCount;
        VXEnumDisplay display;
        const int32_t* menuOrder;     // none: table order
        size_t menuOrderCount;
        VXEnumLookupMiss miss;
        Maker make;
    };
    explicit VXEnumClass(const Definition& definition);
    VXEnumClass(const VXEnumClass&) = delete;
    VXEnumClass& operator=(const VXEnumClass&) = delete;

    const char* name() const { return name_; }
    const VXEnumInstance* getInstances(uint64_t* count) const;
    const std::vector<VXEnumInstance>& instances() const { return instances_; }

    pf::Ref<pf::Array> allInstances() const;
    // Menu order, with the null object standing for a separator.
    pf::Ref<pf::Array> allInstancesInMenuOrder() const;
    VXEnum* defaultInstance() const;
    // The instance of the first row with that value; on a miss, one console
    // line and then none (or the default for classes that ask for it).
    VXEnum* lookup(int32_t value) const;
    static VXEnum* lookupInstanceInstancesInstanceCount(int32_t value, const VXEnumInstance* instances, uint64_t count);
    // The instance's XML name (by identity), or a null string.
    QString xmlValueWithInstance(const VXEnum* instance) const;
    // The instance with exactly that XML name; the default for an unknown or
    // missing (null) name.
    VXEnum* instanceWithXMLValue(const QString& xmlName) const;
    // The row's display name after the class's display rule.
    QString displayNameOfValue(int32_t value) const;

private:
    const char* name_;
    std::vector<VXEnumInstance> instances_;
    std::vector<const char*> displayNames_;   // by row
    VXEnumDisplay display_;
    std::vector<int32_t> menuOrder_;
    VXEnumLookupMiss miss_;
};

class VXEnum : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    VXEnum(const VXEnum&) = delete;
    VXEnum& operator=(const VXEnum&) = delete;

    int32_t value() const { return value_; }
    virtual const VXEnumClass& enumClass() const = 0;

    // The XML name of this value.
    QString vxxmlValue() const { return enumClass().xmlValueWithInstance(this); }
    // The display name used by menus, popups and inspectors.
    virtual QString stringDescription() const;
    // A picture for menus; none unless the class has pictures.
    virtual pf::Ref<VXInterfaceImage> imageDescription() const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    QString description() const override;

    // As an element: the one attribute "value" holding the XML name.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

protected:
    explicit VXEnum(int32_t value) : value_(value) {}

private:
    const int32_t value_;
};

// A new builder of the class's elements (VXEnumBuilder).
pf::Ref<VXXMLObjectBuilding> VXEnumClassBuilder(const VXEnumClass* theClass);
// The value an older archive stores for an enumerated value: one 32-bit
// integer.
int32_t VXEnumDecodeValue(VXSequentialArchiveReader& coder);

// The class operations, typed for one class D. D supplies kClassName, kRows,
// kDisplay and, when it has them, kMenuOrder and kLookupMiss.
template <class D> class VXEnumOf : public VXEnum {
public:
    static const VXEnumClass& enumClassInfo()
    {
        // Never destroyed: the shared instances must outlive every static
        // owner, whatever order the program's statics go in.
        static const VXEnumClass& info = *new VXEnumClass(definition());
        return info;
    }
    const VXEnumClass& enumClass() const override { return enumClassInfo(); }
    const char* className() const override { return D::kClassName; }

    static pf::Ref<pf::Array> allInstances() { return enumClassInfo().allInstances(); }
    static pf::Ref<pf::Array> allInstancesInMenuOrder() { return enumClassInfo().allInstancesInMenuOrder(); }
    static D* defaultInstance() { return static_cast<D*>(enumClassInfo().defaultInstance()); }
    static D* withValue(int32_t value) { return static_cast<D*>(enumClassInfo().lookup(value)); }
    static D* instanceWithXMLValue(const QString& xmlName)
    {
        return static_cast<D*>(enumClassInfo().instanceWithXMLValue(xmlName));
    }
    static QString xmlValueWithInstance(const VXEnum* instance) { return enumClassInfo().xmlValueWithInstance(instance); }
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder() { return VXEnumClassBuilder(&enumClassInfo()); }
    // Older archives store a value as one 32-bit integer ("i"): the shared
    // instance of that value, or none for a value the class lacks.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder)
    {
        return pf::Ref<pf::Object>(withValue(VXEnumDecodeValue(coder)));
    }

protected:
    explicit VXEnumOf(int32_t value) : VXEnum(value) {}

private:
    static VXEnum* make(int32_t value) { return new D(value); }
    static VXEnumClass::Definition definition()
    {
        VXEnumClass::Definition s{D::kClassName, D::kRows, std::size(D::kRows), D::kDisplay,
                            nullptr, 0, VXEnumLookupMiss::None, &VXEnumOf::make};
        if constexpr (requires { D::kMenuOrder; }) {
            s.menuOrder = D::kMenuOrder;
            s.menuOrderCount = std::size(D::kMenuOrder);
        }
        if constexpr (requires { D::kLookupMiss; })
            s.miss = D::kLookupMiss;
        return s;
    }
};

// Opens the declaration of an enumerated class: its name, the name of its
// lookup by value, its display rule (None, Localized or Verbatim) and its rows
// {value, XML name, display name} in table order. Close with VX_ENUM_CLASS_END.
#define VX_ENUM_CLASS_BEGIN(Name, lookupName, display, ...)                         \
    class Name : public VXEnumOf<Name> {                                            \
        friend class VXEnumOf<Name>;                                                \
                                                                                    \
    protected:                                                                      \
        explicit Name(int32_t value) : VXEnumOf<Name>(value) {}                     \
                                                                                    \
    public:                                                                         \
        static constexpr const char* kClassName = #Name;                            \
        static constexpr VXEnumDisplay kDisplay = VXEnumDisplay::display;           \
        static constexpr VXEnumRow kRows[] = {__VA_ARGS__};                         \
        static Name* lookupName(int32_t value) { return withValue(value); }

#define VX_ENUM_CLASS_END };

// A class with nothing beyond its table.
#define VX_ENUM_CLASS(Name, lookupName, display, ...)                               \
    VX_ENUM_CLASS_BEGIN(Name, lookupName, display, __VA_ARGS__)                     \
    VX_ENUM_CLASS_END
