/*
 * Defines the device log category, whose debug and info messages stay off unless logging rules
 * enable them.
 */
#include "DeviceLog.h"

Q_LOGGING_CATEGORY(lcDevice, "ombrel.device", QtWarningMsg)
