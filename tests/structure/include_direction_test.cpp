// The folders of the program depend on each other in one direction only:
// the portable base, then the framework, then the subsystems, then the
// application. A file may include headers of its own folder and of the
// folders before it in kLayerOrder, nothing later. And a file the native
// build compiles (with the headers it reaches) includes no Windows header.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Lowest first. framework/dshow is part of framework; resources holds only
// ids and scripts, which the framework must not take (its callers pass them).
const char* const kLayerOrder[] = {
    "common",      // portable base: OpResult, the video vocabulary, the picture geometry
    "keyhook",     // the global keyboard hook library and its keystroke matching
    "bridge",      // the magnifier bridge library and what it sends
    "framework",   // our application framework and the DirectShow base layer
    "resources",   // resource ids and scripts of the program
    "filter",      // the video filter library and its pixel transforms
    "magnifier",   // screen-magnifier integration
    "video",       // the capture graph and its rebuild control
    "camera",      // camera device control and the camera commands
    "hotkeys",     // the command catalogue, accelerator tables, shortcut editor
    "sim",         // stand-ins for the devices outside the program
    "tools",       // small programs the run and test commands use
    "mainwindow",  // the frame and the view, hosts of the subsystems' handlers
    "app",         // the application object
};

// Folders that hold no production code.
const char* const kOtherFolders[] = {"tests", "bench", "scripts", "cmake", "build", ".git", ".ci"};

const fs::path kRoot = ORVEL_SOURCE_DIR;

struct Include {
    std::string target;  // as written between the quotes or brackets
    bool angled = false;
    int line = 0;
};

bool IsSourceFile(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".rc" || ext == ".in";
}

std::string Relative(const fs::path& path)
{
    return fs::relative(path, kRoot).generic_string();
}

std::string TopFolder(const std::string& relative)
{
    return relative.substr(0, relative.find('/'));
}

std::vector<Include> ReadIncludes(const fs::path& file)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (std::regex_search(text, m, directive))
            includes.push_back({m[2].str(), m[1].str() == "<", line});
    }
    return includes;
}

// The file a quoted include names: from the source root as the program
// writes them, else beside the including file; empty for a generated file.
std::string Resolve(const fs::path& from, const Include& include)
{
    if (include.angled)
        return {};
    if (fs::is_regular_file(kRoot / include.target))
        return fs::path(include.target).lexically_normal().generic_string();
    const fs::path beside = from.parent_path() / include.target;
    if (fs::is_regular_file(beside))
        return Relative(fs::weakly_canonical(beside));
    return {};
}

int LayerOf(const std::string& folder)
{
    const auto* end = std::end(kLayerOrder);
    const auto* found = std::find(std::begin(kLayerOrder), end, folder);
    return found == end ? -1 : static_cast<int>(found - std::begin(kLayerOrder));
}

bool IsOtherFolder(const std::string& folder)
{
    return std::find(std::begin(kOtherFolders), std::end(kOtherFolders), folder) != std::end(kOtherFolders);
}

// Every production source file, by its path from the root.
std::vector<std::string> ProductionFiles()
{
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = Relative(it->path());
        if (it->is_directory() && IsOtherFolder(relative)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsSourceFile(it->path()) && relative.find('/') != std::string::npos)
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool IsWindowsHeader(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::set<std::string> kHeaders = {
        "amvideo.h",  "combaseapi.h", "commctrl.h", "commdlg.h", "control.h",  "d3d9.h",     "dshow.h",
        "dvdmedia.h", "dxerr9.h",     "evcode.h",   "gdiplus.h", "mmsystem.h", "objbase.h",  "ole2.h",
        "oleauto.h",  "shellapi.h",   "shlobj.h",   "strmif.h",  "strsafe.h",  "tchar.h",    "unknwn.h",
        "uuids.h",    "vfwmsgs.h",    "vmr9.h",     "ks.h",      "ksmedia.h",  "initguid.h", "guiddef.h",
    };
    return kHeaders.count(name) != 0 || name.rfind("win", 0) == 0 || name.rfind("wrl/", 0) == 0 ||
           name.rfind("wil/", 0) == 0 || name.rfind("afx", 0) == 0 || name.rfind("atl", 0) == 0;
}

// The sources the native build compiles, from its compile commands.
std::set<std::string> NativeSources()
{
    std::ifstream in(ORVEL_COMPILE_COMMANDS);
    EXPECT_TRUE(in) << "no compile commands at " << ORVEL_COMPILE_COMMANDS << " (the native preset exports them)";
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    static const std::regex fileEntry(R"re("file"\s*:\s*"([^"]+)")re");
    std::set<std::string> sources;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), fileEntry); it != std::sregex_iterator(); ++it) {
        const fs::path path = fs::weakly_canonical((*it)[1].str());
        const std::string relative = Relative(path);
        if (relative.rfind("..", 0) != 0 && !IsOtherFolder(TopFolder(relative)))
            sources.insert(relative);
    }
    return sources;
}

TEST(IncludeDirection, EveryProductionFolderHasItsPlaceInTheOrder)
{
    std::set<std::string> folders;
    for (const std::string& file : ProductionFiles())
        folders.insert(TopFolder(file));
    for (const std::string& folder : folders)
        EXPECT_GE(LayerOf(folder), 0) << folder << "/ holds sources but has no place in kLayerOrder";
}

TEST(IncludeDirection, IncludesRunFromLaterFoldersToEarlierOnes)
{
    for (const std::string& file : ProductionFiles()) {
        const std::string folder = TopFolder(file);
        const int layer = LayerOf(folder);
        if (layer < 0)
            continue;  // reported by the test above
        for (const Include& include : ReadIncludes(kRoot / file)) {
            const std::string target = Resolve(kRoot / file, include);
            if (target.empty())
                continue;
            const std::string targetFolder = TopFolder(target);
            if (targetFolder == folder || (LayerOf(targetFolder) >= 0 && LayerOf(targetFolder) < layer))
                continue;
            ADD_FAILURE() << file << ":" << include.line << " includes \"" << include.target << "\": " << folder
                          << "/ comes before " << targetFolder << "/ in the layer order";
        }
    }
}

TEST(IncludeDirection, NativelyBuiltFilesIncludeNoWindowsHeader)
{
    const std::set<std::string> sources = NativeSources();
    ASSERT_FALSE(sources.empty()) << "the native build compiles no production file?";

    // The sources and every header they reach through quoted includes.
    std::set<std::string> reached(sources.begin(), sources.end());
    std::vector<std::string> pending(sources.begin(), sources.end());
    while (!pending.empty()) {
        const std::string file = pending.back();
        pending.pop_back();
        for (const Include& include : ReadIncludes(kRoot / file)) {
            const std::string target = Resolve(kRoot / file, include);
            if (!target.empty() && !IsOtherFolder(TopFolder(target)) && reached.insert(target).second)
                pending.push_back(target);
        }
    }

    for (const std::string& file : reached) {
        EXPECT_EQ(fs::path(file).stem().string().find("_win"), std::string::npos)
            << file << " is built natively but named as Windows-only";
        for (const Include& include : ReadIncludes(kRoot / file))
            if (include.angled && IsWindowsHeader(include.target))
                ADD_FAILURE() << file << ":" << include.line << " includes <" << include.target
                              << ">, but the native build compiles it";
    }
}

}  // namespace
