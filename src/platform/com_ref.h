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
    // Takes over a reference the caller owns, dropping what was held.
    void attach(T* p) {
        reset();
        Ptr = p;
    }
    // Hands the reference over to the caller, who releases it.
    T* detach() {
        T* p = Ptr;
        Ptr = nullptr;
        return p;
    }
    // For out-parameters: drops what was held first.
    T** put() {
        reset();
        return &Ptr;
    }
    // For the (REFIID, void**) out-parameters of QueryInterface and the Create… calls.
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    T* operator->() const { return Ptr; }
};
