#pragma once
// libxml2's SAX parser over bytes in memory, the peer and floor the
// benchmarks hold our XML readers against. As xmlSAXUserParseMemory, but
// without the limits on large inputs; the handler is the caller's. Only
// benchmarks that link libxml2 include it.

#include <QByteArray>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

// Whether the bytes are well-formed, parsed through the handler.
inline bool libxml2Parses(xmlSAXHandler* sax, const QByteArray& bytes)
{
    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size()));
    if (!context)
        return false;
    xmlSAXHandlerPtr own = context->sax;
    context->sax = sax;
    context->userData = nullptr;
    xmlCtxtUseOptions(context, XML_PARSE_HUGE);
    xmlParseDocument(context);
    const bool wellFormed = context->wellFormed;
    context->sax = own;
    xmlFreeParserCtxt(context);
    return wellFormed;
}
