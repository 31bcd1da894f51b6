/*
 * Stores a maker rather than a page, so nothing is built until it is called.
 */
#include "DeviceExtensions.h"

#include "AppExtensions.h"
#include "DeviceProfileDetail.h"

void installDevice(AppExtensions& extensions)
{
    extensions.deviceSettings = DeviceProfileDetail::pageMaker();
}
