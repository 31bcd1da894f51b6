/*
 * Makes one link and gives it to both page makers and the import command, with a shared reference
 * kept in extensions.held.
 */
#include "ProfilesExtensions.h"

#include "AppExtensions.h"
#include "ProfileEditorLink.h"
#include "UserProfilesForm.h"

void installProfiles(AppExtensions& extensions)
{
    auto link = std::make_shared<ProfileEditorLink>();
    extensions.held.push_back(link);
    extensions.localUserProfiles = UserProfilesForm::pageMaker(link);
    extensions.deviceUserProfiles = UserProfilesForm::pageMaker(link);
    extensions.importTools = UserProfilesForm::importToolsCommand(link);
}
