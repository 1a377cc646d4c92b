/*
 * Attaches an accessibility object to a window and answers its calls from the system's standard
 * client object. InstallAccessible first connects the object, then subclasses the window with a
 * counted reference as the subclass data. From then on the subclass procedure hands the object out
 * on WM_GETOBJECT and takes it down on WM_NCDESTROY. Disconnecting clears the window and the
 * standard object together, after which a client that still holds a reference gets
 * RPC_E_DISCONNECTED from the forwarding methods.
 */
#include "framework/accessible_proxy_win.h"

#include <commctrl.h>

namespace {

// The id of our subclass on a control (any value of our own).
constexpr UINT_PTR kAccessibleSubclassId = 0x4F41;

// `data` is the pointer InstallAccessible stored, kept alive by the reference taken there. It must
// not be used once WM_NCDESTROY has released it.
LRESULT CALLBACK AccessibleSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR data)
{
    auto* object = reinterpret_cast<AccessibleProxy*>(data);
    switch (message) {
    case WM_GETOBJECT:
        // lParam is a 32-bit object id, sign-extended or not by the sender.
        if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
            // wParam goes through unchanged because LresultFromObject needs the sender's value to
            // prepare the reference for it. The result must be returned as the answer to the
            // message.
            const LRESULT result = ::LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object));
            // A negative result is a failure code, so the message goes on to the default handling
            // instead of returning an error as if it were an object.
            if (result >= 0)
                return result;
        }
        break;
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(window, &AccessibleSubclassProc, id);
        // Clients in other processes hold proxies of the object: they learn
        // now that it is gone instead of calling into a dead window.
        ::CoDisconnectObject(static_cast<IAccessible*>(object), 0);
        // Clients in this process may still hold references, so the object can outlive the release
        // below. Disconnecting first makes it drop the window and the standard object whatever the
        // count is.
        object->Disconnect();
        object->Release();
        break;
    default:
        break;
    }
    // WM_NCDESTROY comes here too, so the rest of the subclass chain and the window's own
    // procedure still get their last message.
    return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

//---------------------------------------------------------------------------
// AccessibleProxy

HRESULT AccessibleProxy::Connect(HWND window)
{
    // The standard object goes into a local first, so a failed creation leaves both members as
    // they were.
    Microsoft::WRL::ComPtr<IAccessible> standard;
    const HRESULT hr = ::CreateStdAccessibleObject(window, OBJID_CLIENT, IID_PPV_ARGS(&standard));
    if (FAILED(hr))
        return hr;
    window_ = window;
    standard_ = std::move(standard);
    return S_OK;
}

// Also used to undo a failed installation and to retire a replaced object. Repeating it changes
// nothing.
void AccessibleProxy::Disconnect()
{
    window_ = nullptr;
    standard_.Reset();
}

// Copies the text into a new BSTR that the caller must free. Empty text gives S_FALSE with a null
// string, which tells the client that there is no such text and not that the call failed.
HRESULT AccessibleProxy::ReturnText(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    // The length is passed explicitly, so the copy does not stop at an embedded null character.
    BSTR copy = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!copy)
        return E_OUTOFMEMORY;
    *out = copy;
    return S_OK;
}

// A count of zero agrees with GetTypeInfo and the two methods after it, which return E_NOTIMPL:
// clients have to call through the IAccessible interface directly, not by name or dispatch id.
HRESULT AccessibleProxy::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT AccessibleProxy::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT AccessibleProxy::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT AccessibleProxy::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// After Disconnect the caller gets a null window along with the error, never a stale handle.
HRESULT AccessibleProxy::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = window_;
    return window_ ? S_OK : RPC_E_DISCONNECTED;
}

HRESULT AccessibleProxy::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

// Every forwarded call fails alike once the control is gone.
#define FORWARD_TO_STANDARD(call)      \
    do {                               \
        if (!standard_)                \
            return RPC_E_DISCONNECTED; \
        return standard_->call;        \
    } while (false)

// The macro returns on both of its paths, so the forwarding methods need no return of their own.
// When disconnected, they leave the output parameters unwritten.
HRESULT AccessibleProxy::get_accParent(IDispatch** parent)
{
    FORWARD_TO_STANDARD(get_accParent(parent));
}

HRESULT AccessibleProxy::get_accChildCount(long* count)
{
    FORWARD_TO_STANDARD(get_accChildCount(count));
}

HRESULT AccessibleProxy::get_accChild(VARIANT child, IDispatch** dispatch)
{
    FORWARD_TO_STANDARD(get_accChild(child, dispatch));
}

HRESULT AccessibleProxy::get_accName(VARIANT child, BSTR* name)
{
    FORWARD_TO_STANDARD(get_accName(child, name));
}

HRESULT AccessibleProxy::get_accValue(VARIANT child, BSTR* value)
{
    FORWARD_TO_STANDARD(get_accValue(child, value));
}

HRESULT AccessibleProxy::get_accDescription(VARIANT child, BSTR* description)
{
    FORWARD_TO_STANDARD(get_accDescription(child, description));
}

HRESULT AccessibleProxy::get_accRole(VARIANT child, VARIANT* role)
{
    FORWARD_TO_STANDARD(get_accRole(child, role));
}

HRESULT AccessibleProxy::get_accState(VARIANT child, VARIANT* state)
{
    FORWARD_TO_STANDARD(get_accState(child, state));
}

HRESULT AccessibleProxy::get_accHelp(VARIANT child, BSTR* help)
{
    FORWARD_TO_STANDARD(get_accHelp(child, help));
}

HRESULT AccessibleProxy::get_accHelpTopic(BSTR* file, VARIANT child, long* topic)
{
    FORWARD_TO_STANDARD(get_accHelpTopic(file, child, topic));
}

HRESULT AccessibleProxy::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    FORWARD_TO_STANDARD(get_accKeyboardShortcut(child, shortcut));
}

HRESULT AccessibleProxy::get_accFocus(VARIANT* child)
{
    FORWARD_TO_STANDARD(get_accFocus(child));
}

HRESULT AccessibleProxy::get_accSelection(VARIANT* children)
{
    FORWARD_TO_STANDARD(get_accSelection(children));
}

HRESULT AccessibleProxy::get_accDefaultAction(VARIANT child, BSTR* action)
{
    FORWARD_TO_STANDARD(get_accDefaultAction(child, action));
}

HRESULT AccessibleProxy::accSelect(long flags, VARIANT child)
{
    FORWARD_TO_STANDARD(accSelect(flags, child));
}

HRESULT AccessibleProxy::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    FORWARD_TO_STANDARD(accLocation(left, top, width, height, child));
}

HRESULT AccessibleProxy::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    FORWARD_TO_STANDARD(accNavigate(direction, start, end));
}

HRESULT AccessibleProxy::accHitTest(long x, long y, VARIANT* child)
{
    FORWARD_TO_STANDARD(accHitTest(x, y, child));
}

HRESULT AccessibleProxy::accDoDefaultAction(VARIANT child)
{
    FORWARD_TO_STANDARD(accDoDefaultAction(child));
}

// The setters forward like the getters: whether a name or value may be changed is for the standard
// object to decide.
HRESULT AccessibleProxy::put_accName(VARIANT child, BSTR name)
{
    FORWARD_TO_STANDARD(put_accName(child, name));
}

HRESULT AccessibleProxy::put_accValue(VARIANT child, BSTR value)
{
    FORWARD_TO_STANDARD(put_accValue(child, value));
}

#undef FORWARD_TO_STANDARD

//---------------------------------------------------------------------------
// Installation

bool InstallAccessible(HWND window, AccessibleProxy* object)
{
    // Connecting comes before subclassing, so the first WM_GETOBJECT that reaches the subclass
    // finds an object ready to answer.
    if (!window || !object || FAILED(object->Connect(window)))
        return false;
    DWORD_PTR previous = 0;
    // Read before SetWindowSubclass, which for the same procedure and id replaces the stored data;
    // afterwards the earlier object's pointer could no longer be found to release it.
    const bool hadOne = ::GetWindowSubclass(window, &AccessibleSubclassProc, kAccessibleSubclassId, &previous) != FALSE;
    object->AddRef();  // the subclass's reference, let go at WM_NCDESTROY
    if (!::SetWindowSubclass(window, &AccessibleSubclassProc, kAccessibleSubclassId,
                             reinterpret_cast<DWORD_PTR>(object))) {
        // No subclass holds the object now, so the reference just taken is given back and the
        // caller's own remains.
        object->Disconnect();
        object->Release();
        return false;
    }
    // The earlier object will not see WM_NCDESTROY any more, so it gets the same takedown here,
    // including release of the subclass's reference.
    if (hadOne) {
        auto* old = reinterpret_cast<AccessibleProxy*>(previous);
        ::CoDisconnectObject(static_cast<IAccessible*>(old), 0);
        old->Disconnect();
        old->Release();
    }
    return true;
}

// Removes the mnemonic marks from a control label: "&Open" gives "Open", and "Cut && &Paste" gives
// "Cut & Paste".
std::wstring LabelTextToName(const std::wstring& label)
{
    std::wstring name;
    name.reserve(label.size());
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == L'&') {
            if (i + 1 < label.size() && label[i + 1] == L'&')
                name += L'&';
            // Steps onto the character after the mark, which is consumed here. A doubled mark has
            // already added its one '&', so the test below adds only other characters. A lone '&'
            // at the end has nothing after it and is dropped.
            ++i;
            if (i < label.size() && label[i] != L'&')
                name += label[i];
            continue;
        }
        name += label[i];
    }
    return name;
}
