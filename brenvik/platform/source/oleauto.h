// BSTR: length-prefixed, NUL-terminated UTF-16 strings owned by the platform's allocator.
#pragma once

#include "wintypes.h"

using BSTR = OLECHAR*;

// A copy of the NUL-terminated text (null for null text or when memory runs out).
BSTR SysAllocString(LPCOLESTR text);
// A string of `length` characters copied from text (or left zero when text is null).
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR text);
// Characters of the string without the terminator; 0 for null.
UINT SysStringLen(BSTR text);
