/*
 * Turns a drag's situation into one outcome, then maps that outcome separately to the owner's
 * signal and the source's drop action, which agree only if both get the same outcome.
 */
#include "ToolDragRules.h"

ToolDragRules::Outcome ToolDragRules::decide(const Situation& s)
{
    // Tested before the move rule, so a taken square stops even a move within one container.
    if (s.source == Container::None || s.targetIsQuickScreen || s.tileFromQuickScreen || s.squareTaken)
        return Outcome::Refused;
    if (movesWithinStore(s))
        return Outcome::Move;
    return s.validatorAccepts ? Outcome::Copy : Outcome::Refused;
}

bool ToolDragRules::movesWithinStore(const Situation& s)
{
    if (s.sameContainer)
        return true;
    if (s.source != s.target)
        return false;
    // Two different Plain containers fail both tests, leaving a copy at most.
    return (s.target == Container::DeviceScreen && s.sameParent) || s.target == Container::ToolBox;
}

ToolDragRules::Signal ToolDragRules::signalOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Move:
        return Signal::UpdatePosition;
    case Outcome::Copy:
        return Signal::StoreTool;
    case Outcome::Refused:
        break;
    }
    return Signal::None;
}

Qt::DropAction ToolDragRules::dropActionOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Move:
        return Qt::MoveAction;
    case Outcome::Copy:
        return Qt::CopyAction;
    // Shares the final return with any value outside the enum.
    case Outcome::Refused:
        break;
    }
    return Qt::IgnoreAction;
}
