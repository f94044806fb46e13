#include "window/accessible_window.h"

#include <oleacc.h>

#include <new>
#include <string>
#include <vector>

#include "platform/system_library.h"
#include "platform/wide_text_win.h"
#include "window/accessible_items.h"
#include "window/button_actions.h"
#include "window/keyboard_focus.h"
#include "window/picture_geometry.h"

namespace {

// [SECTION] Libraries, loaded at run time from the system folder only, so that the program
// keeps importing nothing but kernel32, user32, gdi32 and msvcrt, and a DLL of the same name
// beside it is never loaded.

using createStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using lresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using sysAllocStringLenFunction = BSTR(WINAPI*)(const OLECHAR*, UINT);
using coInitializeExFunction = HRESULT(WINAPI*)(LPVOID, DWORD);

struct accessibilityRecord {
    bool loadTried = false;
    bool ready = false; // libraries loaded and the window thread is a COM apartment
    void* oleacc = nullptr;
    void* oleaut32 = nullptr;
    void* ole32 = nullptr;
    createStdAccessibleObjectFunction createStandardObject = nullptr;
    lresultFromObjectFunction lresultFromObject = nullptr;
    sysAllocStringLenFunction sysAllocStringLen = nullptr;
    // A client has asked for the object; from then on changes are announced against the
    // children as last announced.
    bool asked = false;
    std::vector<accessibleItem> announced;
};

accessibilityRecord accessibility;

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
    accessibility.createStandardObject = reinterpret_cast<createStdAccessibleObjectFunction>(
        systemLibraryFunction(accessibility.oleacc, "CreateStdAccessibleObject"));
    accessibility.lresultFromObject = reinterpret_cast<lresultFromObjectFunction>(
        systemLibraryFunction(accessibility.oleacc, "LresultFromObject"));
    accessibility.sysAllocStringLen = reinterpret_cast<sysAllocStringLenFunction>(
        systemLibraryFunction(accessibility.oleaut32, "SysAllocStringLen"));
    const auto coInitializeEx = reinterpret_cast<coInitializeExFunction>(
        systemLibraryFunction(accessibility.ole32, "CoInitializeEx"));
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
    windowAccessible(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}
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
        accessibleItem item;
        const lookUpResult at = lookUp(child, item);
        return at == found ? S_FALSE : failure(at == self ? invalidChild : at);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (name == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accName(child, name); },
            [&](const accessibleItem& item) { return putText(item.name, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (value == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accValue(child, value); },
            [&](const accessibleItem& item) {
                return item.value.empty() ? noText(value) : putText(item.value, value);
            });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (description == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accDescription(child, description); },
            [&](const accessibleItem&) { return noText(description); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (role == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accRole(child, role); },
            [&](const accessibleItem& item) {
                putChild(role, item.role);
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (state == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accState(child, state); },
            [&](const accessibleItem& item) {
                putChild(state, stateOf(item));
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        if (help == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accHelp(child, help); },
            [&](const accessibleItem&) { return noText(help); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (file == nullptr || topic == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accHelpTopic(file, child, topic); },
            [&](const accessibleItem&) {
                *topic = -1;
                return noText(file);
            });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (shortcut == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->get_accKeyboardShortcut(child, shortcut); },
            [&](const accessibleItem&) { return noText(shortcut); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (focus == nullptr) return E_POINTER;
        if (!onWindowThread()) return RPC_E_WRONG_THREAD;
        if (GetFocus() != window_) {
            putNothing(focus);
            return S_FALSE;
        }
        putChild(focus, focusedChild());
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
            [&](const accessibleItem& item) {
                return item.button != 0 ? putText(defaultActionText(), action) : noText(action);
            });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return answerFor(
            child, [&] { return standard_->accSelect(flags, child); },
            [&](const accessibleItem& item) {
                // A button can take the keyboard focus; nothing here can be selected.
                if (flags != SELFLAG_TAKEFOCUS || item.button == 0 || !item.available) return E_INVALIDARG;
                focusButton(window_, item.button);
                return S_OK;
            });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
        return answerFor(
            child, [&] { return standard_->accLocation(left, top, width, height, child); },
            [&](const accessibleItem& item) {
                const RECT onScreen = pictureToScreen(window_, item.R);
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
        long to = 0;
        if (from == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD)
                to = 1;
            else if (direction == NAVDIR_LASTCHILD)
                to = count;
            else
                return standard_->accNavigate(direction, start, end);
        } else if (direction == NAVDIR_NEXT) {
            to = from + 1;
        } else if (direction == NAVDIR_PREVIOUS) {
            to = from - 1;
        }
        if (to < 1 || to > count) return S_FALSE;
        putChild(end, to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        if (child == nullptr) return E_POINTER;
        putNothing(child);
        if (!onWindowThread()) return RPC_E_WRONG_THREAD;
        const POINT at = screenToPicture(window_, {x, y});
        const std::vector<accessibleItem> children = items();
        for (size_t i = 0; i < children.size(); ++i) {
            const RECT& r = children[i].R;
            if (r.left <= at.x && at.x < r.right && r.top <= at.y && at.y < r.bottom) {
                putChild(child, long(i) + 1);
                return S_OK;
            }
        }
        // The client outside the children, or somewhere else entirely.
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return answerFor(
            child, [&] { return standard_->accDoDefaultAction(child); },
            [&](const accessibleItem& item) {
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
    ~windowAccessible() { standard_->Release(); }

    enum lookUpResult { self, found, invalidChild, wrongThread };

    // The shape every per-child property shares: the client itself is answered by the standard
    // object, a child by onChild with its item, anything else with the lookup's failure.
    template <typename selfAnswer, typename childAnswer>
    HRESULT answerFor(VARIANT child, selfAnswer onSelf, childAnswer onChild) {
        accessibleItem item;
        const lookUpResult at = lookUp(child, item);
        if (at == self) return onSelf();
        if (at == found) return onChild(item);
        return failure(at);
    }

    // The button and keyboard state this object reads belongs to the window thread. Calls from
    // other processes arrive there through the apartment's message loop; anything else is
    // refused rather than read unsynchronised.
    bool onWindowThread() const { return GetWindowThreadProcessId(window_, nullptr) == GetCurrentThreadId(); }

    std::vector<accessibleItem> items() const {
        const pictureSize size = pictureSizeOf(window_);
        return accessibleItems(size.W, size.H);
    }

    // CHILDID_SELF or a child id 1 to count; -1 for anything else.
    static long childOf(const VARIANT& child, long count) {
        if (child.vt != VT_I4) return -1;
        return (child.lVal >= CHILDID_SELF && child.lVal <= count) ? child.lVal : -1;
    }

    lookUpResult lookUp(const VARIANT& child, accessibleItem& item) const {
        if (!onWindowThread()) return wrongThread;
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) return self;
        const std::vector<accessibleItem> children = items();
        const long id = childOf(child, long(children.size()));
        if (id <= CHILDID_SELF) return invalidChild;
        item = children[size_t(id - 1)];
        return found;
    }

    static HRESULT failure(lookUpResult at) { return at == wrongThread ? RPC_E_WRONG_THREAD : E_INVALIDARG; }

    long stateOf(const accessibleItem& item) const {
        if (item.button == 0) return STATE_SYSTEM_READONLY;
        if (!item.available) return STATE_SYSTEM_UNAVAILABLE;
        long state = STATE_SYSTEM_FOCUSABLE;
        if (item.button == keyboardFocus.button && GetFocus() == window_) state |= STATE_SYSTEM_FOCUSED;
        if (item.button == hoverButton) state |= STATE_SYSTEM_HOTTRACKED;
        return state;
    }

    // The focused button while it is enabled, else the client itself.
    long focusedChild() const {
        const std::vector<accessibleItem> children = items();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].button != 0 && children[i].button == keyboardFocus.button &&
                children[i].available)
                return long(i) + 1;
        return CHILDID_SELF;
    }

    HWND window_;
    IAccessible* standard_;
    LONG references_ = 1;
};

} // namespace

bool answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The object id travels as a 32-bit value in lParam.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return false;
    if (!accessibilityReady()) return false;
    IAccessible* standard = nullptr;
    if (FAILED(accessibility.createStandardObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&standard))) ||
        standard == nullptr)
        return false;
    auto* object = new (std::nothrow) windowAccessible(window, standard);
    if (object == nullptr) {
        standard->Release();
        return false;
    }
    const LRESULT answer =
        accessibility.lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // The client now holds its own reference (or none, on failure).
    object->Release();
    if (FAILED(static_cast<HRESULT>(answer))) return false;
    if (!accessibility.asked) {
        accessibility.asked = true;
        const pictureSize size = pictureSizeOf(window);
        accessibility.announced = accessibleItems(size.W, size.H);
    }
    result = answer;
    return true;
}

void announceAccessibleFocus(HWND window) {
    if (GetFocus() != window) return;
    const pictureSize size = pictureSizeOf(window);
    const long child = childOfButton(accessibleItems(size.W, size.H), keyboardFocus.button);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, child);
}

void announceAccessibleChanges(HWND window) {
    if (!accessibility.asked) return;
    const pictureSize size = pictureSizeOf(window);
    std::vector<accessibleItem> now = accessibleItems(size.W, size.H);
    for (size_t i = 0; i < now.size() && i < accessibility.announced.size(); ++i) {
        const accessibleItem& was = accessibility.announced[i];
        const LONG child = LONG(i) + 1;
        if (now[i].name != was.name) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
        if (now[i].value != was.value) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, child);
        if (now[i].available != was.available)
            NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, child);
    }
    accessibility.announced = std::move(now);
}
