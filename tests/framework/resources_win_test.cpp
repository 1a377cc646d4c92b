// Strings in the user-interface language: a string that the language's
// table lacks, or leaves empty, comes from English on its own, while the
// rest of its block stays in the language.
#include "framework/resources.h"

#include <gtest/gtest.h>

#include "tests/framework/test_ids.h"

namespace {

class StringLanguage : public ::testing::Test {
protected:
    void TearDown() override { SetResourceLanguage(kFallbackResourceLanguage); }
};

TEST_F(StringLanguage, AMissingStringComesFromEnglishAloneAndTheRestOfItsBlockStays)
{
    const struct {
        const char* name;
        LANGID language;
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {"English: its own text", 2057, IDS_TEST_IN_BOTH, L"In both"},
        {"English: a string only it has", 2057, IDS_TEST_ENGLISH_ONLY, L"Only in English"},
        {"English: not taken from another language", 2057, IDS_TEST_DANISH_ONLY, L""},
        {"German: its own text", 1031, IDS_TEST_IN_BOTH, L"In beiden"},
        {"German: the last of the block, its own", 1031, IDS_TEST_ALSO_IN_BOTH, L"Auch in beiden"},
        {"German: absent, from English", 1031, IDS_TEST_ENGLISH_ONLY, L"Only in English"},
        {"German: empty, from English", 1031, IDS_TEST_EMPTY_IN_GERMAN, L"Empty in German"},
        {"German: in neither German nor English", 1031, IDS_TEST_DANISH_ONLY, L""},
        {"Danish: the only string of its table", 1030, IDS_TEST_DANISH_ONLY, L"Kun dansk"},
        {"Danish: the others of the block from English", 1030, IDS_TEST_IN_BOTH, L"In both"},
        {"Swedish (no table in this block): English", 1053, IDS_TEST_ALSO_IN_BOTH, L"Also in both"},
    };
    // The rows of one language follow each other, so a fallback that
    // carried the next lookups of the block into English would show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetResourceLanguage(c.language);
        EXPECT_EQ(LoadResString(c.id), c.text);
    }
}

}  // namespace
