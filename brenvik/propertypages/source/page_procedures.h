// The dialog procedures of the two property pages, as AddPages hands them to the sheet.
//
// The pages' own source installs its procedures when the module starts (a constant-initialised
// table, so the order of start-up does not matter); a test may install its own. A page whose
// procedure is not installed is not created.
#pragma once

#include "winuser.h"

struct PageProcedures {
    DLGPROC preference = nullptr;  // dialog 106, "Preference"
    DLGPROC connection = nullptr;  // dialog 107, "Connection"
};

// Installs the procedures; returns the ones installed before.
PageProcedures InstallPageProcedures(const PageProcedures& procedures);
PageProcedures InstalledPageProcedures();
