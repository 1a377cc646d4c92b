// The program's dialogs in every language: each language has its own
// template with the controls the code works with, a caption of its own, a
// label that moves the focus by an access key, and texts that fit their
// controls in the dialog's font.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/resources.h"
#include "resources/resource.h"

namespace {

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// A dialog made from the template in the current resource language, never
// shown; destroyed with the object.
class HiddenDialog {
public:
    explicit HiddenDialog(UINT id)
    {
        if (const void* bytes = FindResourceBytes(RT_DIALOG, id, nullptr))
            hwnd_ = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), static_cast<const DLGTEMPLATE*>(bytes),
                                                 nullptr, &QuietDialogProc, 0);
    }
    ~HiddenDialog()
    {
        if (hwnd_)
            ::DestroyWindow(hwnd_);
    }
    HiddenDialog(const HiddenDialog&) = delete;
    HiddenDialog& operator=(const HiddenDialog&) = delete;
    HWND Handle() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

std::wstring TextOf(HWND window)
{
    wchar_t text[512] = L"";
    ::GetWindowTextW(window, text, ARRAYSIZE(text));
    return text;
}

// The rectangle the text needs in the control's width, in the control's font.
RECT NeededRect(HWND control, const std::wstring& text, UINT format)
{
    RECT client{};
    ::GetClientRect(control, &client);
    RECT needed{0, 0, client.right, 0};
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    ::DrawTextW(dc, text.c_str(), -1, &needed, format | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return needed;
}

RECT RectInDialog(HWND dialog, HWND control)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

struct DialogCase {
    const char* name;
    UINT id;
    int label;                  // the label with the access key
    int list;                   // the control the access key reaches
    std::vector<int> wrapping;  // statics whose text may wrap
};

TEST(DialogTexts, EveryLanguageHasItsOwnDialogsWithTextsThatFit)
{
    const DialogCase dialogs[] = {
        {"video source", IDD_VIDEO_SOURCE, IDC_VIDEO_SOURCE_LABEL, IDC_VIDEO_SOURCE_LIST, {}},
        {"language", IDD_LANGUAGE, IDC_LANGUAGE_LABEL, IDC_LANGUAGE_LIST, {IDC_LANGUAGE_NOTE}},
    };
    for (const DialogCase& d : dialogs) {
        SCOPED_TRACE(d.name);
        SetResourceLanguage(kFallbackResourceLanguage);
        std::wstring englishCaption;
        {
            HiddenDialog english(d.id);
            ASSERT_NE(english.Handle(), nullptr);
            englishCaption = TextOf(english.Handle());
        }
        for (LANGID language : kResourceLanguages) {
            SCOPED_TRACE(language);
            SetResourceLanguage(language);
            HiddenDialog dialog(d.id);
            ASSERT_NE(dialog.Handle(), nullptr);
            HWND window = dialog.Handle();
            const std::wstring caption = TextOf(window);
            EXPECT_FALSE(caption.empty());
            if (language != kFallbackResourceLanguage) {
                EXPECT_NE(caption, englishCaption) << "a caption of its own";
            }

            RECT client{};
            ::GetClientRect(window, &client);
            for (int id : {d.label, d.list, IDOK, IDCANCEL}) {
                HWND control = ::GetDlgItem(window, id);
                ASSERT_NE(control, nullptr) << "control " << id;
                const RECT rect = RectInDialog(window, control);
                EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
                            rect.bottom <= client.bottom)
                    << "control " << id << " inside the dialog";
            }
            for (int id : {IDOK, IDCANCEL}) {
                HWND button = ::GetDlgItem(window, id);
                const RECT needed = NeededRect(button, TextOf(button), DT_SINGLELINE);
                RECT rect{};
                ::GetClientRect(button, &rect);
                EXPECT_LE(needed.right, rect.right) << "button " << id << " holds its text";
            }

            // The label names the list, and its access key reaches it: the
            // list follows it in the tab order.
            HWND label = ::GetDlgItem(window, d.label);
            HWND list = ::GetDlgItem(window, d.list);
            const std::wstring labelText = TextOf(label);
            EXPECT_NE(labelText.find(L'&'), std::wstring::npos) << "an access key";
            EXPECT_EQ(::GetWindow(label, GW_HWNDNEXT), list);
            const RECT labelNeeds = NeededRect(label, labelText, DT_SINGLELINE);
            RECT labelRect{};
            ::GetClientRect(label, &labelRect);
            EXPECT_LE(labelNeeds.right, labelRect.right) << "the label holds its text";
            EXPECT_LE(RectInDialog(window, label).right, RectInDialog(window, list).left) << "beside the list";

            for (int id : d.wrapping) {
                HWND note = ::GetDlgItem(window, id);
                ASSERT_NE(note, nullptr);
                RECT noteRect{};
                ::GetClientRect(note, &noteRect);
                EXPECT_LE(NeededRect(note, TextOf(note), DT_WORDBREAK).bottom, noteRect.bottom)
                    << "control " << id << " holds its text";
            }
        }
    }
    SetResourceLanguage(kFallbackResourceLanguage);
}

}  // namespace
