#include "window/accessible_window.h"

#include <oleacc.h>

#include <new>
#include <string>
#include <vector>

#include "platform/com_ref.h"
#include "platform/system_library.h"
#include "platform/wide_text_win.h"
#include "window/accessible_events.h"
#include "window/accessible_items.h"
#include "window/button_actions.h"
#include "window/keyboard_focus.h"
#include "window/picture_geometry.h"
#include "window/window_state.h"

namespace {

// [SECTION] Libraries, loaded at run time from the system folder only, so that the program
// keeps importing nothing but kernel32, user32, gdi32 and msvcrt, and a DLL of the same name
// beside it is never loaded.

accessibilityLibraries& accessibility = mainWindowState.accessibility;

void releaseLibraries() {
    freeSystemLibrary(accessibility.ole32);
    freeSystemLibrary(accessibility.oleaut32);
    freeSystemLibrary(accessibility.oleacc);
    accessibility.ole32 = accessibility.oleaut32 = accessibility.oleacc = nullptr;
    accessibility.createStandardObject = nullptr;
    accessibility.lresultFromObject = nullptr;
    accessibility.sysAllocStringLen = nullptr;
}

// Once per process. The libraries then stay loaded for the process's life: clients may hold
// references to the object (and its marshalling code) until the process ends.
bool accessibilityReady() {
    if (accessibility.loadTried) return accessibility.ready;
    accessibility.loadTried = true;
    accessibility.oleacc = loadSystemLibrary("oleacc.dll");
    accessibility.oleaut32 = loadSystemLibrary("oleaut32.dll");
    accessibility.ole32 = loadSystemLibrary("ole32.dll");
    systemFunction(accessibility.oleacc, "CreateStdAccessibleObject", accessibility.createStandardObject);
    systemFunction(accessibility.oleacc, "LresultFromObject", accessibility.lresultFromObject);
    systemFunction(accessibility.oleaut32, "SysAllocStringLen", accessibility.sysAllocStringLen);
    decltype(&CoInitializeEx) coInitializeEx = nullptr;
    systemFunction(accessibility.ole32, "CoInitializeEx", coInitializeEx);
    // A single-threaded apartment on the window thread: calls from other processes then arrive
    // through the message loop, on this thread, like every other window message. Never left:
    // the process ends with the window.
    if (accessibility.createStandardObject == nullptr || accessibility.lresultFromObject == nullptr ||
        accessibility.sysAllocStringLen == nullptr || coInitializeEx == nullptr ||
        FAILED(coInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        releaseLibraries();
        return false;
    }
    accessibility.ready = true;
    return true;
}

// [SECTION] The object

HRESULT putText(const std::string& text, BSTR* out) {
    const std::wstring units = wide(text);
    *out = accessibility.sysAllocStringLen(units.data(), UINT(units.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT noText(BSTR* out) {
    *out = nullptr;
    return S_FALSE;
}

void putChild(VARIANT* out, long child) {
    out->vt = VT_I4;
    out->lVal = child;
}

void putNothing(VARIANT* out) {
    out->vt = VT_EMPTY;
}

// The window client (child id CHILDID_SELF) answers through Windows' standard object; the
// children are simple elements (no objects of their own) answered here. A COM object needs a
// class implementing the interfaces; nothing else derives from anything.
class windowAccessible final : public IAccessible, public IOleWindow {
  public:
    // Takes over the caller's reference to standard.
    windowAccessible(HWND window, IAccessible* standard) : window_(window) { standard_.Ptr = standard; }
    windowAccessible(const windowAccessible&) = delete;
    windowAccessible& operator=(const windowAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible))
            *out = static_cast<IAccessible*>(this);
        else if (id == __uuidof(IOleWindow))
            *out = static_cast<IOleWindow*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return ULONG(left);
    }

    // IDispatch: no type information; clients call IAccessible's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IOleWindow: lets WindowFromAccessibleObject find the window.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!onWindowThread()) return RPC_E_WRONG_THREAD;
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (count == nullptr) return E_POINTER;
        if (!onWindowThread()) return RPC_E_WRONG_THREAD;
        *count = long(items().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // The children are simple elements, reached through this object with their ids.
        accessibleChild item;
        const lookUpResult at = lookUp(child, item);
        return at == found ? S_FALSE : failure(at == self ? invalidChild : at);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (name == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accName(child, name); },
            [&](const accessibleChild& item) { return putText(item.name, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (value == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accValue(child, value); },
            [&](const accessibleChild& item) {
                return item.value.empty() ? noText(value) : putText(item.value, value);
            });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (description == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accDescription(child, description); },
            [&](const accessibleChild&) { return noText(description); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (role == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accRole(child, role); },
            [&](const accessibleChild& item) {
                putChild(role, item.role);
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (state == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accState(child, state); },
            [&](const accessibleChild& item) {
                putChild(state, stateOf(item));
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        if (help == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accHelp(child, help); },
            [&](const accessibleChild&) { return noText(help); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (file == nullptr || topic == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accHelpTopic(file, child, topic); },
            [&](const accessibleChild&) {
                *topic = -1;
                return noText(file);
            });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (shortcut == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accKeyboardShortcut(child, shortcut); },
            [&](const accessibleChild&) { return noText(shortcut); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (focus == nullptr) return E_POINTER;
        if (!onWindowThread()) return RPC_E_WRONG_THREAD;
        if (GetFocus() != window_) {
            putNothing(focus);
            return S_FALSE;
        }
        putChild(focus, focusedChild(items(), mainWindowState.focus.button, mainWindowState.focus.row));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!onWindowThread()) return RPC_E_WRONG_THREAD;
        return standard_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (action == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accDefaultAction(child, action); },
            [&](const accessibleChild& item) {
                const std::string text = defaultActionOf(item);
                return text.empty() ? noText(action) : putText(text, action);
            });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return answerFor(
            child, [&] { return standard_->accSelect(flags, child); },
            [&](const accessibleChild& item) {
                // A button or a use row can take the keyboard focus; nothing here can be selected.
                if (flags != SELFLAG_TAKEFOCUS || !takesFocus(item)) return E_INVALIDARG;
                focusButton(window_, item.button, item.row);
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->accLocation(left, top, width, height, child); },
            [&](const accessibleChild& item) {
                const RECT onScreen = pictureToScreen(window_, item.place);
                *left = onScreen.left;
                *top = onScreen.top;
                *width = onScreen.right - onScreen.left;
                *height = onScreen.bottom - onScreen.top;
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (end == nullptr) return E_POINTER;
        putNothing(end);
        if (!onWindowThread()) return RPC_E_WRONG_THREAD;
        const long count = long(items().size());
        const long from = childOf(start, count);
        if (from < 0) return E_INVALIDARG;
        const long to = navigationTarget(direction, from, count);
        if (to < 0) return standard_->accNavigate(direction, start, end);
        if (to == 0) return S_FALSE;
        putChild(end, to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        if (child == nullptr) return E_POINTER;
        putNothing(child);
        if (!onWindowThread()) return RPC_E_WRONG_THREAD;
        const pixelPoint at = screenToPicture(window_, {x, y});
        const long hit = childAt(items(), at.x, at.y);
        // The client outside the children, or somewhere else entirely.
        if (hit == CHILDID_SELF) return standard_->accHitTest(x, y, child);
        putChild(child, hit);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return answerFor(
            child, [&] { return standard_->accDoDefaultAction(child); },
            [&](const accessibleChild& item) {
                if (item.button == 0) return DISP_E_MEMBERNOTFOUND;
                // Posted, not pressed here: the caller waits for this answer, and saving shows a
                // modal message box. The press then acts as a click would (nothing while disabled).
                PostMessageW(window_, wmPressButton, WPARAM(item.button), 0);
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    ~windowAccessible() = default;

    enum lookUpResult { self, found, invalidChild, wrongThread };

    // The shape every per-child property shares: the client itself is answered by the standard
    // object, a child by onChild with its item, anything else with the lookup's failure.
    template <typename selfAnswer, typename childAnswer>
    HRESULT answerFor(VARIANT child, selfAnswer onSelf, childAnswer onChild) {
        accessibleChild item;
        const lookUpResult at = lookUp(child, item);
        if (at == self) return onSelf();
        if (at == found) return onChild(item);
        return failure(at);
    }

    // The button and keyboard state this object reads belongs to the window thread. Calls from
    // other processes arrive there through the apartment's message loop; anything else is
    // refused rather than read unsynchronised.
    bool onWindowThread() const { return GetWindowThreadProcessId(window_, nullptr) == GetCurrentThreadId(); }

    std::vector<accessibleChild> items() const { return accessibleChildrenOf(window_); }

    // CHILDID_SELF or a child id 1 to count; -1 for anything else.
    static long childOf(const VARIANT& child, long count) {
        if (child.vt != VT_I4) return -1;
        return (child.lVal >= CHILDID_SELF && child.lVal <= count) ? child.lVal : -1;
    }

    lookUpResult lookUp(const VARIANT& child, accessibleChild& item) const {
        if (!onWindowThread()) return wrongThread;
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) return self;
        const std::vector<accessibleChild> children = items();
        const long id = childOf(child, long(children.size()));
        if (id <= CHILDID_SELF) return invalidChild;
        item = children[size_t(id - 1)];
        return found;
    }

    static HRESULT failure(lookUpResult at) { return at == wrongThread ? RPC_E_WRONG_THREAD : E_INVALIDARG; }

    long stateOf(const accessibleChild& item) const {
        return childState(item, mainWindowState.focus.button, GetFocus() == window_, mainWindowState.hover,
                          mainWindowState.focus.row);
    }

    HWND window_;
    comRef<IAccessible> standard_;
    LONG references_ = 1;
};

} // namespace

bool answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The object id travels as a 32-bit value in lParam.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return false;
    if (!accessibilityReady()) return false;
    comRef<IAccessible> standard;
    if (FAILED(accessibility.createStandardObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                  standard.putVoid())) ||
        standard.Ptr == nullptr)
        return false;
    comRef<IAccessible> object;
    object.Ptr = new (std::nothrow) windowAccessible(window, standard.Ptr);
    if (object.Ptr == nullptr) return false;
    // The new object owns the standard object's reference from here on.
    standard.Ptr = nullptr;
    // The client takes its own reference (or none, on failure); ours goes with object.
    const LRESULT answer = accessibility.lresultFromObject(__uuidof(IAccessible), wParam, object.Ptr);
    if (FAILED(static_cast<HRESULT>(answer))) return false;
    startAnnouncing(window);
    result = answer;
    return true;
}
