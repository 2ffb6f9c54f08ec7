// The module's string tables: the English texts, every id of the English table in each of the
// ten tables and the language-neutral copy, and which texts each language translates.
#include <gtest/gtest.h>

#include <string>

#include "loaded_server.h"
#include "module.h"
#include "platform_test.h"

namespace {

struct EnglishText {
    UINT id;
    const char16_t* text;
};

const EnglishText kEnglish[] = {
    {3000, u"Preference"},
    {3001, u"sRGB conversion"},
    {3002, u"Edge Erase"},
    {4000, u"Unexpected error occurred."},
    {5000, u"Connection"},
    {5001, u"If a password has been set for the scanner, you need to enter the password before "
           u"scan jobs can be run."},
    {5002, u"Password for Scanner:"},
    {5003, u"IP Address or Hostname:"},
};

const LANGID kLanguages[] = {1030, 1031, 1033, 1036, 1040, 1041, 1043, 1044, 1053, 3082};

class StringTables : public ServerFixture {
protected:
    std::u16string load(LANGID language, UINT id)
    {
        platform_test::set_user_language(language);
        char16_t text[264] = {};
        LoadStringW(server().module(), id, text, 264);
        return text;
    }
};

TEST_F(StringTables, TheNeutralAndEnglishTablesHoldTheEnglishTexts)
{
    for (LANGID language : {LANGID{0}, LANGID{1033}, LANGID{1049}}) {
        for (const EnglishText& e : kEnglish) {
            EXPECT_EQ(load(language, e.id), e.text) << "language " << language << ", id " << e.id;
        }
    }
}

TEST_F(StringTables, EveryTableHasEveryIdAndTranslatesItsTexts)
{
    for (LANGID language : kLanguages) {
        for (const EnglishText& e : kEnglish) {
            const std::u16string text = load(language, e.id);
            EXPECT_FALSE(text.empty()) << "language " << language << ", id " << e.id;
            const bool japanese = language == 1041;
            bool translated = false;
            if (e.id == 5001 || e.id == 5002) {
                translated = true;
            } else if (e.id == 5000 || e.id == 5003) {
                translated = !japanese;
            } else {
                translated = japanese;
            }
            if (language == 1033) {
                translated = false;
            }
            EXPECT_EQ(text != e.text, translated) << "language " << language << ", id " << e.id;
        }
    }
}

}  // namespace
