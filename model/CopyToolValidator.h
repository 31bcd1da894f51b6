#pragma once

#include "Tool.h"

#include <QObject>

// Whether a tool of a type may be stored in a destination. Tool palettes and
// containers offer and accept only the types their destination accepts.
class CopyToolValidator
{
public:
    virtual bool AcceptsToolType(Tool::EToolType type) = 0;

protected:
    ~CopyToolValidator() = default;
};

Q_DECLARE_INTERFACE(CopyToolValidator, "CopyToolValidator")
