/*
 * Reads an inline object whose element name is the name of its class. Classes are registered by
 * name in a table shared by the program and guarded by a lock; during parsing the first element
 * started picks the class, whose own builder then reads the content. The object is made when that
 * element ends and is handed out by makeObject.
 */
#include "document/format/VXTarsinXMLCustomInlineBuilder.h"

#include "foundation/logging/VXLog.h"

#include <QHash>

#include <mutex>

namespace {

// The table holds plain pointers and owns nothing, so a registered class must live as long as the
// program, as a function's static does.
struct CustomInlineRegistry {
    std::mutex lock;
    QHash<QString, const VXXMLClass*> classes;
};

CustomInlineRegistry& customInlineRegistry()
{
    // Created on first use, so registering from another file's static initialiser works whatever
    // the initialisation order.
    static CustomInlineRegistry registry;
    return registry;
}

} // namespace

void VXTarsinXMLCustomInlineBuilder::registerCustomInlineClass(const VXXMLClass* inlineClass)
{
    // A class without a name or builder function is ignored silently. Registering a name again
    // replaces the earlier class.
    if (!inlineClass || !inlineClass->name || !inlineClass->xmlBuilder)
        return;
    CustomInlineRegistry& registry = customInlineRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.classes.insert(QString::fromLatin1(inlineClass->name), inlineClass);
}

const VXXMLClass* VXTarsinXMLCustomInlineBuilder::customInlineClassNamed(const QString& name)
{
    CustomInlineRegistry& registry = customInlineRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.classes.value(name, nullptr);
}

void VXTarsinXMLCustomInlineBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    // Everything left from an earlier element is cleared, so a reused builder cannot return the
    // previous object.
    inlineClassName_.clear();
    inlineBuilder_ = nullptr;
    inlineObject_ = nullptr;
    isParsingObject_ = false;
    parser->setDelegate(this);
}

pf::Ref<pf::Object> VXTarsinXMLCustomInlineBuilder::makeObject(pf::Object*)
{
    return inlineObject_;
}

bool VXTarsinXMLCustomInlineBuilder::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                                     pf::Dictionary* attributes)
{
    // The first element decides the class; later starts that arrive here change nothing.
    if (isParsingObject_)
        return true;
    isParsingObject_ = true;
    inlineClassName_ = name;
    const VXXMLClass* inlineClass = customInlineClassNamed(name);
    if (!inlineClass) {
        VXLog_imp(1, "%s no custom inline class named %@", "-[VXTarsinXMLCustomInlineBuilder parser:didStartElement:]", name);
        // An unknown name does not stop the parse. No builder is set, so makeObject returns null
        // for this element.
        return true;
    }
    inlineBuilder_ = inlineClass->xmlBuilder();
    if (inlineBuilder_)
        inlineBuilder_->attachToParserAttributes(parser, attributes);
    return true;
}

bool VXTarsinXMLCustomInlineBuilder::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if (isParsingObject_ && inlineBuilder_ && name == inlineClassName_) {
        inlineObject_ = inlineBuilder_->makeObject(parser->context());
        // Cleared so that another end tag of the same name cannot make the object twice.
        inlineBuilder_ = nullptr;
    }
    return true;
}
