// A second process for the clipboard test: writes the clipboard's CF_DIB
// block to the file named on its command line.
//
// Exit codes: 0 written, 2 no clipboard, 3 no CF_DIB, 4 cannot write.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    if (!::OpenClipboard(nullptr))
        return 2;
    int result = 3;
    if (HANDLE block = ::GetClipboardData(CF_DIB)) {
        const SIZE_T size = ::GlobalSize(block);
        const void* data = ::GlobalLock(block);
        result = 4;
        if (data) {
            if (FILE* file = std::fopen(argv[1], "wb")) {
                if (std::fwrite(data, 1, size, file) == size)
                    result = 0;
                std::fclose(file);
            }
            ::GlobalUnlock(block);
        }
    }
    ::CloseClipboard();
    return result;
}
