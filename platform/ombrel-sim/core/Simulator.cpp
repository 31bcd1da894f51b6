/*
 * Runs the one simulated instrument: its state, jobs, connection, injected faults and command log.
 * A text or binary command is logged, matched with a reply fault, and then carried out, or only
 * tried on a copy when the fault withholds it. The fault next shapes the reply, and finishCommand
 * ends the command by dropping the connection where required and saving. Of the methods here only
 * the destructor takes m_mutex; the others change the shared state without locking it themselves.
 */
#include "Simulator.h"

#include "EventLogState.h"
#include "MeasurementState.h"
#include "PendingFirmware.h"
#include "ReplyDelay.h"
#include "ServiceCipher.h"
#include "ServiceKey.h"
#include "SystemState.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <optional>

namespace OmbrelSim {

namespace {

// An unforced save waits until this long after the last attempt.
constexpr qint64 SaveInterval = 1000; // ms
// Bounds the cipher text of a frame and the text of its reply. It must stay a multiple of 16,
// since replies are cut to it and then padded to whole blocks.
constexpr int MaximumServiceFrame = 2048;

// "WORD 0x00 value" for an answer, "WORD 0xNN text" for a refusal.
QByteArray statusReply(const QString& line, const Reply& reply)
{
    // A refusal of "meas get x" with NotFound gives "MEAS 0x04 Item not found". Between the word
    // and the text stand exactly six characters, which the Numbers fault counts on to skip the
    // head.
    QByteArray text = Request::firstWordOf(line).toLatin1();
    text += " 0x";
    text += QByteArray::number(static_cast<int>(reply.code()), 16).rightJustified(2, '0');
    text += ' ';
    text += reply.isError() ? reply.message().toUtf8() : reply.data();
    return text;
}

// The text of a received frame: its bytes up to the first zero, Latin-1.
QString frameText(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace

Simulator& Simulator::instance()
{
    // Made on the first call; its destructor runs at program exit and does the last save.
    static Simulator simulator;
    return simulator;
}

Simulator::Simulator()
    : m_state(new InstrumentState)
    , m_file(new StateFile)
{
    // The factories come in the order of static initialisation, which C++ leaves open across
    // source files, so no family may rely on another being added before it.
    for (const CommandFamilyFactory& factory : CommandFamilyRegistry::factories()) {
        m_families.push_back(factory());
        m_families.back()->addCommands(m_table);
    }
    loadStartState();
    m_sinceSave.start();
}

Simulator::~Simulator()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    saveIfDue(true);
}

void Simulator::loadStartState()
{
    if (!m_file->exists()) {
        m_state->markChanged(); // a new instrument: write its default content
        return;
    }
    QString error;
    if (!loadState(m_file->path(), &error)) {
        // Keep the unreadable file for inspection and start from the default instrument.
        const QString aside = m_file->path() + QStringLiteral(".broken");
        // QFile::rename does not overwrite, so an older file set aside must go first; only the
        // latest one is kept.
        QFile::remove(aside);
        QFile::rename(m_file->path(), aside);
        qWarning("Ombrel simulator: state file %s is unreadable (%s); moved aside, starting from the default instrument",
                 qPrintable(m_file->path()), qPrintable(error));
        m_state->markChanged();
    }
}

const char* Simulator::keep(const QByteArray& text)
{
    // The member owns the bytes: the returned pointer holds until the next call.
    m_keptText = text;
    return m_keptText.constData();
}

void Simulator::setError(ErrorCode code, const QString& text)
{
    m_errorCode = code;
    // An empty text takes the code's own; for None that is empty too, so setError(None) clears the
    // last error.
    m_errorText = (text.isEmpty() ? errorText(code) : text).toUtf8();
}

void Simulator::setError(const Reply& reply)
{
    setError(reply.code(), reply.message());
}

bool Simulator::setOption(const QString& name, const QString& value)
{
    // Any name is accepted and a later value replaces an earlier one. connect reads
    // Connection_Method.
    m_options.insert(name, value);
    setError(ErrorCode::None);
    return true;
}

bool Simulator::connect()
{
    // Connecting again keeps the running session, with its key and previous command.
    if (m_connected) {
        setError(ErrorCode::None);
        return true;
    }
    const QString method = m_options.value(QStringLiteral("Connection_Method"), QStringLiteral("USB"));
    if (method.compare(QLatin1String("USB"), Qt::CaseInsensitive) != 0 || !m_attached) {
        setError(ErrorCode::NotConnected, QStringLiteral("No instrument found on %1").arg(method));
        return false;
    }
    m_connected = true;
    m_previousCommand.clear();
    // The key ends in the serial number, so every method here that can change the number while
    // connected derives the key again.
    m_serviceKey = ServiceKey::forSerialNumber(m_state->part<SystemState>().serialNumber);
    setError(ErrorCode::None);
    return true;
}

void Simulator::dropConnection()
{
    m_connected = false;
    // Overwrites the key before its buffer is released; clear alone would leave the bytes in
    // memory.
    m_serviceKey.fill('\0');
    m_serviceKey.clear();
    m_jobs.clear();
    m_state->disconnected();
}

void Simulator::disconnect()
{
    // Disconnecting without a connection is no error.
    if (m_connected)
        dropConnection();
    setError(ErrorCode::None);
    saveIfDue(true);
}

bool Simulator::isConnected()
{
    // Saving happens inside calls, so a change held back by the interval needs a later call such
    // as this one to reach the file.
    saveIfDue(false);
    return m_connected;
}

void Simulator::unplug()
{
    // Further connects fail until setAttached(true) or reset.
    m_attached = false;
    if (m_connected)
        dropConnection();
    saveIfDue(true);
}

const char* Simulator::serialNumber()
{
    if (!m_connected) {
        setError(ErrorCode::NotConnected);
        return nullptr;
    }
    // Kept in its own member, so the pointer outlasts later commands, up to the next call of this
    // method.
    m_serialText = m_state->part<SystemState>().serialNumber.toLatin1();
    return m_serialText.constData();
}

Reply Simulator::run(const QString& line, Request::Channel channel, CommandContext& context)
{
    ErrorCode injected = ErrorCode::None;
    // Injected failures come first, then canned answers. Neither reaches a handler, so the state
    // and the previous command stay as they were.
    if (m_faults.failure(line, &injected))
        return Reply::error(injected);
    QByteArray canned;
    if (m_faults.cannedAnswer(line, &canned))
        return Reply::bytes(canned);

    Request request;
    const CommandTable::Entry* entry = m_table.find(line, channel, &request);
    if (!entry)
        return Reply::error(ErrorCode::UnknownCommand,
                            QStringLiteral("Unknown command %1").arg(Request::firstWordOf(line)));
    // Checked before the handler runs: a denied command has no effect and does not become the
    // previous one.
    if ((entry->flags & CommandTable::ServiceOnly) && channel != Request::Channel::Service)
        return Reply::error(ErrorCode::AccessDenied);
    context.setPreviousCommand(m_previousCommand);
    const Reply reply = entry->handler(context, request);
    // Set after the handler, which must still see the command before it. A command that its
    // handler refuses counts as previous too.
    m_previousCommand = entry->key;
    if (!reply.isError() && (entry->flags & CommandTable::ChangesState))
        context.markChanged();
    return reply;
}

Reply Simulator::trial(const QString& line, Request::Channel channel, bool* changesState)
{
    *changesState = false;
    // The line runs against copies of the state and the jobs, so the real ones are only compared
    // with, never written. A state that cannot be copied is answered as a communication failure.
    const std::unique_ptr<InstrumentState> copy = m_state->copy();
    if (!copy)
        return Reply::error(ErrorCode::CommunicationFailure);
    JobRunner jobs = m_jobs;
    // run writes this member directly, so it has to be put back by hand.
    const QString previous = m_previousCommand;
    CommandContext context(*copy, jobs);
    context.setTrial();
    const Reply reply = run(line, channel, context);
    m_previousCommand = previous;
    *changesState = !copy->sameAs(*m_state) || !jobs.sameProgress(m_jobs);
    return reply;
}

Reply Simulator::carryOut(const QString& line, Request::Channel channel, CommandContext& context)
{
    if (!m_traceChanges)
        return run(line, channel, context);
    // A copy shares the containers' data until the command writes them.
    const std::unique_ptr<InstrumentState> before = m_state->copy();
    const JobRunner jobs = m_jobs;
    const Reply reply = run(line, channel, context);
    // A state that could not be copied beforehand cannot be compared and counts as changed.
    if (!before || !m_state->sameAs(*before) || !jobs.sameProgress(m_jobs))
        m_log.markChanged();
    return reply;
}

void Simulator::finishCommand(const CommandContext& context)
{
    // Unplugging takes precedence over a restart: after it the instrument is gone, while a restart
    // drops only the connection and lets the caller connect again. The save below is forced for a
    // restart in either case.
    if (m_faults.countCommand())
        unplug();
    else if (context.restartRequested() && m_connected)
        dropConnection();
    saveIfDue(context.saveRequested() || context.restartRequested());
}

const char* Simulator::execute(const char* line)
{
    // The returned pointer is never null and holds until the next call. A refusal gives an empty
    // reply, with the cause in the last error.
    m_reply.clear();
    if (!line) {
        setError(ErrorCode::InvalidArgument);
        return m_reply.constData();
    }
    const QString text = QString::fromLatin1(line);
    // Logged before the connection is checked, so lines sent without a connection appear too.
    m_log.append(text);
    if (!m_connected) {
        setError(ErrorCode::NotConnected);
        return m_reply.constData();
    }
    const std::optional<FaultInjection::ReplyFaultRule> fault = m_faults.takeReplyFault(text);
    // The line is neither carried out nor tried, and finishCommand is skipped; unplug has already
    // forced the save.
    if (fault && fault->kind == FaultInjection::ReplyFault::Unplug) {
        m_faults.countApplied();
        unplug();
        setError(ErrorCode::NotConnected);
        return m_reply.constData();
    }
    CommandContext context(*m_state, m_jobs);
    const bool carriedOut = !fault || FaultInjection::carriesOut(*fault);
    // A command kept from being carried out: what it would have answered.
    bool wouldChange = false;
    const Reply truth = carriedOut || !fault ? Reply::success() : trial(text, Request::Channel::Text, &wouldChange);
    // Another line carried out in its place changes what that line changes.
    const QString carried = FaultInjection::lineCarriedOut(fault, text);
    const bool otherLine = carried.compare(text, Qt::CaseInsensitive) != 0;
    const Reply reply = carriedOut ? carryOut(carried, Request::Channel::Text, context) : Reply::bytes(QByteArray());
    if (!reply.isError())
        m_reply = m_faults.garbles(text) ? m_faults.garbageBytes(64) : reply.data();
    // Set even for success, which clears the error of the command before.
    setError(reply);
    // Comes after the garbling, so a lost reply wins when both apply.
    if (m_faults.loses(text)) {
        m_reply.clear();
        setError(ErrorCode::CommunicationFailure);
    }
    if (carriedOut)
        m_faults.noteTrueReply(m_reply);
    if (fault) {
        QByteArray trueReply = m_reply;
        ErrorCode trueCode = m_errorCode;
        if (!carriedOut) {
            trueReply = truth.isError() ? QByteArray() : truth.data();
            trueCode = truth.code();
            if (m_faults.loses(text)) {
                trueReply.clear();
                trueCode = ErrorCode::CommunicationFailure;
            }
        }
        // A copy, so that setError runs again only when the fault changed the code; otherwise the
        // refusal's own message would be replaced by the standard text.
        ErrorCode code = m_errorCode;
        applyReplyFault(*fault, QString(), &m_reply, &code);
        if (code != m_errorCode)
            setError(code);
        // A fault counts only when it made a difference. CutShort turns "SUCCESS" into "SUC" and
        // counts; on a refusal it changes nothing and does not.
        if (m_reply != trueReply || code != trueCode || wouldChange || otherLine)
            m_faults.countApplied();
    }
    if (carriedOut) {
        // Taken from the handler's reply, not from the distorted one, and stored only after the
        // fault was applied. A Stale fault therefore repeats the answer of an earlier command and
        // not of this one.
        const QByteArray trueReply = reply.isError() ? QByteArray() : reply.data();
        if (m_traceChanges && trueReply == m_faults.previousReply() && reply.code() == m_faults.previousCode())
            m_log.markRepeated();
        m_faults.setPreviousReply(trueReply, reply.code());
    }
    finishCommand(context);
    return m_reply.constData();
}

void Simulator::applyReplyFault(const FaultInjection::ReplyFaultRule& rule, const QString& frameWord,
                                QByteArray* reply, ErrorCode* code)
{
    using Kind = FaultInjection::ReplyFault;
    // The word is empty for text commands and unframed answers; otherwise it heads the reply. The
    // kinds that only edit a reply leave refusals alone, as their check for None shows.
    const QByteArray word = frameWord.toLatin1();
    switch (rule.kind) {
    case Kind::Garbage:
        *reply = m_faults.garbageBytes(64);
        *code = ErrorCode::None;
        break;
    case Kind::Lost:
        reply->clear();
        *code = ErrorCode::CommunicationFailure;
        break;
    case Kind::Stale:
        *reply = m_faults.previousReply();
        *code = m_faults.previousCode();
        break;
    case Kind::CutShort:
        if (*code == ErrorCode::None)
            reply->truncate(reply->size() / 2);
        break;
    case Kind::TrailingBlank:
        if (*code == ErrorCode::None)
            reply->append(' ');
        break;
    case Kind::LineEnd:
        if (*code == ErrorCode::None)
            reply->append("\r\n");
        break;
    case Kind::LeadingBlank:
        if (*code == ErrorCode::None)
            reply->prepend(' ');
        break;
    case Kind::Refusal: {
        bool ok = false;
        // "4" gives NotFound; an empty text, a word or "0" gives Refused. In a frame headed MEAS,
        // "4" makes "MEAS 0x04 Item not found".
        const int number = rule.text.toInt(&ok);
        *code = ok && number > 0 ? static_cast<ErrorCode>(number) : ErrorCode::Refused;
        if (word.isEmpty()) {
            // A text refusal comes with nothing back, or with the rule's
            // blanks, as from a driver that hands out its buffer of blanks.
            const bool blanks = !rule.text.isEmpty()
                && std::all_of(rule.text.cbegin(), rule.text.cend(), [](char c) { return c == ' '; });
            *reply = blanks ? rule.text : QByteArray();
        } else {
            *reply = word + " 0x" + QByteArray::number(static_cast<int>(*code), 16).rightJustified(2, '0') + ' '
                     + errorText(*code).toUtf8();
        }
        break;
    }
    case Kind::Answer: {
        // The rule text "5" becomes "MEAS 0x00 5" in a frame headed MEAS, while a text that
        // already has a status head goes out unchanged. The code is None either way.
        static const QRegularExpression framed(QStringLiteral("^\\S+ 0x[0-9A-Fa-f]{2}( |$)"));
        *reply = word.isEmpty() || framed.match(QString::fromUtf8(rule.text)).hasMatch() ? rule.text
                                                                                           : word + " 0x00 " + rule.text;
        *code = ErrorCode::None;
        break;
    }
    // For MEAS the first 4 + 6 = 10 characters, "MEAS 0x00 ", are skipped, so the status is not
    // taken for a number to change.
    case Kind::Numbers:
        // A frame's answer keeps "WORD 0xNN ".
        if (*code == ErrorCode::None)
            *reply = FaultInjection::changedNumbers(*reply, word.isEmpty() ? 0 : word.size() + 6, rule.text);
        break;
    case Kind::Earlier:
        if (*code == ErrorCode::None && !rule.first.isEmpty())
            *reply = rule.first;
        break;
    case Kind::OtherLine:
        // The reply is the other line's already.
        break;
    // Both callers handle this before there is a reply.
    case Kind::Unplug:
        break;
    }
}

qint64 Simulator::executeBinary(const char* frame, qint64 length, char* reply, int capacity)
{
    // Refused before anything is logged or counted as a command.
    if (!frame || length <= 0 || !reply || capacity <= 0) {
        setError(ErrorCode::InvalidArgument);
        return 0;
    }
    // At most 1048576 bytes of a frame are looked at. A leading '|' marks a service frame.
    const QByteArray bytes(frame, static_cast<int>(qMin<qint64>(length, 1 << 20)));
    const bool service = bytes.at(0) == '|';
    if (!m_connected) {
        // A service frame cannot be read without a session key, so only its mark is logged.
        m_log.append(service ? QStringLiteral("|") : frameText(bytes));
        setError(ErrorCode::NotConnected);
        return 0;
    }

    QByteArray answer;
    QString text;
    CommandContext context(*m_state, m_jobs);
    std::optional<FaultInjection::ReplyFaultRule> fault;
    bool carriedOut = true;
    // For a command kept from being carried out: what it would have
    // answered, in its plain form, and whether it would have changed the state.
    Reply truth = Reply::success();
    QByteArray truthText;
    bool wouldChange = false;
    // The reply a fault makes of the true one, in its plain (deciphered)
    // form; the fault counts when that is not the true reply (garbage never is).
    const auto faulted = [&](const Reply& outcome, const QByteArray& trueReply, bool framed) {
        // Fault, line and trial result are captured by reference, so both branches below must set
        // them before the call.
        QByteArray plain = trueReply;
        if (carriedOut)
            m_faults.noteTrueReply(trueReply);
        if (fault) {
            ErrorCode code = outcome.code();
            applyReplyFault(*fault, framed ? Request::firstWordOf(text) : QString(), &plain, &code);
            setError(code);
            // A command carried out is measured against its own reply; a withheld one against what
            // the trial answered, or whether it would have changed the state.
            const bool changed = carriedOut ? plain != trueReply || code != outcome.code()
                                                  || FaultInjection::lineCarriedOut(fault, text).compare(text, Qt::CaseInsensitive) != 0
                                            : plain != truthText || code != truth.code() || wouldChange;
            if (changed || fault->kind == FaultInjection::ReplyFault::Garbage)
                m_faults.countApplied();
        }
        if (carriedOut) {
            if (m_traceChanges && trueReply == m_faults.previousReply() && outcome.code() == m_faults.previousCode())
                m_log.markRepeated();
            // Stored after the fault was applied, so that Stale still finds the earlier reply.
            m_faults.setPreviousReply(trueReply, outcome.code());
        }
        return plain;
    };
    // True tells the caller to return 0 at once, without finishCommand.
    const auto unplugged = [&] {
        if (!fault || fault->kind != FaultInjection::ReplyFault::Unplug)
            return false;
        m_faults.countApplied();
        unplug();
        setError(ErrorCode::NotConnected);
        return true;
    };
    if (service) {
        // Whole blocks after the leading byte: at most 496 bytes in a 512-byte reply.
        const int room = qMin(MaximumServiceFrame, ((capacity - 1) / 16) * 16);
        const QByteArray cipher = bytes.mid(1);
        const QByteArray plain = cipher.size() <= MaximumServiceFrame ? ServiceCipher::decrypt(m_serviceKey, cipher)
                                                                      : QByteArray();
        // An oversized frame, or one of 17 cipher bytes, deciphers to nothing and is malformed. A
        // capacity of 16 or less leaves no room for the mark and one block. Such frames still pass
        // through finishCommand like other commands.
        if (plain.isEmpty() || room <= 0) {
            m_log.append(QStringLiteral("|"));
            setError(plain.isEmpty() ? ErrorCode::MalformedFrame : ErrorCode::InvalidArgument);
            finishCommand(context);
            return 0;
        }
        // The command is padded with blanks to whole blocks.
        text = frameText(plain);
        // Left in place, the padding would become part of the argument text.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        m_log.append(QLatin1Char('|') + text);
        fault = m_faults.takeReplyFault(text);
        if (unplugged())
            return 0;
        carriedOut = !fault || FaultInjection::carriesOut(*fault);
        if (!carriedOut) {
            truth = trial(text, Request::Channel::Service, &wouldChange);
            truthText = statusReply(text, truth);
        }
        // A withheld command takes success as its starting reply, which the fault then shapes. The
        // status word comes from the line received, even when another was carried out.
        const Reply outcome = carriedOut ? carryOut(FaultInjection::lineCarriedOut(fault, text), Request::Channel::Service, context)
                                         : Reply::success();
        setError(outcome);

        QByteArray answerText = faulted(outcome, statusReply(text, outcome), true).left(room);
        if (!answerText.isEmpty()) {
            // Cut first, then padded: 20 bytes get 12 zeros, and 32 get none because of the outer
            // remainder. The cipher refuses anything but whole blocks, and with the mark the
            // result still fits the capacity.
            answerText.append(QByteArray((16 - answerText.size() % 16) % 16, '\0'));
            answer = '|' + ServiceCipher::encrypt(m_serviceKey, answerText);
        }
    } else {
        text = frameText(bytes);
        m_log.append(text);
        fault = m_faults.takeReplyFault(text);
        if (unplugged())
            return 0;
        carriedOut = !fault || FaultInjection::carriesOut(*fault);
        if (!carriedOut) {
            truth = trial(text, Request::Channel::Binary, &wouldChange);
            truthText = truth.isUnframed() ? truth.data() : statusReply(text, truth);
        }
        const Reply outcome = carriedOut ? carryOut(FaultInjection::lineCarriedOut(fault, text), Request::Channel::Binary, context)
                                         : Reply::success();
        setError(outcome);
        // An unframed answer has no status word, so the fault is told to treat it like a text
        // reply.
        answer = faulted(outcome, outcome.isUnframed() ? outcome.data() : statusReply(text, outcome), !outcome.isUnframed())
                     .left(capacity);
    }
    // Replaces the finished frame; otherwise a service caller would get the garbage inside a
    // properly enciphered one.
    if (fault && fault->kind == FaultInjection::ReplyFault::Garbage)
        answer = m_faults.garbageBytes(capacity);

    if (m_faults.garbles(text))
        answer = m_faults.garbageBytes(capacity);
    if (m_faults.loses(text)) {
        answer.clear();
        setError(ErrorCode::CommunicationFailure);
    }
    // No closing zero is written; the caller has only the returned count.
    memcpy(reply, answer.constData(), static_cast<size_t>(answer.size()));
    qint64 count = answer.size();
    // Runs after the copy, so a forced count changes what is reported and not the bytes in the
    // buffer.
    m_faults.takeForcedBinaryCount(&count);
    finishCommand(context);
    return count;
}

bool Simulator::calibrate(const QString& step)
{
    if (!m_connected) {
        setError(ErrorCode::NotConnected);
        return false;
    }
    if (step.compare(QLatin1String("Auto"), Qt::CaseInsensitive) != 0
        && step.compare(QLatin1String("White"), Qt::CaseInsensitive) != 0) {
        setError(ErrorCode::InvalidArgument, QStringLiteral("Unknown calibration step"));
        return false;
    }
    // Position 0 is the measuring position. It matters for Auto alone; White passes in any
    // position.
    MeasurementState& measurement = m_state->part<MeasurementState>();
    // The automatic calibration reads the white tile of the target base: only
    // with the head in the measuring position.
    if (step.compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0 && measurement.readPosition != 0) {
        setError(ErrorCode::Refused, QStringLiteral("Not in the measuring position"));
        m_state->part<EventLogState>().record(QStringLiteral("Calibration failed: not in the measuring position"));
        // The refused attempt is in the event log now, so the state has to be saved as well.
        m_state->markChanged();
        return false;
    }
    measurement.calibrated = true;
    m_state->part<EventLogState>().record(QStringLiteral("Calibration ") + step);
    m_state->markChanged();
    setError(ErrorCode::None);
    return true;
}

bool Simulator::measure()
{
    if (!m_connected) {
        setError(ErrorCode::NotConnected);
        return false;
    }
    m_state->part<MeasurementState>().measure();
    setError(ErrorCode::None);
    return true;
}

void Simulator::saveIfDue(bool force)
{
    // Even a forced save writes nothing when nothing changed.
    if (!m_state->isChanged())
        return;
    if (!force && m_sinceSave.isValid() && m_sinceSave.elapsed() < SaveInterval)
        return;
    // Restarted before the write, so a failing disk is tried once per interval and not at every
    // command. The change mark stays until a write succeeds.
    m_sinceSave.restart();
    if (m_file->write(m_state->toJson()))
        m_state->clearChanged();
}

void Simulator::reset()
{
    // Done first, so that the session ends on the state it was using.
    if (m_connected)
        dropConnection();
    m_state->reset();
    m_jobs.clear();
    m_jobs.setStep(25);
    ReplyDelay::reset();
    m_log.clear();
    m_traceChanges = false;
    m_faults.reset();
    m_options.clear();
    m_attached = true;
    // Saves go to the default file again after loadState had chosen another.
    m_file.reset(new StateFile);
    setError(ErrorCode::None);
}

bool Simulator::loadState(const QString& path, QString* error)
{
    // An empty path reads the current file again; a given path becomes the file of later saves,
    // but only once it has been read successfully.
    const StateFile file(path.isEmpty() ? m_file->path() : path);
    QJsonObject json;
    QString reason;
    if (!file.read(&json, &reason) || !m_state->fromJson(json, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    if (!path.isEmpty())
        m_file.reset(new StateFile(path));
    // Firmware a loader left while the instrument was off is in force from this start on.
    const QString firmware = PendingFirmware::take(m_file->path());
    // Applied after the state is read, which would otherwise overwrite the version. The change is
    // marked so that it reaches the file.
    if (!firmware.isEmpty()) {
        m_state->part<SystemState>().firmwareVersion = firmware;
        m_state->part<EventLogState>().record(QStringLiteral("Firmware updated to ") + firmware);
        m_state->markChanged();
    }
    if (m_connected)
        m_serviceKey = ServiceKey::forSerialNumber(m_state->part<SystemState>().serialNumber);
    return true;
}

bool Simulator::saveState(const QString& path)
{
    // Only a save to the instrument's own file clears the change mark. Another path receives a
    // copy, and the own file is still written when due.
    if (path.isEmpty()) {
        if (!m_file->write(m_state->toJson()))
            return false;
        m_state->clearChanged();
        m_sinceSave.restart();
        return true;
    }
    return StateFile(path).write(m_state->toJson());
}

bool Simulator::setStateJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A failed parse gives a null document, so this test covers both broken JSON and JSON of
    // another kind.
    if (!document.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    if (!m_state->fromJson(document.object(), error))
        return false;
    // The content did not come from the state file, so the file is now out of date.
    m_state->markChanged();
    if (m_connected)
        m_serviceKey = ServiceKey::forSerialNumber(m_state->part<SystemState>().serialNumber);
    return true;
}

void Simulator::setAttached(bool attached)
{
    // Attaching only lets a later connect succeed; it does not restore the connection.
    if (attached)
        m_attached = true;
    else
        unplug();
}

void Simulator::disconnectAfter(int count)
{
    // Zero acts at once. Other counts are kept by m_faults and take effect through finishCommand.
    if (count == 0)
        unplug();
    else
        m_faults.disconnectAfter(count);
}

void Simulator::setSerialNumber(const QString& serialNumber)
{
    m_state->part<SystemState>().serialNumber = serialNumber;
    m_state->markChanged();
    // With the old key, the next service frame made for the new number would not decipher to its
    // command.
    if (m_connected)
        m_serviceKey = ServiceKey::forSerialNumber(serialNumber);
}

void Simulator::setFeatures(const QByteArray& bytes)
{
    // Stored as given, without a check of length or content.
    m_state->part<SystemState>().features = bytes;
    m_state->markChanged();
}

} // namespace OmbrelSim
