#pragma once

#include "ScriptedPromptAnswerer.h"

#include <QProgressDialog>
#include <QStringList>

// Answers as scripted and notes what the progress dialog reads as each
// question is asked: the step the operator is asked about.
struct QuestionLabelAnswerer : ScriptedPromptAnswerer
{
    using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        labels << (dialog ? dialog->labelText() : QString());
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }
    QProgressDialog* dialog = nullptr;
    QStringList labels;
};
