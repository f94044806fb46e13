// Scoped GDI helpers: every object a drawing call creates is deleted, and every selection is
// undone, on every way out of the call.
#pragma once

#include <windows.h>

// Owns a created GDI object (brush, pen, region, font) and deletes it at the end of the scope.
// A null handle (failed creation) is passed on to GDI unchanged and simply not deleted.
template <typename handle> class scopedGdiObject {
  public:
    explicit scopedGdiObject(handle object) : object_(object) {}
    ~scopedGdiObject() {
        if (object_ != nullptr) {
            DeleteObject(object_);
        }
    }
    scopedGdiObject(const scopedGdiObject&) = delete;
    scopedGdiObject& operator=(const scopedGdiObject&) = delete;
    handle get() const { return object_; }

  private:
    handle object_;
};

// Selects an object into a device context and selects the replaced one back at the end of the
// scope. Declare it after the scopedGdiObject it selects, so the object is deselected before it
// is deleted (GDI does not delete an object that is still selected).
class scopedSelect {
  public:
    scopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~scopedSelect() {
        if (previous_ != nullptr) {
            SelectObject(dc_, previous_);
        }
    }
    scopedSelect(const scopedSelect&) = delete;
    scopedSelect& operator=(const scopedSelect&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};
