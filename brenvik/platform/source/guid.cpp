// Text forms of GUIDs.
#include "guid.h"

#include <string_view>

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid)
{
    if (clsid == nullptr)
        return E_INVALIDARG;
    if (text == nullptr)
        return CO_E_CLASSSTRING;
    GUID g{};
    if (!guid_text::parse(std::u16string_view(text), g))
        return CO_E_CLASSSTRING;
    *clsid = g;
    return NOERROR;
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid)
{
    return CLSIDFromString(text, iid);
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cch)
{
    constexpr int length = 39;
    if (buffer == nullptr || cch < length)
        return 0;
    constexpr char16_t digits[] = u"0123456789ABCDEF";
    int pos = 0;
    auto put_hex = [&](unsigned value, int count) {
        for (int shift = (count - 1) * 4; shift >= 0; shift -= 4)
            buffer[pos++] = digits[(value >> shift) & 0xF];
    };
    buffer[pos++] = u'{';
    put_hex(guid.Data1, 8);
    buffer[pos++] = u'-';
    put_hex(guid.Data2, 4);
    buffer[pos++] = u'-';
    put_hex(guid.Data3, 4);
    buffer[pos++] = u'-';
    put_hex(guid.Data4[0], 2);
    put_hex(guid.Data4[1], 2);
    buffer[pos++] = u'-';
    for (int i = 2; i < 8; ++i)
        put_hex(guid.Data4[i], 2);
    buffer[pos++] = u'}';
    buffer[pos++] = u'\0';
    return pos;
}
