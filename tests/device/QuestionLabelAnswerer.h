#pragma once

#include "ScriptedPromptAnswerer.h"

#include <QProgressDialog>
#include <QStringList>

// Answers as scripted and notes what the progress dialog reads as each
// question is asked (the step the operator is asked about), and the parent
// each message box was given (where it opens).
struct QuestionLabelAnswerer : ScriptedPromptAnswerer
{
    using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        labels << (dialog ? dialog->labelText() : QString());
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }
    void boxParent(QWidget* parent) override { parents << parent; }
    QProgressDialog* dialog = nullptr;
    QStringList labels;
    QList<QWidget*> parents;
};
