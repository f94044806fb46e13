// The one owner of a COM interface pointer: it releases its reference at the end of the scope, on
// every path out. Free of platform headers: anything with a Release() member will do.
#pragma once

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
