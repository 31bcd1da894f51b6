#pragma once

#include <Qt>

// What a tool drag over a tool container comes to. A tool moves only inside
// one store of tools: within its own container, between the two main-screen
// pages of one editor, and between tool boxes (every profile page shows the
// local tool box). Any other drag copies the tool, and only when the target's
// validator takes the tool's type. Nothing is dropped onto the quick-tools
// screen, nothing of it is placed elsewhere, and no tile lands on a taken
// square. The control modifier and the action the drag proposes never change
// the outcome: a move happens exactly where a move is allowed.
class ToolDragRules
{
public:
    // The kind of a container, by its class.
    enum class Container { None, Plain, DeviceScreen, ToolBox };
    enum class Outcome { Refused, Move, Copy };
    // The signal the target gives its owner for the outcome.
    enum class Signal { None, UpdatePosition, StoreTool };

    struct Situation
    {
        // The kind of the drag's source; None: not a tool container of this
        // program (a drag from elsewhere).
        Container source = Container::None;
        Container target = Container::Plain;
        bool sameContainer = false;
        // Source and target have the same parent widget (the screens of one editor).
        bool sameParent = false;
        bool targetIsQuickScreen = false;
        bool tileFromQuickScreen = false;
        // The target's validator takes the tile's type (true without a validator).
        bool validatorAccepts = true;
        // The square under the pointer holds a tile of the target.
        bool squareTaken = false;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        Qt::DropAction proposed = Qt::CopyAction;
    };

    static Outcome decide(const Situation& situation);
    static Signal signalOf(Outcome outcome);
    // The drop action that tells the source what became of its tile.
    static Qt::DropAction dropActionOf(Outcome outcome);
    // Whether a drag from `source` to `target` stays within one store.
    static bool movesWithinStore(const Situation& situation);
};
