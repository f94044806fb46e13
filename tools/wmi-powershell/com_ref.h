// Scoped owners for COM interface pointers (the product's own comRef), BSTRs and VARIANTs, so
// that every path out of a WMI step releases what it acquired.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include "platform/com_ref.h"

struct scopedBstr {
    BSTR Value = nullptr;

    explicit scopedBstr(const wchar_t* text) : Value(SysAllocString(text)) {}
    scopedBstr(const scopedBstr&) = delete;
    scopedBstr& operator=(const scopedBstr&) = delete;
    ~scopedBstr() { SysFreeString(Value); }
};

struct scopedVariant {
    VARIANT Value;

    scopedVariant() { VariantInit(&Value); }
    scopedVariant(const scopedVariant&) = delete;
    scopedVariant& operator=(const scopedVariant&) = delete;
    ~scopedVariant() { VariantClear(&Value); }
};
