// The IUnknown our COM objects get from their interface lists, and the
// scoped owners of clipboard and global memory.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "framework/com_object.h"
#include "framework/com_ptr_adopt.h"
#include "framework/dshow/com_object.h"
#include "framework/unique_handle.h"
#include "tests/framework/outer_unknown_win.h"

namespace {

using orvel::com::Chain;
using orvel::com::ComObject;
using orvel::com::Via;

//---------------------------------------------------------------------------
// Interfaces of the tests: ITestDerived derives from ITestBase.

MIDL_INTERFACE("8B0F5A1E-61C4-4C52-9E3A-2F6A1D7B0C11")
ITestBase : public IUnknown
{
    virtual int STDMETHODCALLTYPE Base() = 0;
};
MIDL_INTERFACE("8B0F5A1E-61C4-4C52-9E3A-2F6A1D7B0C12")
ITestDerived : public ITestBase
{
    virtual int STDMETHODCALLTYPE Derived() = 0;
};
MIDL_INTERFACE("8B0F5A1E-61C4-4C52-9E3A-2F6A1D7B0C13")
ITestOther : public IUnknown
{
    virtual int STDMETHODCALLTYPE Other() = 0;
};

}  // namespace

// Gives __uuidof its value for each interface. The numbers repeat the MIDL_INTERFACE strings above
// and must be changed together with them. The declarations sit between the two anonymous
// namespaces because the macro specialises a template at global scope.
__CRT_UUID_DECL(ITestBase, 0x8b0f5a1e, 0x61c4, 0x4c52, 0x9e, 0x3a, 0x2f, 0x6a, 0x1d, 0x7b, 0x0c, 0x11)
__CRT_UUID_DECL(ITestDerived, 0x8b0f5a1e, 0x61c4, 0x4c52, 0x9e, 0x3a, 0x2f, 0x6a, 0x1d, 0x7b, 0x0c, 0x12)
__CRT_UUID_DECL(ITestOther, 0x8b0f5a1e, 0x61c4, 0x4c52, 0x9e, 0x3a, 0x2f, 0x6a, 0x1d, 0x7b, 0x0c, 0x13)

namespace {

// ITestOther implemented apart from the object that lists it.
class COtherImpl : public ITestOther {
public:
    int STDMETHODCALLTYPE Other() override { return 3; }
};

// An object of its own that tells when it is destroyed.
class CTestObject final : public ComObject<Chain<ITestDerived, ITestBase>, Via<COtherImpl, ITestOther>> {
public:
    // Keeps a reference to the caller's flag, so the flag must outlive the object; the destructor
    // writes to it during the last Release.
    explicit CTestObject(bool& destroyed) : destroyed_(destroyed) {}
    ~CTestObject() override { destroyed_ = true; }

    int STDMETHODCALLTYPE Base() override { return 1; }
    int STDMETHODCALLTYPE Derived() override { return 2; }

private:
    bool& destroyed_;
};

// Reads the count without changing it: Release returns what is left after undoing the AddRef, so a
// count of 2 goes to 3 and comes back as 2. The caller must hold a live reference, or the Release
// here would destroy the object.
ULONG RefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

// What a query answered: nothing, or which of the object's interfaces.
enum class Answer { None, Derived, Other };

// Compares raw addresses, so the object must still be alive. ITestDerived and ITestOther are
// separate base subobjects with different addresses. ITestBase has no answer of its own, because
// by single inheritance it lies at the address of ITestDerived and is reported as Derived.
Answer Classify(void* answer, CTestObject* object)
{
    if (!answer)
        return Answer::None;
    if (answer == static_cast<ITestDerived*>(object))
        return Answer::Derived;
    if (answer == static_cast<ITestOther*>(object))
        return Answer::Other;
    ADD_FAILURE() << "an interface pointer that is none of the object's";
    return Answer::None;
}

//---------------------------------------------------------------------------
// ComObject

TEST(ComObject, QueryInterfaceAnswersItsListAndIUnknownWithTheFirstEntry)
{
    bool destroyed = false;
    auto* object = new CTestObject(destroyed);

    struct Case {
        const char* name;
        const IID* iid;
        Answer answer;
    };
    const Case cases[] = {
        {"IUnknown", &__uuidof(IUnknown), Answer::Derived},
        {"ITestDerived", &__uuidof(ITestDerived), Answer::Derived},
        {"ITestBase, through the chain", &__uuidof(ITestBase), Answer::Derived},
        {"ITestOther, through its implementation", &__uuidof(ITestOther), Answer::Other},
        {"IPersist", &IID_IPersist, Answer::None},
        {"IClassFactory", &IID_IClassFactory, Answer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked through each of its interfaces, the object answers alike.
        IUnknown* askedThrough[] = {static_cast<ITestDerived*>(object), static_cast<ITestOther*>(object)};
        for (IUnknown* asked : askedThrough) {
            // Starts as a non-null marker, so a failed query passes only if it stores null itself.
            // Left untouched, the value 1 would reach Classify and be reported as a pointer that
            // is none of the object's.
            void* answer = reinterpret_cast<void*>(1);
            const HRESULT hr = asked->QueryInterface(*c.iid, &answer);
            EXPECT_EQ(c.answer == Answer::None ? E_NOINTERFACE : S_OK, hr);
            EXPECT_EQ(c.answer, Classify(answer, object));
            // Each successful query added a reference. Giving it back here is what lets the count
            // be 1 again after all cases.
            if (answer)
                static_cast<IUnknown*>(answer)->Release();
        }
    }
    EXPECT_EQ(E_POINTER, object->QueryInterface(__uuidof(ITestBase), nullptr));

    ITestOther* other = nullptr;
    ASSERT_EQ(S_OK, object->QueryInterface(__uuidof(ITestOther), reinterpret_cast<void**>(&other)));
    EXPECT_EQ(3, other->Other());
    other->Release();
    EXPECT_EQ(1u, RefCount(static_cast<ITestDerived*>(object))) << "every answer's reference was given back";
    EXPECT_EQ(0u, object->Release());
    EXPECT_TRUE(destroyed);
}

TEST(ComObject, TheCreatorHoldsTheFirstReferenceAndTheLastReleaseDeletes)
{
    bool destroyed = false;
    auto* object = new CTestObject(destroyed);
    EXPECT_EQ(1u, RefCount(static_cast<ITestDerived*>(object)));

    // One count for all interfaces.
    ITestOther* other = nullptr;
    // The count is followed through both interfaces: the query makes it 2, AddRef 3, the two
    // Releases 2 and 1, and the creator's own Release 0. Separate counts per interface would show
    // other numbers.
    ASSERT_EQ(S_OK, object->QueryInterface(__uuidof(ITestOther), reinterpret_cast<void**>(&other)));
    EXPECT_EQ(2u, RefCount(static_cast<ITestDerived*>(object)));
    EXPECT_EQ(3u, other->AddRef());
    EXPECT_EQ(2u, other->Release());
    EXPECT_EQ(1u, other->Release());
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(0u, object->Release());
    EXPECT_TRUE(destroyed);
}

TEST(ComObject, AComPtrThatAdoptsTheCreatorsReferenceIsItsOnlyOwner)
{
    // What a creation call returns (here `new`) is adopted as it is; the
    // ComPtr's release is then the last one.
    bool destroyed = false;
    {
        Microsoft::WRL::ComPtr<ITestDerived> owner;
        // Adopt takes over the reference that came with `new` and adds none. A plain assignment to
        // the ComPtr would add one, leaving a count of 2 and an object that outlives its owner.
        orvel::com::Adopt(owner, static_cast<ITestDerived*>(new CTestObject(destroyed)));
        EXPECT_EQ(1u, RefCount(owner.Get()));
        bool replacedDestroyed = false;
        Microsoft::WRL::ComPtr<ITestDerived> replaced;
        orvel::com::Adopt(replaced, static_cast<ITestDerived*>(new CTestObject(replacedDestroyed)));
        // Adopting null is the way to empty the pointer: the held object loses its only reference
        // and is destroyed at once, before the scope ends.
        orvel::com::Adopt(replaced, static_cast<ITestDerived*>(nullptr));
        EXPECT_TRUE(replacedDestroyed) << "adopting another releases what was held";
        EXPECT_FALSE(replaced);
    }
    EXPECT_TRUE(destroyed);
}

//---------------------------------------------------------------------------
// WithInterfaces: an aggregatable object of the DirectShow base

using orvel::dshow::HandOutCreated;

// Stands alone when `outer` is null and is part of `outer` otherwise. The flag is optional here,
// unlike in CTestObject; when given, it must outlive the object, since the destructor writes
// through the pointer.
class CTestAggregatable final
    : public orvel::dshow::WithInterfaces<orvel::dshow::CUnknown, Chain<ITestDerived, ITestBase>> {
public:
    CTestAggregatable(IUnknown* outer, bool* destroyed = nullptr) : WithInterfaces(outer), destroyed_(destroyed) {}
    ~CTestAggregatable() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }

    int STDMETHODCALLTYPE Base() override { return 1; }
    int STDMETHODCALLTYPE Derived() override { return 2; }

private:
    bool* destroyed_;
};

TEST(WithInterfaces, AloneTheCreatorHoldsTheFirstReferenceAndTheLastReleaseDeletes)
{
    bool destroyed = false;
    auto* object = new CTestAggregatable(nullptr, &destroyed);
    EXPECT_EQ(1u, RefCount(static_cast<ITestDerived*>(object)));
    // The answer covers the whole module, not this object, so the check after the release holds
    // only if no earlier test left an object of this base alive.
    EXPECT_FALSE(orvel::dshow::ModuleCanUnload()) << "a live object keeps the module";
    EXPECT_EQ(0u, static_cast<ITestDerived*>(object)->Release());
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(orvel::dshow::ModuleCanUnload());
}

TEST(WithInterfaces, HandingOutACreatedObjectLeavesItsOnlyReferenceWithTheAnswer)
{
    struct Case {
        const char* name;
        bool created;
        const IID* iid;
        bool withOut;
        HRESULT result;
    };
    // HandOutCreated takes over the creator's reference in every case. On success the answer
    // carries it; with E_NOINTERFACE or E_POINTER the new object is destroyed before the call
    // returns. A null object, as after a failed allocation, gives E_OUTOFMEMORY and still clears
    // the answer.
    const Case cases[] = {
        {"an interface of its list", true, &__uuidof(ITestBase), true, S_OK},
        {"its inner unknown", true, &IID_IUnknown, true, S_OK},
        {"an interface it lacks", true, &IID_IPersist, true, E_NOINTERFACE},
        {"no place for the answer", true, &__uuidof(ITestBase), false, E_POINTER},
        {"no object: allocation failed", false, &__uuidof(ITestBase), true, E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        void* answer = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.result, HandOutCreated(c.created ? new CTestAggregatable(nullptr, &destroyed) : nullptr, *c.iid,
                                           c.withOut ? &answer : nullptr));
        if (c.result == S_OK) {
            ASSERT_NE(nullptr, answer);
            auto* unknown = static_cast<IUnknown*>(answer);
            EXPECT_EQ(1u, RefCount(unknown));
            EXPECT_FALSE(destroyed);
            EXPECT_EQ(0u, unknown->Release());
        } else if (c.withOut) {
            EXPECT_EQ(nullptr, answer);
        }
        // On success the Release above destroyed the object, on failure HandOutCreated did, so the
        // flag is set whenever an object was created. In the case without an object nothing can
        // set it, and both sides are false.
        EXPECT_EQ(c.created, destroyed) << "the object lives through the answer alone";
        EXPECT_TRUE(orvel::dshow::ModuleCanUnload());
    }
}

TEST(WithInterfaces, AloneEveryInterfaceCountsOnTheObject)
{
    auto* object = new CTestAggregatable(nullptr);
    ITestBase* base = nullptr;
    ASSERT_EQ(S_OK, HandOutCreated(object, __uuidof(ITestBase), reinterpret_cast<void**>(&base)));
    EXPECT_FALSE(orvel::dshow::ModuleCanUnload()) << "a live object keeps the module";
    EXPECT_EQ(1u, RefCount(base));
    // `object` may still be used for this comparison because `base` now holds the reference that
    // keeps it alive.
    EXPECT_EQ(static_cast<ITestBase*>(static_cast<ITestDerived*>(object)), base);

    IUnknown* identity = nullptr;
    ASSERT_EQ(S_OK, base->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    ITestDerived* derived = nullptr;
    EXPECT_EQ(S_OK, identity->QueryInterface(__uuidof(ITestDerived), reinterpret_cast<void**>(&derived)));
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, identity->QueryInterface(IID_IPersist, &none));
    EXPECT_EQ(nullptr, none);
    // One reference each for `base`, `identity` and `derived`; the refused IPersist query added
    // none.
    EXPECT_EQ(3u, RefCount(base));
    derived->Release();
    identity->Release();
    EXPECT_EQ(0u, base->Release());
    EXPECT_TRUE(orvel::dshow::ModuleCanUnload());
}

TEST(WithInterfaces, AggregatedTheInterfacesCountOnTheOuterObjectAndShowItsIdentity)
{
    OuterUnknown outer;
    // An aggregated object must be asked for IUnknown at creation. The pointer it gives back is
    // the inner unknown, which counts on the object itself and is the outer object's means of
    // reaching and releasing it.
    ASSERT_EQ(S_OK,
              HandOutCreated(new CTestAggregatable(&outer), IID_IUnknown, reinterpret_cast<void**>(&outer.inner)));
    EXPECT_EQ(1u, outer.refs) << "the inner unknown counts on the object itself";
    EXPECT_EQ(1u, RefCount(outer.inner)) << "the outer object holds the only reference";

    ITestBase* base = nullptr;
    // The query goes to the outer object, and the interface it returns counts there: outer.refs
    // rises from 1 to 2. Asked for IUnknown, that interface must lead back to the outer object,
    // never to the inner unknown, or the aggregate would show two identities.
    ASSERT_EQ(S_OK, outer.QueryInterface(__uuidof(ITestBase), reinterpret_cast<void**>(&base)));
    EXPECT_EQ(2u, outer.refs);
    IUnknown* identity = nullptr;
    ASSERT_EQ(S_OK, base->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    EXPECT_EQ(static_cast<IUnknown*>(&outer), identity);
    identity->Release();
    base->Release();
    EXPECT_EQ(1u, outer.refs);
    EXPECT_EQ(0u, outer.inner->Release());
}

//---------------------------------------------------------------------------
// Clipboard and global memory

TEST(ScopedOwners, AGlobalBlockIsLockedForItsScopeOnly)
{
    // The block has to be moveable: a fixed block has no lock count, and GlobalFlags would report
    // 0 even inside the lock's scope.
    UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE, 16));
    ASSERT_TRUE(block);
    {
        GlobalLockScope lock(block.Get());
        ASSERT_TRUE(lock);
        std::memset(lock.Data(), 0xA5, 16);
        EXPECT_EQ(1u, ::GlobalFlags(block.Get()) & GMEM_LOCKCOUNT);
    }
    EXPECT_EQ(0u, ::GlobalFlags(block.Get()) & GMEM_LOCKCOUNT);
    // A null block gives a scope that tests false, so a caller can check the lock alone instead of
    // the handle and the lock.
    GlobalLockScope empty(nullptr);
    EXPECT_FALSE(empty);
}

TEST(ScopedOwners, TheClipboardIsOpenForItsScopeOnly)
{
    // A message-only window is enough to open the clipboard with. It must be a real window:
    // GetOpenClipboardWindow answers null for a clipboard opened without one, and an open
    // clipboard would then look like a closed one.
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    {
        ClipboardScope clipboard(window);
        ASSERT_TRUE(clipboard);
        EXPECT_EQ(window, ::GetOpenClipboardWindow());
    }
    EXPECT_EQ(nullptr, ::GetOpenClipboardWindow());
    ::DestroyWindow(window);
}

}  // namespace
