// ANSI conversion under the single-byte code page 1252 and the double-byte code page 932.
#include <gtest/gtest.h>

#include <string>

#include "codepage.h"
#include "last_error.h"

namespace {

class CodePage : public testing::Test {
protected:
    void TearDown() override { platform_test::set_ansi_code_page(1252); }

    static std::string to_ansi(const std::u16string& text, BOOL* used_default = nullptr)
    {
        const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, used_default);
        std::string out(static_cast<std::size_t>(size), '\0');
        EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                      out.data(), size, nullptr, used_default),
                  size);
        return out;
    }
    static std::u16string from_ansi(const std::string& bytes)
    {
        const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(),
                                             static_cast<int>(bytes.size()), nullptr, 0);
        std::u16string out(static_cast<std::size_t>(size), u'\0');
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                      out.data(), size),
                  size);
        return out;
    }
};

TEST_F(CodePage, WesternIsOneBytePerCharacter)
{
    EXPECT_EQ(GetACP(), 1252u);
    BOOL used_default = TRUE;
    EXPECT_EQ(to_ansi(u"Caf\u00E9 \u20AC\u0178", &used_default), "Caf\xE9 \x80\x9F");
    EXPECT_FALSE(used_default);
    EXPECT_EQ(from_ansi("Caf\xE9 \x80\x9F\x81"), u"Caf\u00E9 \u20AC\u0178\u0081");
}

TEST_F(CodePage, UnrepresentableCharactersBecomeTheDefaultCharacter)
{
    BOOL used_default = FALSE;
    EXPECT_EQ(to_ansi(u"a\u3042b\U0001F600", &used_default), "a?b?");
    EXPECT_TRUE(used_default);
    char out[4] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u3042", 1, out, 4, "*", &used_default), 1);
    EXPECT_EQ(out[0], '*');
}

TEST_F(CodePage, JapaneseTakesTwoBytesForKana)
{
    platform_test::set_ansi_code_page(932);
    EXPECT_EQ(GetACP(), 932u);
    BOOL used_default = TRUE;
    // hiragana a, katakana a, the katakana either side of the skipped trail byte 7F, half-width
    // katakana a, ideographic space
    const std::u16string text = u"p\u3042\u30A2\u30DF\u30E0\uFF71\u3000";
    const std::string bytes = "p\x82\xA0\x83\x41\x83\x7E\x83\x80\xB1\x81\x40";
    EXPECT_EQ(to_ansi(text, &used_default), bytes);
    EXPECT_FALSE(used_default);
    EXPECT_EQ(from_ansi(bytes), text);
    EXPECT_EQ(from_ansi("\x83\x7F"), u"\u30FB");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\x83\x7F", 2, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NO_UNICODE_TRANSLATION});
    EXPECT_EQ(to_ansi(u"\u00E9", &used_default), "?");
    EXPECT_TRUE(used_default);
}

TEST_F(CodePage, TerminatedInputAndShortOutput)
{
    platform_test::set_ansi_code_page(932);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u3042", -1, nullptr, 0, nullptr, nullptr), 4);
    char out[3] = {'x', 'x', 'x'};
    // "a" fits, the two bytes of the kana do not: whole characters only, then a failure.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u3042", -1, out, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
    EXPECT_EQ(std::string(out, 3), "axx");
    char16_t wide[2] = {u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x82\xA0z", -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
    EXPECT_EQ(std::u16string(wide, 2), u"\u3042z");
}

TEST_F(CodePage, RefusesBadArguments)
{
    char out[4];
    EXPECT_EQ(WideCharToMultiByte(437, 0, u"a", 1, out, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, nullptr, 1, out, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0x1, u"a", 1, out, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FLAGS});
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 4), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

}  // namespace
