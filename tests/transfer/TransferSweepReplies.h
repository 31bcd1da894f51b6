#pragma once

#include "OmbrelDriver.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include <cstdint>

namespace TransferSweepReplies {

// The replies of the run without faults, recorded at the driver's entry
// points: a plain binary frame's reply without its status word and code.
struct Recorder
{
    OmbrelExecuteFn execute = nullptr;
    OmbrelExecuteBinaryFn executeBinary = nullptr;
    QList<QPair<QString, QByteArray>>* replies = nullptr;
    QVector<bool>* framed = nullptr;
};
Recorder& recorder();
const char* recordingExecute(const char* line);
int64_t recordingExecuteBinary(const char* frame, int64_t length, int64_t wait, char* reply, int capacity);

} // namespace TransferSweepReplies
