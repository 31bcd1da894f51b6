/*
 * Defines one logging category; debug and info stay off unless logging rules enable them.
 */
#include "TransferLog.h"

Q_LOGGING_CATEGORY(lcTransfer, "ombrel.transfer", QtWarningMsg)
