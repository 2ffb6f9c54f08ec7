// Saving and loading the enciphered scanner password (see password.h).
#include "password.h"

#include "blowfish.h"
#include "codepage.h"
#include "debug_output.h"
#include "heapapi.h"
#include "password_key.h"

#include <string>

namespace brenvik {
namespace {

constexpr char kPasswordTrace[] = "[UI] ERROR: RegQueryValueEx/RegSetValueEx #2\n";
constexpr DWORD kStoredBytesMax = 260;
// The longest stored form LoadPassword reads back: whole blocks within its buffer.
constexpr unsigned long long kReadableBytesMax = kStoredBytesMax / 8 * 8;

bool SetUpCipher(BlowfishContext& cipher, const char* key_text)
{
    PasswordKey key;
    const bool ok = ParsePasswordKey(key_text, key) && cipher.SetKey(key.bytes, key.length);
    WipeBytes(&key, sizeof key);
    return ok;
}

// A zeroed heap block that is wiped before it is freed.
class WipedBlock {
public:
    explicit WipedBlock(SIZE_T bytes)
        : bytes_(bytes),
          data_(static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes)))
    {
    }
    ~WipedBlock()
    {
        if (data_ != nullptr) {
            WipeBytes(data_, bytes_);
            HeapFree(GetProcessHeap(), 0, data_);
        }
    }
    WipedBlock(const WipedBlock&) = delete;
    WipedBlock& operator=(const WipedBlock&) = delete;
    BYTE* get() const { return data_; }

private:
    SIZE_T bytes_;
    BYTE* data_;
};

// Bytes of the password in the ANSI code page; -1 when the code page cannot represent it.
long long AnsiBytes(LPCWSTR password, std::size_t units)
{
    if (units == 0) {
        return 0;
    }
    if (units > 0x7FFFFFFF) {
        return -1;
    }
    BOOL used_default = FALSE;
    const int bytes =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, password, static_cast<int>(units),
                            nullptr, 0, nullptr, &used_default);
    return bytes <= 0 || used_default ? -1 : bytes;
}

}  // namespace

HRESULT SavePassword(LPCWSTR password, HKEY settings)
{
    return SavePassword(password, settings, ConfiguredPasswordKeyText());
}

HRESULT SavePassword(LPCWSTR password, HKEY settings, const char* key_text)
{
    if (password == nullptr) {
        return E_FAIL;
    }
    const std::size_t units = std::char_traits<char16_t>::length(password);
    const long long ansi_bytes = AnsiBytes(password, units);
    // The stored length: the converted bytes rounded up to whole blocks (for a single-byte code
    // page the same as the characters rounded up).
    const unsigned long long stored = (static_cast<unsigned long long>(ansi_bytes) + 7) / 8 * 8;
    // A password LoadPassword could not read back is refused before anything is written.
    if (ansi_bytes < 0 || stored > kReadableBytesMax) {
        return E_FAIL;
    }
    BlowfishContext cipher;
    if (!SetUpCipher(cipher, key_text)) {
        return E_FAIL;
    }
    WipedBlock plain(stored + 1);
    WipedBlock enciphered(stored + 1);
    if (plain.get() == nullptr || enciphered.get() == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (units > 0 &&
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, password, static_cast<int>(units),
                            reinterpret_cast<LPSTR>(plain.get()), static_cast<int>(stored), nullptr,
                            nullptr) != ansi_bytes) {
        return E_FAIL;
    }
    cipher.Encipher(plain.get(), stored, enciphered.get(), stored + 1);
    if (RegSetValueExW(settings, u"Password", 0, REG_BINARY, enciphered.get(),
                       static_cast<DWORD>(stored)) != ERROR_SUCCESS) {
        OutputDebugStringA(kPasswordTrace);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT LoadPassword(LPWSTR password, HKEY settings)
{
    return LoadPassword(password, settings, ConfiguredPasswordKeyText());
}

HRESULT LoadPassword(LPWSTR password, HKEY settings, const char* key_text)
{
    if (password == nullptr) {
        return E_FAIL;
    }
    BYTE stored[kStoredBytesMax] = {};
    DWORD size = sizeof stored;
    if (RegQueryValueExW(settings, u"Password", nullptr, nullptr, stored, &size) != ERROR_SUCCESS) {
        OutputDebugStringA(kPasswordTrace);
        return E_FAIL;
    }
    if (size == 0 || size % 8 != 0 || size > sizeof stored) {
        return S_OK;
    }
    BlowfishContext cipher;
    if (!SetUpCipher(cipher, key_text)) {
        return E_FAIL;
    }
    // Room for a terminating zero after the longest text.
    BYTE plain[kStoredBytesMax + 9] = {};
    cipher.Decipher(stored, size, plain);
    const int bytes =
        static_cast<int>(std::char_traits<char>::length(reinterpret_cast<char*>(plain)));
    if (bytes > 0) {
        MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(plain), bytes, password,
                            static_cast<int>(kPasswordTextChars - 1));
    }
    WipeBytes(plain, sizeof plain);
    return S_OK;
}

}  // namespace brenvik
