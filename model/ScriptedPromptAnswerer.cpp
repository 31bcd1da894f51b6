/*
 * Queues parsed answer lines and hands them out first in, first out, one per prompt, while keeping
 * a record of the prompts asked.
 */
#include "ScriptedPromptAnswerer.h"

#include <QFile>

#include <cstdio>

ScriptedPromptAnswerer::ScriptedPromptAnswerer(const QStringList& lines)
{
    for (const QString& line : lines)
        append(line);
}

bool ScriptedPromptAnswerer::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            append(line);
    }
    return true;
}

void ScriptedPromptAnswerer::append(const QString& line)
{
    m_answers.append(parse(line));
}

ScriptedPromptAnswerer::Answer ScriptedPromptAnswerer::parse(const QString& line)
{
    // split returns at least one part, so takeFirst holds even for an empty line. Only the button
    // name is trimmed; fields keep their blanks.
    QStringList parts = line.split(QLatin1Char('|'));
    Answer result;
    result.button = parts.takeFirst().trimmed();
    result.fields = parts;
    return result;
}

bool ScriptedPromptAnswerer::answer(const QString& title, const QString& text, Answer& answer)
{
    const QString prompt = title + QStringLiteral(" | ") + text;
    // Recorded before the queue is checked, so prompts() also lists a prompt that found no answer
    // left.
    m_prompts.append(prompt);
    if (m_echo)
        std::fprintf(stderr, "prompt: %s\n", prompt.toLocal8Bit().constData());
    if (m_answers.isEmpty())
        return false;
    answer = m_answers.takeFirst();
    return true;
}
