// The table of the pages' dialog procedures.
#include "page_procedures.h"

namespace {

constinit PageProcedures installed{};

}  // namespace

PageProcedures install_page_procedures(const PageProcedures& procedures)
{
    PageProcedures before = installed;
    installed = procedures;
    return before;
}

PageProcedures installed_page_procedures()
{
    return installed;
}
