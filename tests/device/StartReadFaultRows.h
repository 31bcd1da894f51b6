#pragma once

// The rows of a characterisation's reads that decide at its start: the
// completion record (whether the run is asked for again) and, on the repeat
// path, the firmware version (whether it is out of date). Each read gets one
// reply wrong at one occurrence, of every kind of the simulator's reply
// faults (OmbrelSim_FaultReply) that changes its reply there. Columns: held
// (the completion record the instrument holds), pattern, kind, occurrence,
// text (the fault's reply).

#include <QtTest>

#include <initializer_list>

namespace StartReadFaultRows {

struct Read
{
    const char* name;
    int held;
    const char* pattern;
    int occurrence;
    const char* wrong;   // the wrong answer: a value of the slot
    const char* changed; // the true reply's number changed; none for a version
};

inline void add(std::initializer_list<Read> reads)
{
    QTest::addColumn<int>("held");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QByteArray>("text");

    struct Kind
    {
        const char* name;
        int kind;
    };
    const Kind kinds[] = {{"garbled", 0},  {"lost", 1},          {"stale", 2},           {"cut short", 3},
                          {"refused", 7},  {"wrong answer", 8}, {"value changed", 20}, {"earlier reply", 21}};
    for (const Read& read : reads) {
        for (const Kind& kind : kinds) {
            if (kind.kind == 20 && !read.changed)
                continue;
            // The first occurrence's earlier reply is its own; a second
            // read's stale or earlier reply is the first's, alike.
            if ((kind.kind == 21 && read.occurrence == 1)
                || ((kind.kind == 2 || kind.kind == 21) && read.occurrence == 2))
                continue;
            const QByteArray text = kind.kind == 8    ? QByteArray(read.wrong)
                                    : kind.kind == 20 ? QByteArray(read.changed)
                                                      : QByteArray();
            QTest::addRow("%s, %s", read.name, kind.name)
                << read.held << QByteArray(read.pattern) << kind.kind << read.occurrence << text;
        }
    }
}

} // namespace StartReadFaultRows
