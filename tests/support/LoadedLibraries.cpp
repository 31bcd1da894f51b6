/*
 * Reopens each loaded library that has a name with RTLD_NODELETE, so that no later dlclose()
 * unmaps it.
 */
#include "LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace {

int keepMapped(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && *info->dlpi_name)
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void LoadedLibraries::keepMappedUntilExit()
{
    dl_iterate_phdr(keepMapped, nullptr);
}
