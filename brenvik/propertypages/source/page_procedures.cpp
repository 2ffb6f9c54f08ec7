// The table of the pages' dialog procedures.
#include "page_procedures.h"

namespace {

constinit PageProcedures installed{};

}  // namespace

PageProcedures InstallPageProcedures(const PageProcedures& procedures)
{
    PageProcedures before = installed;
    installed = procedures;
    return before;
}

PageProcedures InstalledPageProcedures()
{
    return installed;
}
