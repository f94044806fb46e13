// Scoped owners for COM interface pointers, BSTRs and VARIANTs, so that every path out of a
// WMI step releases what it acquired.
#pragma once

#include <windows.h>

#include <oleauto.h>

template <typename T> struct comRef {
    T* Ptr = nullptr;

    comRef() = default;
    comRef(const comRef&) = delete;
    comRef& operator=(const comRef&) = delete;
    ~comRef() { reset(); }

    void reset() {
        if (Ptr) Ptr->Release();
        Ptr = nullptr;
    }
    // For out-parameters: drops what was held first.
    T** put() {
        reset();
        return &Ptr;
    }
    T* operator->() const { return Ptr; }
};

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
