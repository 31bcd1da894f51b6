#pragma once

#include "Prompt.h"

#include <QList>
#include <QStringList>

// Answers prompts from a list of answers, one a line: a standard-button name,
// optionally followed by "|"-separated field values ("Ok|New name"). Keeps
// every prompt it was asked, as "<title> | <text>".
class ScriptedPromptAnswerer : public PromptAnswerer
{
public:
    explicit ScriptedPromptAnswerer(const QStringList& lines = QStringList());
    // The answers of a file (UTF-8, one a line; blank lines are skipped);
    // false when it cannot be read.
    bool load(const QString& path);
    void append(const QString& line);

    bool answer(const QString& title, const QString& text, Answer& answer) override;

    // "<title> | <text>" of every prompt so far.
    QStringList prompts() const { return m_prompts; }
    int remaining() const { return m_answers.size(); }
    // Writes each prompt to stderr as "prompt: <title> | <text>".
    void setEcho(bool echo) { m_echo = echo; }

    static Answer parse(const QString& line);

private:
    QList<Answer> m_answers;
    QStringList m_prompts;
    bool m_echo = false;
};
