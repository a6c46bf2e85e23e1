#include "foundation/xml/VXXMLNSDataBuilder.h"

#include "foundation/codec/VXUnicodeConversion.h"

#include "pf/Data.h"

void VXXMLNSDataBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    data_.reset();
    parser->setDelegate(this);
}

bool VXXMLNSDataBuilder::parserFoundCharacters(VXXMLParser*, const QString& characters)
{
    const qsizetype n = characters.size();
    if (n % 2)
        return false;
    if (!data_)
        data_ = QByteArray();
    // No exact reservation per piece: text cut into many pieces would then
    // copy the bytes read so far once per piece.
    for (qsizetype i = 0; i < n; i += 2) {
        const int high = hexToInt(characters.at(i).unicode());
        const int low = hexToInt(characters.at(i + 1).unicode());
        data_->append(char(uint8_t((high * 16 + low) & 0xFF)));
    }
    return true;
}

pf::Ref<pf::Object> VXXMLNSDataBuilder::makeObject(pf::Object*)
{
    if (!data_)
        return nullptr;
    pf::Ref<pf::Object> data = pf::Data::make(*data_);
    data_.reset();
    return data;
}
