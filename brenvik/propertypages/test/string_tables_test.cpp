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

// A language without a table of its own takes the table of its primary language (its default
// sublanguage, else another one), and only a primary language without a table the neutral copy.
TEST_F(StringTables, ASublanguageFallsBackToItsPrimaryLanguageBeforeEnglish)
{
    struct Fallback {
        LANGID language;
        LANGID table;
    };
    const Fallback cases[] = {
        {0x0807, 1031},  // German (Switzerland): German
        {0x0C07, 1031},  // German (Austria): German
        {0x0C0C, 1036},  // French (Canada): French
        {0x0810, 1040},  // Italian (Switzerland): Italian
        {0x0813, 1043},  // Dutch (Belgium): Dutch
        {0x0814, 1044},  // Norwegian (Nynorsk): Norwegian (Bokmal)
        {0x081D, 1053},  // Swedish (Finland): Swedish
        {0x080A, 3082},  // Spanish (Mexico): the only Spanish table, not the default sublanguage
        {0x0809, 1033},  // English (United Kingdom): English
        {0x0819, 0},     // Russian (Moldova): no Russian table, the neutral copy
    };
    for (const Fallback& c : cases) {
        for (const EnglishText& e : kEnglish) {
            EXPECT_EQ(load(c.language, e.id), load(c.table, e.id))
                << "language 0x" << std::hex << c.language << ", id " << std::dec << e.id;
        }
    }
    EXPECT_EQ(load(0x0807, 5000), u"Verbindung");
}

}  // namespace
