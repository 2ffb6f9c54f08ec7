// The registrar: runs registry scripts that register and unregister a server's keys.
//
// Script syntax, one root block after another:
//     HKCR { [NoRemove|ForceRemove|Delete] <name> [= <value>] [{ <body> }] ... }
// where a body holds more keys and named values `val <name> = <value>`, a value is `s '<text>'`,
// `d '<number>'` (decimal or 0x hexadecimal) or `b '<hex bytes>'`, a name is a bare word or a
// quoted text, and a quote inside quotes is doubled. `{` and `}` stand alone; a word that only
// begins with a brace (a GUID) is a name. Roots: HKCR, HKLM, HKCU and their long names.
// Replacement variables (%NAME%, %% for one percent sign) are substituted after the script is
// split into tokens, into the token's text only, so a replacement never changes the structure.
//
// Registering creates every key (ForceRemove first deletes the key with its subtree, Delete
// only deletes) and sets the values; it stops at the first failure. Unregistering removes every
// ForceRemove key with its subtree, every plain key that has no subkeys left once its body was
// processed, and every named value of a NoRemove key; NoRemove keys stay. Keys that are already
// absent are no failure; the first real failure is returned after the rest was processed.
#pragma once

#include "wintypes.h"

struct RegistrarReplacement {
    LPCOLESTR name;  // without the percent signs
    LPCOLESTR value;
};

// S_OK, E_INVALIDARG for a script that does not parse or names an unknown variable, or the
// first registry failure as HRESULT_FROM_WIN32.
HRESULT RegistrarRunScript(LPCOLESTR script, BOOL do_register,
                           const RegistrarReplacement* replacements, std::size_t count);
// Runs the script of resource (type "REGISTRY", `id`) of the module; its bytes are UTF-8 text.
// A missing resource gives HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND).
HRESULT RegistrarRunResource(HINSTANCE module, UINT id, BOOL do_register,
                             const RegistrarReplacement* replacements, std::size_t count);
